// The WAV reader of every backend, on any bytes.
#include <cstdint>
#include <string_view>

#include "platform/wav_reader.h"

using namespace vt::platform;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto wav = parseWav(std::string_view(reinterpret_cast<const char*>(data), size));
  // A sound that reads plays: whole stereo frames, some, within the bound.
  if (wav && (wav->stereo.empty() || wav->stereo.size() % 2 != 0 ||
              wav->stereo.size() / 2 > kMaxWavFrames))
    __builtin_trap();
  return 0;
}
