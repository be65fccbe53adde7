#include "platform/timer_table.h"

namespace vt::platform {

int TimerTable::create(int intervalMs, bool enabled, double now) {
  timers_.push_back({intervalMs, intervalMs / 1000.0, enabled, now + intervalMs / 1000.0});
  return static_cast<int>(timers_.size()) - 1;
}

void TimerTable::setInterval(int timer, int intervalMs, double now) {
  Entry& e = timers_.at(timer);
  e.intervalMs = intervalMs;
  e.period = intervalMs / 1000.0;
  e.due = now + e.period;
}

void TimerTable::setEnabled(int timer, bool enabled, double now) {
  Entry& e = timers_.at(timer);
  if (enabled && !e.enabled) e.due = now + e.period;
  e.enabled = enabled;
}

int TimerTable::interval(int timer) const { return timers_.at(timer).intervalMs; }
bool TimerTable::enabled(int timer) const { return timers_.at(timer).enabled; }

void TimerTable::setQuiet(int timer, bool quiet) { timers_.at(timer).quiet = quiet; }

std::optional<double> TimerTable::nextDue() const {
  std::optional<double> best;
  for (const Entry& e : timers_)
    if (live(e) && !e.quiet && (!best || e.due < *best)) best = e.due;
  return best;
}

std::optional<int> TimerTable::takeDue(double now) {
  int best = -1;
  for (int i = 0; i < static_cast<int>(timers_.size()); ++i) {
    const Entry& e = timers_[i];
    if (live(e) && !e.quiet && e.due <= now && (best < 0 || e.due < timers_[best].due)) best = i;
  }
  // Quiet ticks that come before it (or, with none, by now) count as
  // delivered on time, so the schedule stays the one ticks give.
  for (int i = 0; i < static_cast<int>(timers_.size()); ++i) {
    Entry& e = timers_[i];
    if (!live(e) || !e.quiet) continue;
    const auto before = [&] {
      if (best < 0) return e.due <= now;
      const double first = timers_[best].due;
      return e.due < first || (e.due == first && i < best);
    };
    while (before()) e.due += e.period;
  }
  if (best < 0) return std::nullopt;
  Entry& e = timers_[best];
  // A tick that came late is not made up for: the next one counts from now.
  e.due = e.due + e.period;
  if (e.due <= now) e.due = now + e.period;
  return best;
}

}  // namespace vt::platform
