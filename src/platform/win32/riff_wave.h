#pragma once
#include <string>
#include <string_view>

#include "base/status.h"

namespace vt::platform::win32 {

// A WAV file's format chunk and sample data, as views into its bytes.
struct RiffWave {
  std::string_view format;   // the "fmt " chunk: a WAVEFORMATEX and what follows it
  std::string_view samples;  // the "data" chunk, whole frames only
};

// `name` is for the failure's description.
Result<RiffWave> readRiffWave(std::string_view bytes, const std::string& name);

}  // namespace vt::platform::win32
