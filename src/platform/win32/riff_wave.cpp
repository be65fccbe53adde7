#include "platform/win32/riff_wave.h"

#include <cstdint>

namespace vt::platform::win32 {

namespace {

std::uint32_t le32(std::string_view b, std::size_t at) {
  auto byte = [&](std::size_t i) { return static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + i])); };
  return byte(0) | byte(1) << 8 | byte(2) << 16 | byte(3) << 24;
}

std::uint16_t le16(std::string_view b, std::size_t at) {
  return static_cast<std::uint16_t>(static_cast<unsigned char>(b[at]) | static_cast<unsigned char>(b[at + 1]) << 8);
}

constexpr std::size_t kFormatMinimum = 16;  // WAVEFORMAT and its bits per sample

}  // namespace

Result<RiffWave> readRiffWave(std::string_view bytes, const std::string& name) {
  if (bytes.size() < 12 || bytes.substr(0, 4) != "RIFF" || bytes.substr(8, 4) != "WAVE")
    return Status::failure("not a WAV file: " + name);
  RiffWave wave;
  bool haveFormat = false, haveData = false;
  // A chunk that claims more than the file holds is cut at the file's end,
  // as a player does with a file whose end was lost.
  for (std::size_t at = 12; at + 8 <= bytes.size() && !(haveFormat && haveData);) {
    const std::string_view id = bytes.substr(at, 4);
    const std::size_t size = le32(bytes, at + 4);
    const std::string_view body = bytes.substr(at + 8, size);
    if (id == "fmt " && !haveFormat) {
      if (body.size() < kFormatMinimum) return Status::failure("not a WAV file: " + name);
      wave.format = body;
      haveFormat = true;
    } else if (id == "data" && !haveData) {
      wave.samples = body;
      haveData = true;
    }
    // Chunks are padded to an even length.
    if (size > bytes.size() - at - 8) break;
    at += 8 + size + (size & 1);
  }
  if (!haveFormat || !haveData) return Status::failure("not a WAV file: " + name);
  const std::uint16_t blockAlign = le16(wave.format, 12);
  if (blockAlign == 0) return Status::failure("not a WAV file: " + name);
  wave.samples = wave.samples.substr(0, wave.samples.size() - wave.samples.size() % blockAlign);
  if (wave.samples.empty()) return Status::failure("no sound in " + name);
  return wave;
}

}  // namespace vt::platform::win32
