#pragma once
#include <cmath>

namespace vt::platform {

// How much faster than its normal pace a voice speaks at a rate of the
// -10..10 scale: three times at 10, a third at -10, every voice alike.
inline double speechRateFactor(int rate) { return std::pow(3.0, rate / 10.0); }

}  // namespace vt::platform
