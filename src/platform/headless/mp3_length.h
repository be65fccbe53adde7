#pragma once
#include <string>
#include <string_view>

#include "base/status.h"

namespace vt::platform::headless {

// The length in seconds of MP3 data, every frame scanned by the decoder as
// the desktop's music does; a failure when the decoder finds no frames or no
// length in it.
Result<double> mp3Length(std::string_view bytes);

// The same for a file, which the decoder streams instead of holding it.
Result<double> mp3FileLength(const std::string& path);

}  // namespace vt::platform::headless
