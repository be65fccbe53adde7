#pragma once
#include <memory>

#include "platform/desktop/openal_output.h"
#include "platform/posix/files_posix.h"
#include "platform/sound.h"

namespace vt::platform::desktop {

// Music on OpenAL: each graph streams one MP3 file, decoded by libmpg123 on a
// thread of its own.
class OpenAlMusic : public Music {
 public:
  OpenAlMusic(OpenAlOutput& output, posix::PosixFiles& files) : output_(output), files_(files) {}
  std::unique_ptr<MusicGraph> createGraph() override;

 private:
  OpenAlOutput& output_;
  posix::PosixFiles& files_;
};

}  // namespace vt::platform::desktop
