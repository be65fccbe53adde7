#pragma once
#include <windows.h>

#include <functional>
#include <memory>
#include <optional>

#include "platform/speech.h"
#include "platform/win32/com.h"

namespace vt::platform::win32 {

// The screen reader's speech: JAWS through its automation object
// (SayString). Where that object cannot be made, UI Automation
// notifications raised on the program's window, which NVDA, JAWS and
// Narrator read; neither there, and create() fails as JAWS's creation did.
class JawsReader : public ScreenReader {
 public:
  // `window` gives the program's window when a notification is raised.
  explicit JawsReader(std::function<HWND()> window);
  ~JawsReader() override;
  JawsReader(const JawsReader&) = delete;
  JawsReader& operator=(const JawsReader&) = delete;

  Status create() override;
  Status say(const std::string& text, bool flush) override;
  // A screen reader's WM_GETOBJECT: where notifications are raised, their
  // provider is the window's own UI Automation element, as readers expect
  // of the source of a notification. Nothing otherwise: the system answers.
  std::optional<LRESULT> answerObjectRequest(HWND window, WPARAM w, LPARAM l);

 private:
  class Notifier;

  Status createJaws();
  Status sayJaws(const std::string& text, bool flush);

  std::function<HWND()> window_;
  ComPtr<IDispatch> jaws_;
  DISPID sayString_ = DISPID_UNKNOWN;
  std::unique_ptr<Notifier> notifier_;
};

}  // namespace vt::platform::win32
