#pragma once
#include "platform/sound.h"

namespace vt::platform::win32 {

// Music through DirectShow: a filter graph for each track.
class DirectShowMusic : public Music {
 public:
  std::unique_ptr<MusicGraph> createGraph() override;
};

}  // namespace vt::platform::win32
