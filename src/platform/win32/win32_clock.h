#pragma once
#include "platform/clock.h"

namespace vt::platform::win32 {

// The performance counter for intervals, the local wall clock for seeding.
class Win32Clock : public Clock {
 public:
  Win32Clock();
  double now() override;
  double timeOfDay() override;

 private:
  double ticksPerSecond_;
};

}  // namespace vt::platform::win32
