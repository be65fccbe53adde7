#pragma once
#include <string>
#include <utility>

namespace vt {

// Outcome of a port call: ok, or the one-line description of the failure
// that the core writes to its error log.
struct Status {
  bool ok = true;
  std::string error;

  static Status success() { return {}; }
  static Status failure(std::string why) { return {false, std::move(why)}; }
  explicit operator bool() const { return ok; }
};

}  // namespace vt
