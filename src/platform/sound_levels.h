#pragma once

namespace vt::platform {

// Gain factor of an attenuation in hundredths of a decibel; -10000 and
// below is silence.
float gainOf(int hundredthsDb);

// The DirectSound pan law: pan > 0 lowers the left side by pan/100 dB,
// pan < 0 the right side.
struct SideGains {
  float left = 1, right = 1;
};
SideGains panGains(int pan);

}  // namespace vt::platform
