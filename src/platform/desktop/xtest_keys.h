#pragma once
#include <map>
#include <memory>

#include "platform/clock.h"
#include "platform/speech.h"

typedef struct _XDisplay Display;

namespace vt::platform::desktop {

// Key presses the program synthesised itself. They reach the program's own
// window too; the window drops them, so a binding on T cannot hear the
// read-title chord's T. While the chord holds Ctrl and Shift, a key the
// player presses comes with them; they are taken off, so it stays the
// player's key.
class InjectedKeys {
 public:
  void sent(int virtualKey, double now);
  // True when a key-down is the echo of a synthesised press.
  bool takeEcho(int virtualKey, double now);
  // A modifier key went down or up (bits: its bits among a key's
  // modifiers). Down as the echo of a synthesised press, the program holds
  // it; a real press or any release makes it the player's again.
  void modifier(int virtualKey, int bits, bool down, double now);
  // A key's modifier bits without those the program's own presses hold.
  int playersModifiers(int bits) const { return bits & ~held_; }

 private:
  struct Pending { int count = 0; double until = 0; };
  std::map<int, Pending> pending_;
  int held_ = 0;
};

// Synthesised key presses through XTest where the display is X11; elsewhere
// (Wayland) the presses go nowhere.
class XTestKeys : public KeyInjector {
 public:
  XTestKeys(InjectedKeys& injected, Clock& clock) : injected_(injected), clock_(clock) {}
  XTestKeys(const XTestKeys&) = delete;
  XTestKeys& operator=(const XTestKeys&) = delete;
  // Connects to the X display at the first press, since most players never
  // need one; without one (or without XTest there) the presses go nowhere.
  void connectOnFirstPress() { wanted_ = true; }
  void press(int virtualKey) override;
  void release(int virtualKey) override;

 private:
  Status connect();
  // Closes the display; Xlib's header cannot be seen here (its macros
  // clash with the program's names).
  struct CloseDisplay {
    void operator()(Display* display) const;
  };

  void send(int virtualKey, bool down);
  InjectedKeys& injected_;
  Clock& clock_;
  bool wanted_ = false;
  std::unique_ptr<Display, CloseDisplay> display_;
};

}  // namespace vt::platform::desktop
