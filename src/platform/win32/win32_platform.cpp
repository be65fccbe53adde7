#include "platform/win32/win32_platform.h"

#include <windows.h>

#include "platform/standard_random.h"
#include "platform/win32/ansi_text.h"
#include "platform/win32/com.h"
#include "platform/win32/dshow_music.h"
#include "platform/win32/dsound_sound.h"
#include "platform/win32/jaws_reader.h"
#include "platform/win32/sapi_voice.h"
#include "platform/win32/win32_clock.h"
#include "platform/win32/win32_files.h"
#include "platform/win32/win32_keys.h"
#include "platform/win32/win32_window.h"

namespace vt::platform::win32 {

namespace {

// A program of the Windows subsystem has standard error only when whoever
// started it handed one over (a console, a pipe, a file).
void writeStandardError(const std::string& line) {
  const HANDLE err = GetStdHandle(STD_ERROR_HANDLE);
  if (err == nullptr || err == INVALID_HANDLE_VALUE) return;
  const std::string bytes = line + "\r\n";
  DWORD written = 0;
  WriteFile(err, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
}

// A problem goes to standard error and to a debugger.
class ProblemTrace : public Trace {
 public:
  void problem(const std::string& text) override {
    writeStandardError(text);
    OutputDebugStringW(wide(text + "\n").c_str());
  }
};

}  // namespace

// Members in the order they depend on each other; COM first and last.
struct Win32Platform::Parts {
  ComApartment com;
  Win32Files files;
  Win32Clock clock;
  StandardRandom random;
  Win32Window window;
  Win32Keys keys;
  SapiVoice voice;
  JawsReader reader{[this] { return window.handle(); }};
  DirectSoundDevice sound{files, [this] { return window.handle(); }};
  DirectShowMusic music;
  ProblemTrace trace;
  Platform ports{window, files, clock, random, voice, reader, keys, sound, music, trace};
};

Win32Platform::Win32Platform() : parts_(std::make_unique<Parts>()) {
  parts_->window.answerObjectRequests(
      [reader = &parts_->reader](HWND window, WPARAM w, LPARAM l) { return reader->answerObjectRequest(window, w, l); });
}

// The reader goes before the window: from then on the system answers.
Win32Platform::~Win32Platform() { parts_->window.answerObjectRequests(nullptr); }

Status Win32Platform::open() { return parts_->window.open(); }

Platform& Win32Platform::ports() { return parts_->ports; }

void reportStartFailure(const std::string& text) {
  writeStandardError("vantorel: " + text);
  MessageBoxW(nullptr, wide(text).c_str(), wide(kProgramTitle).c_str(), MB_OK | MB_ICONERROR);
}

}  // namespace vt::platform::win32
