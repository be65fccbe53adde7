#pragma once
#include <AL/alc.h>

#include "base/status.h"
#include "platform/sound_levels.h"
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

}  // namespace vt::platform::desktop
