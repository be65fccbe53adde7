#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/status.h"
#include "platform/files.h"

namespace vt::platform {

// A sound as the effects play it: left and right 16-bit samples, interleaved.
struct WavData {
  std::uint32_t rate = 0;  // frames a second
  std::vector<std::int16_t> stereo;
};

// The most frames a sound may have: what the largest static sound buffer
// (0x0FFFFFFF bytes) holds as 16-bit stereo.
inline constexpr std::size_t kMaxWavFrames = 0x0FFFFFFF / 4;

// Reads a RIFF WAVE file from its bytes, the one reader of every backend:
// PCM of 8, 16, 24 or 32 bits, 32 or 64-bit floats, A-law, mu-law, IMA and
// Microsoft ADPCM, plain or in the extensible format. The first two channels
// are kept (a mono sound on both sides). A data chunk cut short by the end
// of the file plays as far as it goes. The failure texts name `name`:
// "not a WAV file: NAME", "no sound in NAME", "cannot decode NAME: why".
Result<WavData> parseWav(std::string_view bytes, std::string_view name = "the file");

// The WAV file at a path the core formed, read whole and parsed.
Result<WavData> loadWav(Files& files, const std::string& path);

}  // namespace vt::platform
