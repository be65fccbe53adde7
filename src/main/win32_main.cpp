// The engine runtime on Windows: the game of its own executable (or the
// cards.txt beside it) in a window, with speech, effects and music.
#include "app/form1.h"
#include "platform/win32/win32_platform.h"

int main() {
  using vt::platform::win32::Win32Platform;
  Win32Platform windows;
  if (vt::Status s = windows.open(); !s) {
    vt::platform::win32::reportStartFailure(s.error);
    return 1;
  }
  vt::Form1 form(windows.ports());
  try {
    form.Form_Load();
    form.run();
  } catch (const vt::ProgramEnd&) {
  }
  return 0;
}
