#include "platform/injected_keys.h"

namespace vt::platform {

namespace {

// An echo that has not come back by then never will (another window had the
// focus), and must not swallow a real press later.
constexpr double kEchoSeconds = 1.0;

}  // namespace

void InjectedKeys::sent(int virtualKey, double now) {
  Pending& p = pending_[virtualKey];
  if (p.until < now) p.count = 0;
  ++p.count;
  p.until = now + kEchoSeconds;
}

bool InjectedKeys::takeEcho(int virtualKey, double now) {
  auto it = pending_.find(virtualKey);
  if (it == pending_.end()) return false;
  const bool echo = it->second.count > 0 && it->second.until >= now;
  if (!echo || --it->second.count == 0) pending_.erase(it);
  return echo;
}

}  // namespace vt::platform
