/*
 * Builds one of each web backend and bundles them as the ports the core works with. Parts owns
 * them all, so references taken from ports() last only as long as the WebPlatform. Logged texts
 * are converted to UTF-8 on their way to the page.
 */
#include "platform/web/web_platform.h"

#include <emscripten.h>

#include <cstdint>
#include <cstdio>
#include <optional>

#include "base/utf8.h"
#include "platform/standard_random.h"
#include "platform/web/page_calls.h"
#include "platform/web/web_audio.h"
#include "platform/web/web_files.h"
#include "platform/web/web_speech.h"
#include "platform/web/web_window.h"

namespace vt::platform::web {

namespace {

class PageClock : public Clock {
 public:
  // The browser's clock counts milliseconds and callers get seconds: 1500 becomes 1.5.
  double now() override { return emscripten_get_now() / 1000.0; }
  double timeOfDay() override { return vt_page_time_of_day(); }
};

// The page's log of what the program did, which tests of the page read; a
// problem goes to the browser's console.
class PageTrace : public Trace {
 public:
  void said(const std::string& text) override { log("say", text); }
  void problem(const std::string& text) override { std::fprintf(stderr, "%s\n", toUtf8(text).c_str()); }
  void soundPlayed(const std::string& path) override { log("sound", path); }
  void musicOpened(int, const std::string& path, double) override { log("music", "play " + path); }
  void musicStopped(int) override { vt_page_log("music", "stop"); }

 private:
  static void log(const char* kind, const std::string& text) { vt_page_log(kind, toUtf8(text).c_str()); }
};

// Any negative number means no fixed seed, while 0 is a valid one.
std::optional<std::uint64_t> fixedSeed() {
  const double seed = vt_page_fixed_seed();
  if (seed < 0) return std::nullopt;
  return static_cast<std::uint64_t>(seed);
}

}  // namespace

// Members are built in this order and destroyed in reverse. The window needs the clock, sound and
// music need the files, and `ports` refers to all of them, so it stays last.
struct WebPlatform::Parts {
  WebFiles files{kProgramPath};
  PageClock clock;
  StandardRandom random{fixedSeed()};
  WebWindow window{clock};
  WebVoice voice;
  LiveRegions reader;
  NoKeys keys;
  WebSound sound{files};
  WebMusic music{files};
  PageTrace trace;
  Platform ports{window, files, clock, random, voice, reader, keys, sound, music, trace};
};

WebPlatform::WebPlatform() : parts_(std::make_unique<Parts>()) {}
// Defaulted here because unique_ptr needs the complete Parts to delete it.
WebPlatform::~WebPlatform() = default;

Platform& WebPlatform::ports() { return parts_->ports; }

void WebPlatform::ended() {
  vt_page_log("end", "");
  vt_page_ended();
}

}  // namespace vt::platform::web
