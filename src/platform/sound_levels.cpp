/*
 * Converts hundredths of a decibel to linear gain; a pan attenuates one side and leaves the other
 * at 1.
 */
#include "platform/sound_levels.h"

#include <cmath>

namespace vt::platform {

float gainOf(int hundredthsDb) {
  if (hundredthsDb <= -10000) return 0;
  if (hundredthsDb >= 0) return 1;
  // -2000 is 20 dB down, a factor of 0.1.
  return static_cast<float>(std::pow(10.0, hundredthsDb / 2000.0));
}

SideGains panGains(int pan) {
  SideGains g;
  if (pan > 0) g.left = gainOf(-pan);
  if (pan < 0) g.right = gainOf(pan);
  return g;
}

}  // namespace vt::platform
