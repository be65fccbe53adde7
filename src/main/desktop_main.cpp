// The engine runtime on the Linux desktop: the game of its own executable
// (or the cards.txt beside it) in a window, with speech, effects and music.
#include <iostream>

#include "app/form1.h"
#include "platform/desktop/desktop_platform.h"

int main() {
  using vt::platform::desktop::DesktopPlatform;
  if (!vt::platform::desktop::displayAvailable()) {
    std::cerr << "vantorel: no display to open the game window on (DISPLAY and WAYLAND_DISPLAY are not set)\n";
    return 1;
  }
  DesktopPlatform desktop;
  if (vt::Status s = desktop.open(); !s) {
    std::cerr << "vantorel: " << s.error << "\n";
    return 1;
  }
  vt::Form1 form(desktop.ports());
  try {
    form.Form_Load();
    form.run();
  } catch (const vt::ProgramEnd&) {
  }
  return 0;
}
