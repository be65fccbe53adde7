#include "platform/desktop/latency_log.h"

#include <time.h>

#include <cstdlib>

namespace vt::platform::desktop {

LatencyLog* LatencyLog::get() {
  static LatencyLog* const log = []() -> LatencyLog* {
    const char* path = std::getenv("VANTOREL_LATENCY_LOG");
    if (!path || !*path) return nullptr;
    std::FILE* file = std::fopen(path, "w");
    // Lives as long as the process; every line is flushed as written.
    return file ? new LatencyLog(file) : nullptr;
  }();
  return log;
}

// The wall clock, so that a benchmark can set its own start against it.
double LatencyLog::now() {
  timespec t{};
  clock_gettime(CLOCK_REALTIME, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

void LatencyLog::record(const std::string& event, double seconds) {
  std::lock_guard lock(m_);
  std::fprintf(file_, "%s %.6f\n", event.c_str(), seconds);
  std::fflush(file_);
}

std::size_t silentLead(const std::int16_t* samples, std::size_t count, int channels) {
  constexpr int kFloor = 33;  // 32768 / 1000
  for (std::size_t i = 0; i < count; ++i)
    if (std::abs(samples[i]) >= kFloor) return i / static_cast<std::size_t>(channels);
  return count / static_cast<std::size_t>(channels);
}

}  // namespace vt::platform::desktop
