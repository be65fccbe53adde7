#pragma once
#include <cstdint>

namespace vt::platform {

class Clock {
 public:
  virtual ~Clock() = default;
  // Monotonic seconds.
  virtual double now() = 0;
  // Seconds since midnight, for seeding.
  virtual double timeOfDay() = 0;
};

class Random {
 public:
  virtual ~Random() = default;
  virtual void seed(std::uint64_t value) = 0;
  // A value in [0, 1).
  virtual double next() = 0;
};

}  // namespace vt::platform
