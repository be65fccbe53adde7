#pragma once
#include <AL/alc.h>

#include "base/status.h"
#include "platform/unique_handle.h"

namespace vt::platform::desktop {

// The program's one audio output: the first device OpenAL lists, shared by
// the effects, the music and the own voice. Opened once, from the window's
// thread; OpenAL itself may then be used from any thread.
class OpenAlOutput {
 public:
  OpenAlOutput() = default;
  OpenAlOutput(const OpenAlOutput&) = delete;
  OpenAlOutput& operator=(const OpenAlOutput&) = delete;

  // Opens the device the first time; later calls give the same outcome.
  Status open();
  bool isOpen() const { return context_ != nullptr; }

 private:
  static void release(ALCcontext* context);

  bool tried_ = false;
  Status outcome_;
  // Closing the device cleanly also completes a wave-file capture; the
  // context goes first.
  UniquePtr<ALCdevice, alcCloseDevice> device_;
  UniquePtr<ALCcontext, release> context_;
};

// Gain factor of an attenuation in hundredths of a decibel; -10000 and
// below is silence.
float gainOf(int hundredthsDb);

// The DirectSound pan law: pan > 0 lowers the left side by pan/100 dB,
// pan < 0 the right side.
struct SideGains {
  float left = 1, right = 1;
};
SideGains panGains(int pan);

}  // namespace vt::platform::desktop
