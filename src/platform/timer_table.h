#pragma once
#include <optional>
#include <vector>

#include "platform/clock.h"
#include "platform/window.h"

namespace vt::platform {

// The timers of one event source, on whatever clock the backend keeps
// (seconds). Shared by every backend that has no native timers.
class TimerTable {
 public:
  int create(int intervalMs, bool enabled, double now);
  void setInterval(int timer, int intervalMs, double now);
  void setEnabled(int timer, bool enabled, double now);
  int interval(int timer) const;
  bool enabled(int timer) const;
  // A quiet timer keeps its schedule, but its ticks are passed over.
  void setQuiet(int timer, bool quiet);
  // When the next timer is due that is not quiet, if any can fire.
  std::optional<double> nextDue() const;
  // The timer due at `now` that was due first, rescheduled; or nothing.
  // Quiet ticks due before it count as delivered in their turn.
  std::optional<int> takeDue(double now);

 private:
  struct Entry {
    int intervalMs = 0;
    double period = 0;  // the interval in seconds
    bool enabled = false;
    double due = 0;
    bool quiet = false;
  };
  bool live(const Entry& e) const { return e.enabled && e.intervalMs > 0; }
  std::vector<Entry> timers_;
};

// A window whose timers run on a TimerTable over the backend's clock; the
// backend's wait takes due timers from `timers_`.
class TableTimedWindow : public Window {
 public:
  explicit TableTimedWindow(Clock& clock) : timerClock_(clock) {}

  int createTimer(int intervalMs, bool enabled) override {
    return timers_.create(intervalMs, enabled, timerClock_.now());
  }
  void setInterval(int timer, int intervalMs) override {
    timers_.setInterval(timer, intervalMs, timerClock_.now());
  }
  void setEnabled(int timer, bool enabled) override {
    timers_.setEnabled(timer, enabled, timerClock_.now());
  }
  int interval(int timer) const override { return timers_.interval(timer); }
  bool enabled(int timer) const override { return timers_.enabled(timer); }
  void setQuiet(int timer, bool quiet) override { timers_.setQuiet(timer, quiet); }

 protected:
  // The tick of the timer due at NOW, if one is.
  std::optional<Event> dueTimerEvent(double now) {
    const std::optional<int> t = timers_.takeDue(now);
    if (!t) return std::nullopt;
    Event e;
    e.kind = Event::Kind::Timer;
    e.timer = *t;
    return e;
  }

  TimerTable timers_;

 private:
  Clock& timerClock_;
};

}  // namespace vt::platform
