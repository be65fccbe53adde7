// The MP3 length reader, every frame scanned by the decoder, on any bytes.
#include <cmath>
#include <cstdint>
#include <string_view>

#include "platform/headless/mp3_length.h"

using namespace vt::platform::headless;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto length = mp3Length(std::string_view(reinterpret_cast<const char*>(data), size));
  if (length && !(std::isfinite(*length) && *length > 0)) __builtin_trap();
  return 0;
}
