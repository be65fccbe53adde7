#pragma once
#include <cstdint>
#include <optional>
#include <random>

#include "platform/clock.h"

namespace vt::platform {

// Random values from the standard library's 64-bit Mersenne twister: the
// same sequence for a seed on every platform. With a fixed seed (a run that
// must be repeatable), the program's own seeding from the clock is ignored.
class StandardRandom : public Random {
 public:
  explicit StandardRandom(std::optional<std::uint64_t> fixed = std::nullopt) : fixed_(fixed) {
    if (fixed_) gen_.seed(*fixed_);
  }
  void seed(std::uint64_t value) override {
    if (!fixed_) gen_.seed(value);
  }
  // The top 53 bits, so every double in [0, 1) of that spacing can come.
  double next() override { return static_cast<double>(gen_() >> 11) * 0x1.0p-53; }

 private:
  std::optional<std::uint64_t> fixed_;
  std::mt19937_64 gen_{0};
};

}  // namespace vt::platform
