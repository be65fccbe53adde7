// The WAV reader both backends share: what it decodes, and the same failure
// for every broken file whichever backend reads it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>

#include "fixture.h"
#include "platform/headless/mp3_length.h"
#include "platform/wav_reader.h"

namespace vt::test {
namespace {

using platform::parseWav;

// Low byte first, so 0x1234 becomes 34 12. The braces build a string of exactly two chars, so zero
// bytes are kept.
std::string le16(std::uint16_t v) { return {char(v & 0xff), char(v >> 8)}; }
std::string le32(std::uint32_t v) { return le16(std::uint16_t(v & 0xffff)) + le16(std::uint16_t(v >> 16)); }

// A chunk as written, padded to an even length; `declared` may say otherwise.
std::string chunk(const std::string& id, const std::string& body, std::int64_t declared = -1,
                  bool pad = true) {
  // Any negative `declared` means the body's true size. The parameter is 64 bits wide so that
  // 0xFFFFFFFF can be declared as a size and still differ from -1.
  const auto size = std::uint32_t(declared < 0 ? std::int64_t(body.size()) : declared);
  // The pad byte goes by the real body and is not counted in the size: "abc" is written with size
  // 3 but takes four bytes.
  return id + le32(size) + body + (pad && body.size() % 2 ? std::string(1, '\0') : "");
}

std::string fmt(std::uint16_t encoding, std::uint16_t channels, std::uint32_t rate,
                std::uint16_t bits, const std::string& extra = "") {
  // Bytes in one frame: 2 channels of 16 bits give 4. The division drops remainders, so 12-bit
  // mono gives 1.
  const std::uint16_t block = std::uint16_t(channels * bits / 8);
  std::string body = le16(encoding) + le16(channels) + le32(rate) + le32(rate * block) +
                     le16(block) + le16(bits);
  // The size of the extra bytes is written only when there are some. A plain format body is
  // therefore 16 bytes long, and an extensible one with its 22 extra bytes is 16 + 2 + 22 = 40.
  if (!extra.empty()) body += le16(std::uint16_t(extra.size())) + extra;
  return chunk("fmt ", body);
}

// An ADPCM format chunk: its block size stated, not computed.
std::string adpcmFmt(std::uint16_t encoding, std::uint16_t channels, std::uint16_t block,
                     std::uint16_t bits = 4, const std::string& extra = "") {
  // The rate of 8000 and the 4000 bytes a second are fixed, whatever block size a case states.
  // Unlike in fmt, the extra size is written even when it is 0.
  std::string body = le16(encoding) + le16(channels) + le32(8000) + le32(4000) + le16(block) +
                     le16(bits) + le16(std::uint16_t(extra.size())) + extra;
  return chunk("fmt ", body);
}

// The RIFF size counts "WAVE" and the chunks but not the eight bytes before them, so riff("")
// declares 4.
std::string riff(const std::string& chunks) { return "RIFF" + le32(std::uint32_t(4 + chunks.size())) + "WAVE" + chunks; }

std::string samples16(std::initializer_list<int> values) {
  std::string out;
  // Negative values wrap to two's complement: -1000 becomes 0xFC18, written as 18 FC.
  for (int v : values) out += le16(std::uint16_t(v));
  return out;
}

std::string floats(std::initializer_list<float> values) {
  std::string out;
  for (float v : values) {
    std::uint32_t w;
    // Copies the bit pattern, where a cast would convert the value: 0.5f becomes 0x3F000000,
    // written as 00 00 00 3F.
    std::memcpy(&w, &v, 4);
    out += le32(w);
  }
  return out;
}

// 24 bytes: the id and the size take 8, the body 16. The broken cases below cut it by these
// offsets: substr(8) is the bare body, and substr(0, 18) leaves 10 of the 16 body bytes declared.
const std::string kPcm16Mono = fmt(1, 1, 8000, 16);
// The tail of every extensible subformat after its first two bytes.
const std::string kGuidTail("\x00\x00\x00\x00\x10\x00\x80\x00\x00\xAA\x00\x38\x9B\x71", 14);

// Whatever the encoding, the result is 16-bit stereo. Narrow samples are scaled up (8-bit 0xFF is
// 127 above the middle, and 127 * 256 = 32512) and wide ones keep their top 16 bits. The float
// results fit a scale of 32767 with rounding: 0.5 gives 16383.5, so 16384, and -2.0 is clipped to
// -1 first.
TEST(WavReader, DecodesEachEncodingToStereo) {
  const double nan = std::nan("");
  const struct {
    const char* what;
    std::string bytes;
    // Left and right in turn, so a mono sample appears twice.
    std::vector<std::int16_t> stereo;
  } cases[] = {
      {"16-bit mono, both sides", riff(kPcm16Mono + chunk("data", samples16({0, 1000, -1000}))),
       {0, 0, 1000, 1000, -1000, -1000}},
      {"16-bit stereo", riff(fmt(1, 2, 8000, 16) + chunk("data", samples16({1, 2, 3, 4}))),
       {1, 2, 3, 4}},
      {"three channels: the first two", riff(fmt(1, 3, 8000, 16) + chunk("data", samples16({1, 2, 3}))),
       {1, 2}},
      {"8-bit unsigned", riff(fmt(1, 1, 8000, 8) + chunk("data", std::string("\x80\xFF\x00", 3))),
       {0, 0, 32512, 32512, -32768, -32768}},
      {"24-bit: the top 16 bits", riff(fmt(1, 1, 8000, 24) + chunk("data", "\x56\x34\x12")),
       {0x1234, 0x1234}},
      {"32-bit", riff(fmt(1, 2, 8000, 32) + chunk("data", le32(0x7FFF0000) + le32(0x80000000))),
       {32767, -32768}},
      {"32-bit floats, clipped, NaN silent",
       riff(fmt(3, 1, 8000, 32) + chunk("data", floats({0.5f, -2.0f, float(nan)}))),
       {16384, 16384, -32767, -32767, 0, 0}},
      {"64-bit floats",
       riff(fmt(3, 1, 8000, 64) + chunk("data", [] {
              // A double as the file holds it: its 64 bits are copied to an integer, then written
              // with the low half first.
              const double v = 0.25;
              std::uint64_t w;
              std::memcpy(&w, &v, 8);
              return le32(std::uint32_t(w)) + le32(std::uint32_t(w >> 32));
            }())),
       {8192, 8192}},
      {"A-law", riff(fmt(6, 1, 8000, 8) + chunk("data", "\xD5\x2A")), {8, 8, -32256, -32256}},
      {"mu-law", riff(fmt(7, 1, 8000, 8) + chunk("data", "\xFF\x80")), {0, 0, 32124, 32124}},
      {"extensible PCM",
       riff(fmt(0xFFFE, 2, 8000, 16, le16(16) + le32(3) + le16(1) + kGuidTail) +
            chunk("data", samples16({5, -5}))),
       {5, -5}},
      {"odd chunks with their pad bytes",
       riff(chunk("LIST", "abc") + fmt(1, 1, 8000, 8) + chunk("data", "\x80\x80\x80")),
       {0, 0, 0, 0, 0, 0}},
      {"an odd chunk without its pad byte",
       riff(chunk("LIST", "abc", -1, false) + fmt(1, 1, 8000, 8) + chunk("data", "\x80")),
       {0, 0}},
      {"the format after the sound, and a wrong RIFF size",
       "RIFF" + le32(0) + "WAVE" + chunk("data", samples16({7})) + kPcm16Mono,
       {7, 7}},
      {"a data chunk cut short plays as far as it goes",
       riff(kPcm16Mono + chunk("data", samples16({9, 8}) + "\x01", 1000, false)), {9, 9, 8, 8}},
      {"a streamed data chunk of the largest size",
       riff(kPcm16Mono + chunk("data", samples16({3}), 0xFFFFFFFF)), {3, 3}},
  };
  for (const auto& c : cases) {
    const auto wav = parseWav(c.bytes);
    // Stops the test here, as a failed parse has no samples for the lines below to look at.
    ASSERT_TRUE(wav) << c.what << ": " << wav.error();
    EXPECT_EQ(wav->stereo, c.stereo) << c.what;
    // Every case must state 8000 Hz in its format chunk, because this one check serves them all.
    EXPECT_EQ(wav->rate, 8000u) << c.what;
  }
}

// ADPCM as sox writes and decodes it (0.1 s of two tones, one on each side).
TEST(WavReader, AdpcmDecodesAsAnotherDecoderDoes) {
  // Each name stands for a pair of fixtures: the .wav to decode and an .s16 file with the raw
  // samples expected from it.
  for (const std::string name : {"ima-adpcm", "ms-adpcm"}) {
    const std::string dir = std::string(VT_SOURCE_DIR) + "/tests/fixtures/wav/";
    const auto wav = parseWav(readFile(dir + name + ".wav"));
    ASSERT_TRUE(wav) << name << ": " << wav.error();
    const std::string expected = readFile(dir + name + ".s16");
    // Two bytes a sample. The sizes must agree before memcmp runs, or it could read past the end
    // of the shorter buffer.
    ASSERT_EQ(wav->stereo.size() * 2, expected.size()) << name;
    // Compares the samples as they lie in memory with the file's bytes, so a mismatch tells which
    // file failed but not which sample.
    EXPECT_EQ(std::memcmp(wav->stereo.data(), expected.data(), expected.size()), 0) << name;
    EXPECT_EQ(wav->rate, 8000u);
  }
}

// One broken file and its message. The table is used twice, on parseWav directly and through the
// headless backend, so a case added to it must hold for both.
struct Broken {
  const char* what;
  std::string bytes;
  std::string error;  // with NAME for the file's name
};

// The messages fall into three groups. Bytes that do not begin as a RIFF file of form WAVE are
// "not a WAV file"; a missing, short or unsupported format, or a bad ADPCM block, is "cannot
// decode" with the reason; a usable format without one whole frame or block of data is "no sound".
// A chunk that claims too much swallows what follows it, which is why the huge LIST chunk ends in
// "no format chunk".
std::vector<Broken> brokenWavs() {
  const std::string cannot = "cannot decode NAME: ";
  const std::string mp3 = readFile(std::string(VT_SOURCE_DIR) + "/assets/sample/theme.mp3");
  // The extra bytes of an MS ADPCM format: 500 samples a block, then a list of one coefficient
  // pair, 256 and 0. Predictor 0 is thus the only one listed, and the case whose block starts with
  // byte 1 asks for a second.
  const std::string msCoefficients = le16(500) + le16(1) + le16(256) + le16(0);
  return {
      {"MP3 data", mp3, "not a WAV file: NAME"},
      {"an empty file", "", "not a WAV file: NAME"},
      {"text", "Title=Not a sound\r\n", "not a WAV file: NAME"},
      {"another RIFF form", "RIFF" + le32(4) + "AVI ", "not a WAV file: NAME"},
      {"big-endian RIFX", "RIFX" + le32(4) + "WAVE", "not a WAV file: NAME"},
      {"the RIFF header alone", riff(""), cannot + "no format chunk"},
      {"a header without samples", riff(kPcm16Mono + chunk("data", "")), "no sound in NAME"},
      {"a header without a data chunk", riff(kPcm16Mono), "no sound in NAME"},
      {"less than one frame", riff(fmt(1, 2, 8000, 16) + chunk("data", "\x01\x02")),
       "no sound in NAME"},
      {"a format chunk cut short by the end", riff(kPcm16Mono.substr(0, 18)),
       cannot + "the format chunk is cut short"},
      {"a format chunk too short", riff(chunk("fmt ", le16(1) + le16(1))),
       cannot + "the format chunk is cut short"},
      {"a huge format chunk", riff(chunk("fmt ", kPcm16Mono.substr(8), 0xFFFFFFF0)),
       cannot + "the format chunk is cut short"},
      {"a huge chunk before the format",
       riff(chunk("LIST", "ab", 0x7FFFFFFF) + kPcm16Mono + chunk("data", samples16({1}))),
       cannot + "no format chunk"},
      {"zero channels", riff(fmt(1, 0, 8000, 16) + chunk("data", samples16({1}))),
       cannot + "it has no channels"},
      {"a sample rate of 0", riff(fmt(1, 1, 0, 16) + chunk("data", samples16({1}))),
       cannot + "a sample rate of 0 Hz"},
      {"a sample rate too large", riff(fmt(1, 1, 0x80000000, 16) + chunk("data", samples16({1}))),
       cannot + "a sample rate of 2147483648 Hz"},
      {"12-bit PCM", riff(fmt(1, 1, 8000, 12) + chunk("data", samples16({1}))),
       cannot + "12-bit PCM is not supported"},
      {"0-bit PCM", riff(fmt(1, 1, 8000, 0) + chunk("data", samples16({1}))),
       cannot + "0-bit PCM is not supported"},
      {"40-bit PCM", riff(fmt(1, 1, 8000, 40) + chunk("data", std::string(10, '\0'))),
       cannot + "40-bit PCM is not supported"},
      {"16-bit floats", riff(fmt(3, 1, 8000, 16) + chunk("data", samples16({1}))),
       cannot + "16-bit floats are not supported"},
      {"16-bit A-law", riff(fmt(6, 1, 8000, 16) + chunk("data", samples16({1}))),
       cannot + "16-bit A-law or mu-law is not supported"},
      {"MP3 inside a WAV", riff(fmt(0x55, 1, 8000, 0) + chunk("data", mp3.substr(0, 400))),
       cannot + "encoding 85 is not supported"},
      {"an extensible format of another kind",
       riff(fmt(0xFFFE, 1, 8000, 16, le16(16) + le32(4) + le16(1) + std::string(14, 'x')) +
            chunk("data", samples16({1}))),
       cannot + "its encoding is not supported"},
      {"an extensible format cut short",
       riff(fmt(0xFFFE, 1, 8000, 16, le16(16)) + chunk("data", samples16({1}))),
       cannot + "the format chunk is cut short"},
      {"ADPCM blocks of 0 bytes", riff(adpcmFmt(0x11, 1, 0) + chunk("data", "abcd")),
       cannot + "an ADPCM block of 0 bytes"},
      {"IMA blocks of an odd size", riff(adpcmFmt(0x11, 1, 10) + chunk("data", std::string(10, 'a'))),
       cannot + "an ADPCM block of 10 bytes"},
      {"3-bit ADPCM", riff(adpcmFmt(0x11, 1, 256, 3) + chunk("data", std::string(256, 'a'))),
       cannot + "3-bit ADPCM is not supported"},
      {"an MS ADPCM block with an unlisted predictor",
       riff(adpcmFmt(2, 1, 16, 4, msCoefficients) + chunk("data", "\x01" + std::string(15, 'a'))),
       cannot + "an ADPCM block names a predictor the format lacks"},
      {"ADPCM shorter than a block", riff(adpcmFmt(2, 1, 16) + chunk("data", std::string(15, '\0'))),
       "no sound in NAME"},
  };
}

std::string named(std::string text, const std::string& name) {
  // Only the first NAME is replaced, and a text without one comes back unchanged.
  const std::size_t at = text.find("NAME");
  return at == std::string::npos ? text : text.replace(at, 4, name);
}

TEST(WavReader, EachBrokenFileFailsWithItsReason) {
  for (const Broken& b : brokenWavs()) {
    // With "NAME" itself as the file's name, the messages can be compared with the table as they
    // stand.
    const auto wav = parseWav(b.bytes, "NAME");
    ASSERT_FALSE(wav) << b.what;
    EXPECT_EQ(wav.error(), b.error) << b.what;
  }
  // An empty name is used as given and leaves the message ending in a space; only a name left out
  // becomes "the file".
  EXPECT_EQ(parseWav("", "").error(), "not a WAV file: ");
  EXPECT_EQ(parseWav("").error(), "not a WAV file: the file");
}

// The headless backend reads every sound through the shared reader, as the
// desktop does, so the engine logs the same failure: a transcript shows
// what a player would meet.
TEST(WavReader, TheHeadlessBackendReportsWhatTheReaderSays) {
  GameFolder folder;
  // A good one-sample file, in place before startsound runs, which has to succeed for the rest of
  // the test.
  folder.write("sounds/menu/arrows.wav", riff(kPcm16Mono + chunk("data", samples16({1}))));
  Harness h(folder, seeded());
  ASSERT_TRUE(h.form().startsound());
  std::vector<std::string> expected;
  int n = 0;
  for (const Broken& b : brokenWavs()) {
    // A new name for each case, from bad1.wav on, so that every logged line can be traced to its
    // own file.
    const std::string name = "sounds/bad" + std::to_string(++n) + ".wav";
    folder.write(name, b.bytes);
    const std::string path = h.form().apppath + "/" + name;
    // Forgets the calls of the case before; otherwise the count of buffer.create would not be 1
    // from the second case on.
    h.clear();
    h.form().makesound(path);
    // Must stop the test when it fails, since the next line indexes the first record.
    ASSERT_EQ(h.rec().of("buffer.create").size(), 1u) << b.what;
    EXPECT_EQ(h.rec().of("buffer.create")[0].at(3), "failed") << b.what;
    // Each failure logs two lines: the reason, with the full path in place of NAME, and then the
    // path followed by three spaces.
    expected.push_back("error in setsound: " + named(b.error, path));
    expected.push_back(path + "   ");
  }
  std::vector<std::string> logged;
  const std::string log = folder.read("debuglog.txt");
  // Splits the log at each CRLF. The condition finds the end of the line, and the step moves two
  // bytes on to pass both characters; text after the last CRLF would not be taken.
  for (std::size_t at = 0, end; (end = log.find("\r\n", at)) != std::string::npos; at = end + 2)
    logged.push_back(log.substr(at, end - at));
  // The whole log is compared in order, so a line logged by anything else, even before the loop,
  // fails the test as well.
  EXPECT_EQ(logged, expected);
}

TEST(WavReader, AFileThatCannotBeReadIsNamed) {
  GameFolder folder;
  // A directory with a sound's name: the path exists, yet it cannot be read as a file.
  std::filesystem::create_directory(folder.path("sounds.wav"));
  platform::headless::HostFiles files(folder.path("vantorel"));
  const auto wav = platform::loadWav(files, folder.path("sounds.wav"));
  ASSERT_FALSE(wav);
  // rfind with position 0 can match only at the start, so this checks a prefix. The reason after
  // the colon is left open.
  EXPECT_EQ(wav.error().rfind("cannot load " + folder.path("sounds.wav") + ": ", 0), 0u)
      << wav.error();
}

// The backend measures a file as it streams; the bytes give the same length.
TEST(Mp3Length, MeasuresTheFramesAndRefusesWhatHasNone) {
  const std::string file = std::string(VT_SOURCE_DIR) + "/assets/sample/theme.mp3";
  const std::string mp3 = readFile(file);
  const auto whole = platform::headless::mp3Length(mp3);
  ASSERT_TRUE(whole) << whole.error();
  EXPECT_GT(*whole, 1.0);
  const auto streamed = platform::headless::mp3FileLength(file);
  ASSERT_TRUE(streamed) << streamed.error();
  // Compared exactly, with no tolerance: reading in pieces must give the very same number as
  // measuring all the bytes at once.
  EXPECT_EQ(*streamed, *whole);
  const auto none = platform::headless::mp3FileLength(file + ".none");
  ASSERT_FALSE(none);
  EXPECT_EQ(none.error().rfind("cannot open " + file + ".none: ", 0), 0u) << none.error();
  // Half the bytes should last about half as long. The cut may fall inside a frame, so the checks
  // accept anything between 0.4 and 0.6 of the whole.
  const auto half = platform::headless::mp3Length(std::string_view(mp3).substr(0, mp3.size() / 2));
  ASSERT_TRUE(half) << half.error();
  EXPECT_LT(*half, *whole * 0.6);
  EXPECT_GT(*half, *whole * 0.4);
  const std::string wav = riff(kPcm16Mono + chunk("data", samples16({1})));
  // Nothing at all, 5000 zero bytes and a valid WAV: each must fail with the same message and not
  // give a length of 0.
  for (const std::string& none : {std::string(), std::string(5000, '\0'), wav}) {
    const auto length = platform::headless::mp3Length(none);
    ASSERT_FALSE(length) << none.size();
    EXPECT_EQ(length.error(), "no MP3 frames");
  }
}

}  // namespace
}  // namespace vt::test
