#pragma once
#include <cstdint>
#include <random>

#include "platform/clock.h"

namespace vt::platform {

// Random values from the standard library's 64-bit Mersenne twister: the
// same sequence for a seed on every platform.
class StandardRandom : public Random {
 public:
  void seed(std::uint64_t value) override { gen_.seed(value); }
  // The top 53 bits, so every double in [0, 1) of that spacing can come.
  double next() override { return static_cast<double>(gen_() >> 11) * 0x1.0p-53; }

 private:
  std::mt19937_64 gen_{0};
};

}  // namespace vt::platform
