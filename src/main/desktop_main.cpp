// The engine runtime on the Linux desktop: the game of its own executable
// (or the cards.txt beside it) in a window, with speech, effects and music.
#include <iostream>

#include "app/form1.h"
#include "platform/desktop/desktop_platform.h"

namespace {

// Speaks a message box through the channel in use, past the history.
void speakBox(vt::Form1& form, vt::platform::desktop::DesktopPlatform& desktop,
              const std::string& text) {
  vt::platform::Platform& port = desktop.ports();
  const int mode = form.speechmode.value_or(0);
  if (mode == 0 && form.sapiok == 1 && port.voice.speak(text, true)) return;
  if (mode == 3 && port.screenReader.say(text, false)) return;
  // The caption modes, and a channel that failed: the title carries it.
  desktop.showInTitle(text);
  if (mode == 2) {
    for (int vk : vt::platform::kReadTitleChord) port.keys.press(vk);
    for (int vk : vt::platform::kReadTitleChord) port.keys.release(vk);
  }
}

}  // namespace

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
  desktop.setBoxSpeaker([&](const std::string& text) { speakBox(form, desktop, text); });
  try {
    form.Form_Load();
    form.run();
  } catch (const vt::ProgramEnd&) {
  }
  return 0;
}
