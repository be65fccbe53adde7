// The WAV reader of the DirectSound buffers: which chunks it takes and what
// it refuses, on files made byte by byte.
#include <gtest/gtest.h>

#include <string>

#include "platform/win32/riff_wave.h"

namespace vt::platform::win32 {
namespace {

std::string le32(std::uint32_t v) {
  // Each cast keeps only the lowest byte of the shifted value, so 22050, which is 0x5622, becomes
  // 22 56 00 00.
  return {static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16), static_cast<char>(v >> 24)};
}
// npos for `claimed` means the size of the body. The pad byte after an odd body is never part of
// the size.
std::string chunk(const std::string& id, const std::string& body, std::size_t claimed = std::string::npos) {
  const std::string pad = body.size() % 2 ? std::string(1, '\0') : "";
  return id + le32(static_cast<std::uint32_t>(claimed == std::string::npos ? body.size() : claimed)) + body + pad;
}
// PCM, mono, 22050 Hz, 16-bit: block align 2.
const std::string kFormat = std::string("\1\0\1\0", 4) + le32(22050) + le32(44100) + std::string("\2\0\20\0", 4);
// The added 4 is for "WAVE", which the RIFF size includes.
std::string riff(const std::string& chunks) { return "RIFF" + le32(static_cast<std::uint32_t>(4 + chunks.size())) + "WAVE" + chunks; }

TEST(RiffWave, TakesTheFormatAndTheWholeFramesOfTheData) {
  struct Case {
    const char* what;
    std::string file;
    std::string samples;
  };
  // A frame is 2 bytes here, so of the five bytes "abcde" the last is dropped. Where the chunk
  // claims 1000 bytes and four are present, those four are taken.
  const Case cases[] = {
      {"plain", riff(chunk("fmt ", kFormat) + chunk("data", "abcd")), "abcd"},
      {"chunks before and between, one of odd length",
       riff(chunk("LIST", "xyz") + chunk("fmt ", kFormat) + chunk("fact", "1234") + chunk("data", "abcdef")), "abcdef"},
      {"data before the format", riff(chunk("data", "abcd") + chunk("fmt ", kFormat)), "abcd"},
      {"half a frame at the end is dropped", riff(chunk("fmt ", kFormat) + chunk("data", "abcde")), "abcd"},
      {"data that claims more than the file holds", riff(chunk("fmt ", kFormat) + "data" + le32(1000) + "abcd"),
       "abcd"},
  };
  for (const Case& c : cases) {
    const Result<RiffWave> wave = readRiffWave(c.file, "x.wav");
    ASSERT_TRUE(wave) << c.what << ": " << wave.error();
    // The samples come back as the file's own bytes, not decoded.
    EXPECT_EQ(wave->samples, c.samples) << c.what;
    // The format is the chunk's body alone, without its id and size.
    EXPECT_EQ(wave->format, kFormat) << c.what;
  }
}

// This reader gives fewer reasons than parseWav: a missing or short format and a missing data
// chunk are all "not a WAV file". "No sound" is kept for a data chunk that is there but holds less
// than one 2-byte frame.
TEST(RiffWave, RefusesWhatIsNoWaveWithTheFilesName) {
  struct Case {
    const char* what;
    std::string file;
    std::string error;
  };
  // A format of 14 bytes is refused, while the full 16 of kFormat are enough.
  const Case cases[] = {
      {"empty", "", "not a WAV file: x.wav"},
      {"an MP3", "ID3\3\0\0\0\0\0\0" + std::string(20, '\xff'), "not a WAV file: x.wav"},
      {"RIFF of another kind", "RIFF" + le32(4) + "AVI ", "not a WAV file: x.wav"},
      {"no format", riff(chunk("data", "abcd")), "not a WAV file: x.wav"},
      {"a format too short", riff(chunk("fmt ", kFormat.substr(0, 14)) + chunk("data", "abcd")),
       "not a WAV file: x.wav"},
      {"no data", riff(chunk("fmt ", kFormat)), "not a WAV file: x.wav"},
      {"a header only", riff(chunk("fmt ", kFormat) + chunk("data", "")), "no sound in x.wav"},
      {"less than a frame", riff(chunk("fmt ", kFormat) + chunk("data", "a")), "no sound in x.wav"},
  };
  for (const Case& c : cases) {
    const Result<RiffWave> wave = readRiffWave(c.file, "x.wav");
    // Stops at the first case that is wrongly accepted, as there is no error to compare then.
    ASSERT_FALSE(wave) << c.what;
    EXPECT_EQ(wave.error(), c.error) << c.what;
  }
}

}  // namespace
}  // namespace vt::platform::win32
