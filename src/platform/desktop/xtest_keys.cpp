/*
 * Sends synthesised key presses to the X server and recognises their echoes. XTestKeys notes a
 * press in the shared InjectedKeys before sending it; takeEcho() and modifier() then tell whether
 * a key-down was one of these. Their callers must pass times from the same clock, since an echo
 * counts only for a limited time.
 */
#include "platform/desktop/xtest_keys.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
// Xlib's Status macro would hide the program's own.
#undef Status

#include "platform/keys.h"

namespace vt::platform::desktop {

namespace {

// An echo that has not come back by then never will (another window had the
// focus), and must not swallow a real press later.
constexpr double kEchoSeconds = 1.0;

KeySym keysymOf(int vk) {
  if (vk >= keys::letter('A') && vk <= keys::letter('Z')) return XK_a + (vk - keys::letter('A'));
  if (vk >= keys::digit(0) && vk <= keys::digit(9)) return XK_0 + (vk - keys::digit(0));
  switch (vk) {
    case keys::kShift: return XK_Shift_L;
    case keys::kCtrl: return XK_Control_L;
    case keys::kAlt: return XK_Alt_L;
    case keys::kEnter: return XK_Return;
    case keys::kTab: return XK_Tab;
    case keys::kEscape: return XK_Escape;
    case keys::kSpace: return XK_space;
    default: return NoSymbol;
  }
}

}  // namespace

void InjectedKeys::sent(int virtualKey, double now) {
  Pending& p = pending_[virtualKey];
  // Presses still awaited when their time ran out are forgotten, or they would swallow real ones.
  // A live count is extended instead: presses at 5.0 and 5.5 leave a count of 2, both good until
  // 6.5.
  if (p.until < now) p.count = 0;
  ++p.count;
  p.until = now + kEchoSeconds;
}

bool InjectedKeys::takeEcho(int virtualKey, double now) {
  auto it = pending_.find(virtualKey);
  if (it == pending_.end()) return false;
  const bool echo = it->second.count > 0 && it->second.until >= now;
  // An expired entry goes whole, a live one with its last echo.
  if (!echo || --it->second.count == 0) pending_.erase(it);
  return echo;
}

void InjectedKeys::modifier(int virtualKey, int bits, bool down, double now) {
  // With virtualKey 0 no echo is looked up, so the bits count as the player's.
  if (down && virtualKey != 0 && takeEcho(virtualKey, now)) held_ |= bits;
  else held_ &= ~bits;
}

void XTestKeys::CloseDisplay::operator()(Display* display) const { XCloseDisplay(display); }

Status XTestKeys::connect() {
  display_.reset(XOpenDisplay(nullptr));
  if (!display_) return Status::failure("cannot open the X display");
  int event = 0, error = 0, major = 0, minor = 0;
  if (!XTestQueryExtension(display_.get(), &event, &error, &major, &minor)) {
    display_.reset();
    return Status::failure("the X display has no XTest");
  }
  return Status::success();
}

void XTestKeys::press(int virtualKey) { send(virtualKey, true); }
void XTestKeys::release(int virtualKey) { send(virtualKey, false); }

void XTestKeys::send(int virtualKey, bool down) {
  if (wanted_) {
    // Cleared before the attempt, so a failed connection is not tried again at the next key.
    wanted_ = false;
    connect().ignore("without key injection the chord goes nowhere, as on Wayland");
  }
  if (!display_) return;
  const KeySym sym = keysymOf(virtualKey);
  if (sym == NoSymbol) return;
  const KeyCode code = XKeysymToKeycode(display_.get(), sym);
  if (code == 0) return;
  if (down) injected_.sent(virtualKey, clock_.now());
  XTestFakeKeyEvent(display_.get(), code, down ? True : False, CurrentTime);
  // Xlib buffers requests; unflushed, the key could wait for a later call.
  XFlush(display_.get());
}

}  // namespace vt::platform::desktop
