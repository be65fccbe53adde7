#pragma once

namespace vt::platform::posix {

// Where a Linux system's sound output usually fails to open.
inline constexpr char kSoundAdvice[] =
    "Check that the sound server (PulseAudio or PipeWire) is running, that your user may use the "
    "sound device, and that ALSOFT_DRIVERS, if it is set, names a driver that works here.";

}  // namespace vt::platform::posix
