#pragma once
#include <memory>
#include <string>

#include "platform/desktop/openal_output.h"
#include "platform/posix/files_posix.h"
#include "platform/sound.h"

namespace vt::platform::desktop {

// The effects alive now and whether they may be heard; shared with the
// buffers, which may outlive the device object.
struct EffectFocus;

// Effects on OpenAL: each buffer is a WAV file read whole by the shared reader.
// Buffers made from one file share its samples, and the file is read again
// only once it has changed on disk (the game fills 65 slots with one file as
// it starts, and makes a buffer for every sound it plays).
// As DirectSound buffers without the global-focus flag, effects are heard
// only while the window has the focus: without it they play on, silent.
// Music and the voice are not effects and go on being heard.
class OpenAlSound : public SoundDevice {
 public:
  OpenAlSound(OpenAlOutput& output, posix::PosixFiles& files);
  ~OpenAlSound() override;
  Status open() override;
  std::string openFailureAdvice() const override;
  Status setCooperativeLevel(int level) override;
  Result<std::unique_ptr<SoundBuffer>> createBuffer(const std::string& path, int flags) override;
  // From the window's thread, like every other call.
  void setFocused(bool focused);

 private:
  OpenAlOutput& output_;
  posix::PosixFiles& files_;
  std::shared_ptr<EffectFocus> focus_;
  struct Samples;
  std::unique_ptr<Samples> samples_;
};

}  // namespace vt::platform::desktop
