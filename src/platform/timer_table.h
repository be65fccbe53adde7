#pragma once
#include <optional>
#include <vector>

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
  // When the next timer is due, if any can fire.
  std::optional<double> nextDue() const;
  // The timer due at `now` that was due first, rescheduled; or nothing.
  std::optional<int> takeDue(double now);

 private:
  struct Entry {
    int intervalMs = 0;
    bool enabled = false;
    double due = 0;
  };
  bool live(const Entry& e) const { return e.enabled && e.intervalMs > 0; }
  std::vector<Entry> timers_;
};

}  // namespace vt::platform
