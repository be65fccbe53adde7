#pragma once
#include "platform/clock.h"
#include "platform/injected_keys.h"
#include "platform/speech.h"

namespace vt::platform::win32 {

// Synthesised key presses through keybd_event: they go to whichever window
// has the focus, as the player's own keys do, so a screen reader hears its
// read-title command.
class Win32Keys : public KeyInjector {
 public:
  Win32Keys(InjectedKeys& injected, Clock& clock) : injected_(injected), clock_(clock) {}
  void press(int virtualKey) override;
  void release(int virtualKey) override;

 private:
  InjectedKeys& injected_;
  Clock& clock_;
};

}  // namespace vt::platform::win32
