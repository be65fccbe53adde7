#pragma once
#include <string_view>

#include "base/status.h"

namespace vt::platform::headless {

// The length in seconds of MP3 data, every frame scanned by the decoder as
// the desktop's music does; a failure when the decoder finds no frames or no
// length in it.
Result<double> mp3Length(std::string_view bytes);

}  // namespace vt::platform::headless
