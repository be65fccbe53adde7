#pragma once
#include <random>

#include "platform/clock.h"

namespace vt::platform::desktop {

class SystemClock : public Clock {
 public:
  double now() override;
  double timeOfDay() override;
};

class SystemRandom : public Random {
 public:
  void seed(std::uint64_t value) override { gen_.seed(value); }
  double next() override;

 private:
  std::mt19937_64 gen_{0};
};

}  // namespace vt::platform::desktop
