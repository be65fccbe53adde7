#pragma once
#include <memory>
#include <string>

#include "platform/desktop/openal_output.h"
#include "platform/posix/files_posix.h"
#include "platform/sound.h"

namespace vt::platform::desktop {

// Effects on OpenAL: each buffer is a WAV file read whole with libsndfile.
class OpenAlSound : public SoundDevice {
 public:
  OpenAlSound(OpenAlOutput& output, posix::PosixFiles& files) : output_(output), files_(files) {}
  Status open() override;
  Status setCooperativeLevel(int level) override;
  Result<std::unique_ptr<SoundBuffer>> createBuffer(const std::string& path, int flags) override;

 private:
  OpenAlOutput& output_;
  posix::PosixFiles& files_;
};

}  // namespace vt::platform::desktop
