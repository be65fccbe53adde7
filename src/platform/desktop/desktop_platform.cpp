#include "platform/desktop/desktop_platform.h"

#include <cstdio>
#include <cstdlib>

#include "platform/desktop/espeak_voice.h"
#include "platform/desktop/openal_music.h"
#include "platform/desktop/openal_output.h"
#include "platform/desktop/openal_sound.h"
#include "platform/desktop/sdl_window.h"
#include "platform/desktop/speechd_reader.h"
#include "platform/desktop/system_clock.h"
#include "platform/desktop/xtest_keys.h"
#include "platform/posix/files_posix.h"
#include "platform/standard_random.h"

namespace vt::platform::desktop {

namespace {

bool set(const char* name) {
  const char* v = std::getenv(name);
  return v && *v;
}

// Nothing is watched on the desktop; a problem goes to whoever started the
// program.
class StderrTrace : public Trace {
 public:
  void problem(const std::string& text) override { std::fprintf(stderr, "%s\n", text.c_str()); }
};

}  // namespace

// Members in the order they depend on each other; the audio output goes
// last, after everything that plays on it.
struct DesktopPlatform::Parts {
  OpenAlOutput output;
  posix::PosixFiles files;
  SystemClock clock;
  StandardRandom random;
  InjectedKeys injected;
  SdlWindow window{clock, injected};
  XTestKeys xtest{injected, clock};
  EspeakVoice voice{output};
  SpeechdReader reader;
  OpenAlSound sound{output, files};
  OpenAlMusic music{output, files};
  StderrTrace trace;
  Platform ports{window, files, clock, random, voice, reader, xtest, sound, music, trace};
};

DesktopPlatform::DesktopPlatform() : parts_(std::make_unique<Parts>()) {}
DesktopPlatform::~DesktopPlatform() = default;

Status DesktopPlatform::open() {
  // The sound device, the synthesiser and the speech server's connection
  // take about as long to start as the window: they start beside it.
  parts_->output.openAhead();
  EspeakVoice::takeItsLocale();
  parts_->voice.startAhead();
  // Without a thread for it, create() says so when the game asks.
  parts_->reader.connectAhead().ignore("create() tries again and reports it");
  if (Status s = parts_->window.open(); !s) return s;
  parts_->window.onFocusChange([&sound = parts_->sound](bool focused) { sound.setFocused(focused); });
  // Elsewhere (Wayland) the read-title chord goes nowhere.
  if (parts_->window.videoDriver() == "x11") parts_->xtest.connectOnFirstPress();
  return Status::success();
}

Platform& DesktopPlatform::ports() { return parts_->ports; }

bool displayAvailable() {
  return set("DISPLAY") || set("WAYLAND_DISPLAY") || set("SDL_VIDEODRIVER");
}

}  // namespace vt::platform::desktop
