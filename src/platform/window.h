#pragma once
#include <string>

#include "base/status.h"

namespace vt::platform {

// The program's own title: the window's caption at the start, and the title
// of a message box that has none of its own.
inline constexpr char kProgramTitle[] = "Vantorel";

// Why the core waits: the headless backend decides from this which scripted
// input (if any) it may hand over.
enum class WaitMode {
  Idle,     // the outermost loop has nothing to do: the player may press a key
  Pause,    // inside hold(): a running pause
  Modal,    // a message box is open: wait for its answer
  Pending,  // only let pending events run; never block
};

enum class ButtonSet { Ok, YesNo };
enum class BoxAnswer { Ok, Yes, No };

struct Event {
  // BoxSpeech: the open box has something to say (when it opens, when its
  // focus moves); the core speaks it through the speech channel in use.
  enum class Kind { None, Key, Timer, BoxSpeech, BoxClosed, Quit };
  Kind kind = Kind::None;
  int keyCode = 0;  // Windows virtual-key code, named in platform/keys.h
  int shift = 0;    // its modifier bits, also there
  int timer = -1;   // id from Timers::createTimer
  BoxAnswer answer = BoxAnswer::Ok;
  std::string text;  // BoxSpeech
};

// Timers belong to the event source: a due timer arrives as a Timer event.
// Setting the interval of an enabled timer restarts its count; an interval of
// 0 keeps it from firing.
class Timers {
 public:
  virtual ~Timers() = default;
  virtual int createTimer(int intervalMs, bool enabled) = 0;
  virtual void setInterval(int timer, int intervalMs) = 0;
  virtual void setEnabled(int timer, bool enabled) = 0;
  virtual int interval(int timer) const = 0;
  virtual bool enabled(int timer) const = 0;
  // A quiet timer's ticks would change nothing for now: a backend may keep
  // counting them without delivering any.
  virtual void setQuiet(int /*timer*/, bool /*quiet*/) {}
};

// The one top-level window: caption, the text echo, and the event queue.
// Texts are game bytes; the backend converts them to UTF-8 itself.
class Window : public Timers {
 public:
  virtual std::string caption() const = 0;
  virtual void setCaption(const std::string& text) = 0;
  virtual int clientWidth() const = 0;
  virtual void clear() = 0;
  // Draws one line in white, left edge x and top y in pixels.
  virtual Status drawText(int x, int y, const std::string& font, int points,
                          const std::string& text) = 0;

  // Blocks until an event arrives or the nearest timer is due (Pending: does
  // not block). Returns Kind::None when nothing happened.
  virtual Event waitEvent(WaitMode mode) = 0;

  // Opens a modal box; its answer arrives later as a BoxClosed event. The
  // backend decides what the box says, if anything.
  virtual void openBox(const std::string& title, const std::string& text,
                       ButtonSet buttons) = 0;
  // While a box is open, shows a text in the title for a screen reader to
  // read; the caption is back when the box closes. No box: nothing happens.
  virtual void showInTitle(const std::string& text) = 0;
  // Whether the system hands the boxes to a screen reader by itself (native
  // message boxes): the core then speaks a box only in its own voice.
  virtual bool boxesReadBySystem() const { return false; }
};

}  // namespace vt::platform
