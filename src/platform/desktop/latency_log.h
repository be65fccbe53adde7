#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <mutex>
#include <string>

namespace vt::platform::desktop {

// Timestamps the latency benchmark reads: lines "EVENT SECONDS" on the
// system clock, written only when VANTOREL_LATENCY_LOG names a file.
class LatencyLog {
 public:
  // The process's log, or null when none was asked for.
  static LatencyLog* get();
  // Seconds on the clock the lines use.
  static double now();
  void record(const std::string& event, double seconds);
  void record(const std::string& event) { record(event, now()); }

 private:
  explicit LatencyLog(std::FILE* file) : file_(file) {}
  std::mutex m_;
  std::FILE* file_;
};

// Frames before the first one of an interleaved 16-bit block above the
// floor of silence (-60 dB): where its sound begins. All of them when none is.
std::size_t silentLead(const std::int16_t* samples, std::size_t count, int channels);

}  // namespace vt::platform::desktop
