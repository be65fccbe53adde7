#pragma once
#include <windows.h>

#include "platform/speech.h"

namespace vt::platform::win32 {

// Synthesised key presses through keybd_event: they go to whichever window
// has the focus, as the player's own keys do, so a screen reader hears its
// read-title command.
class Win32Keys : public KeyInjector {
 public:
  void press(int virtualKey) override;
  void release(int virtualKey) override;
};

// Whether the key message being handled is one of those presses: each
// carries this program's mark as its extra information, so the window can
// drop its own chord however the player's keys fall in between.
bool ownInjectedKey();

}  // namespace vt::platform::win32
