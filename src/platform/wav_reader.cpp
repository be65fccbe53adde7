/*
 * Decodes a WAV file held in memory into 16-bit stereo samples. A scan finds the format and data
 * chunks as views into the file's bytes, the format chunk is read and checked, and its encoding
 * then picks the linear or the ADPCM decoder. Both decoders end in the same step, which makes
 * stereo of whatever channel count the file has. The byte readers check no bounds, so the size
 * checks ahead of them must stay ahead. Failures come back as a status that names the file.
 */
#include "platform/wav_reader.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>

namespace vt::platform {

namespace {

constexpr std::uint16_t kPcm = 1, kMsAdpcm = 2, kFloat = 3, kALaw = 6, kMuLaw = 7,
                        kImaAdpcm = 0x11, kExtensible = 0xFFFE;

// Little-endian whatever the host's byte order: bytes 34 12 give 0x1234. The casts keep bytes
// above 0x7F from being sign-extended. The caller makes sure that at + 1 is inside the view.
std::uint16_t u16(std::string_view b, std::size_t at) {
  return static_cast<std::uint16_t>(static_cast<unsigned char>(b[at]) |
                                    static_cast<unsigned char>(b[at + 1]) << 8);
}
std::uint32_t u32(std::string_view b, std::size_t at) {
  return static_cast<std::uint32_t>(u16(b, at)) | static_cast<std::uint32_t>(u16(b, at + 2)) << 16;
}
std::int16_t i16(std::string_view b, std::size_t at) {
  return static_cast<std::int16_t>(u16(b, at));
}

// Takes 64 bits so that a sum can be formed in full before it is limited.
std::int16_t clamp16(std::int64_t v) {
  return static_cast<std::int16_t>(std::clamp<std::int64_t>(v, -32768, 32767));
}

struct Format {
  std::uint16_t encoding = 0;
  std::uint16_t channels = 0;
  std::uint32_t rate = 0;
  std::uint16_t blockAlign = 0;
  std::uint16_t bits = 0;
  // A view into the file's bytes, valid only as long as they are.
  std::string_view extra;  // what follows the size of the extra bytes
};

// The chunks a sound needs, each the first of its kind.
struct Chunks {
  std::optional<std::string_view> fmt, data;
  // The format chunk claims more bytes than the file has left.
  bool fmtCut = false;
};

// Chunk ids are four printable ASCII characters.
bool looksLikeId(std::string_view bytes, std::size_t at) {
  if (at + 4 > bytes.size()) return false;
  // Bytes above 0x7F fail one of the two tests whether char is signed or not.
  for (std::size_t k = at; k < at + 4; ++k)
    if (bytes[k] < 0x20 || bytes[k] > 0x7E) return false;
  return true;
}

Chunks chunksOf(std::string_view bytes) {
  Chunks found;
  // The first chunk follows RIFF, a 4-byte size and WAVE.
  std::size_t at = 12;
  while (at + 8 <= bytes.size() && !(found.fmt && found.data)) {
    const std::string_view id = bytes.substr(at, 4);
    const std::size_t size = u32(bytes, at + 4);
    const std::size_t body = at + 8;
    // A data chunk cut off by the end of the file still yields the bytes that are there. The loop
    // condition keeps the subtraction from wrapping.
    const std::size_t present = std::min(size, bytes.size() - body);
    if (id == "fmt " && !found.fmt) {
      found.fmt = bytes.substr(body, present);
      found.fmtCut = present < size;
    } else if (id == "data" && !found.data) {
      found.data = bytes.substr(body, present);
    }
    // Nothing can follow a chunk that runs past the end; stopping here also keeps the new position
    // within the file.
    if (present < size) break;
    at = body + size;
    // Chunks start on even offsets, but some writers leave out the pad byte
    // after an odd chunk.
    if (size % 2 == 1 && (looksLikeId(bytes, at + 1) || !looksLikeId(bytes, at))) ++at;
  }
  return found;
}

// The tail every extensible subformat shares after its first two bytes.
constexpr unsigned char kSubformatTail[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                              0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};

// Empty when the format chunk is read, else why not.
std::string readFormat(std::string_view fmt, Format& f) {
  // The fields up to the bits per sample take 16 bytes; the size of the extra bytes, at 16, may be
  // absent.
  if (fmt.size() < 16) return "the format chunk is cut short";
  f.encoding = u16(fmt, 0);
  f.channels = u16(fmt, 2);
  f.rate = u32(fmt, 4);
  f.blockAlign = u16(fmt, 12);
  f.bits = u16(fmt, 14);
  // The stated size is limited to what the chunk holds, so later checks can rely on the length of
  // the view.
  if (fmt.size() >= 18) f.extra = fmt.substr(18, std::min<std::size_t>(u16(fmt, 16), fmt.size() - 18));
  if (f.encoding == kExtensible) {
    // The subformat fills extra bytes 6 to 21: the first two are the real encoding, which replaces
    // the extensible marker, and the other 14 must equal the shared tail.
    if (f.extra.size() < 22) return "the format chunk is cut short";
    if (std::memcmp(f.extra.data() + 8, kSubformatTail, sizeof kSubformatTail) != 0)
      return "its encoding is not supported";
    f.encoding = u16(f.extra, 6);
  }
  if (f.channels == 0) return "it has no channels";
  // Rates that do not fit a signed 32-bit integer are refused along with zero.
  if (f.rate == 0 || f.rate > static_cast<std::uint32_t>(std::numeric_limits<std::int32_t>::max()))
    return "a sample rate of " + std::to_string(f.rate) + " Hz";
  return "";
}

// Turns frames of `channels` samples into stereo, through `sample(frame, channel)`.
template <class Sample>
std::vector<std::int16_t> toStereo(std::size_t frames, std::size_t channels, Sample sample) {
  std::vector<std::int16_t> stereo(frames * 2);
  for (std::size_t i = 0; i < frames; ++i) {
    stereo[2 * i] = sample(i, 0);
    // Mono goes to both sides; channels after the second are dropped.
    stereo[2 * i + 1] = channels > 1 ? sample(i, 1) : stereo[2 * i];
  }
  return stereo;
}

std::int16_t fromFloat(double v) {
  // clamp lets a NaN through, and lround has no defined result for one.
  if (std::isnan(v)) return 0;
  return static_cast<std::int16_t>(std::lround(std::clamp(v, -1.0, 1.0) * 32767.0));
}

// The exponent picks a segment and the low four bits a step in it; adding 8 lands in the middle of
// a 16-wide step. 0xD5 becomes 0x80 after the XOR and gives 8, the smallest positive value; 0xAA
// becomes 0xFF and gives (248 + 256) << 6 = 32256, the largest.
std::int16_t fromALaw(unsigned char a) {
  a ^= 0x55;
  const int exponent = (a >> 4) & 7;
  int magnitude = ((a & 0x0F) << 4) + 8;
  if (exponent > 0) magnitude = (magnitude + 0x100) << (exponent - 1);
  return static_cast<std::int16_t>((a & 0x80) ? magnitude : -magnitude);
}

// All bits are stored inverted. The bias 0x84 is added before the shift and taken off after it, so
// 0xFF gives 0, and 0x00 gives -((252 << 7) - 132) = -32124.
std::int16_t fromMuLaw(unsigned char u) {
  u = static_cast<unsigned char>(~u);
  const int exponent = (u >> 4) & 7;
  const int magnitude = ((((u & 0x0F) << 3) + 0x84) << exponent) - 0x84;
  return static_cast<std::int16_t>((u & 0x80) ? -magnitude : magnitude);
}

// Handles the encodings in which each sample stands alone. The frame size comes from bits and
// channels, not from the block size in the format chunk.
Result<std::vector<std::int16_t>> decodeLinear(const Format& f, std::string_view data,
                                               const std::string& cannot) {
  const std::size_t width = f.bits / 8u;
  const bool pcm = f.encoding == kPcm, floats = f.encoding == kFloat;
  // These three checks leave a width of at least one byte, and readFormat has refused zero
  // channels, so the division by the frame size below cannot be by zero.
  if (pcm && (f.bits % 8 != 0 || width < 1 || width > 4))
    return Status::failure(cannot + std::to_string(f.bits) + "-bit PCM is not supported");
  if (floats && f.bits != 32 && f.bits != 64)
    return Status::failure(cannot + std::to_string(f.bits) + "-bit floats are not supported");
  if (!pcm && !floats && f.bits != 8)
    return Status::failure(cannot + std::to_string(f.bits) + "-bit A-law or mu-law is not supported");
  const std::size_t frameBytes = width * f.channels;
  // An incomplete last frame is dropped.
  const std::size_t frames = data.size() / frameBytes;
  // Checked before toStereo allocates memory for the frames.
  if (frames > kMaxWavFrames) return Status::failure(cannot + "longer than a sound buffer holds");
  return toStereo(frames, f.channels, [&](std::size_t i, std::size_t c) -> std::int16_t {
    const std::size_t at = i * frameBytes + c * width;
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(data[at + k]); };
    if (f.encoding == kALaw) return fromALaw(byte(0));
    if (f.encoding == kMuLaw) return fromMuLaw(byte(0));
    if (floats && width == 4) {
      // The bits are assembled as an integer first, so the copy into the float is right on either
      // byte order.
      const std::uint32_t w = u32(data, at);
      float v;
      std::memcpy(&v, &w, sizeof v);
      return fromFloat(v);
    }
    if (floats) {
      const std::uint64_t w = u32(data, at) | static_cast<std::uint64_t>(u32(data, at + 4)) << 32;
      double v;
      std::memcpy(&v, &w, sizeof v);
      return fromFloat(v);
    }
    // 8-bit PCM is unsigned with silence at 128: 0 becomes -32768 and 255 becomes 32512.
    if (width == 1) return static_cast<std::int16_t>((byte(0) - 128) * 256);
    // For 24 bits this reads bytes 1 and 2 of the sample; the lowest byte is cut off, not rounded.
    return i16(data, at + width - 2);  // the top 16 bits
  });
}

// ---- ADPCM: blocks of a header per channel and 4-bit codes

constexpr std::array<int, 89> kImaSteps = {
    7,     8,     9,     10,    11,    12,    13,    14,    16,    17,    19,    21,    23,
    25,    28,    31,    34,    37,    41,    45,    50,    55,    60,    66,    73,    80,
    88,    97,    107,   118,   130,   143,   157,   173,   190,   209,   230,   253,   279,
    307,   337,   371,   408,   449,   494,   544,   598,   658,   724,   796,   876,   963,
    1060,  1166,  1282,  1411,  1552,  1707,  1878,  2066,  2272,  2499,  2749,  3024,  3327,
    3660,  4026,  4428,  4871,  5358,  5894,  6484,  7132,  7845,  8630,  9493,  10442, 11487,
    12635, 13899, 15289, 16818, 18500, 20350, 22385, 24623, 27086, 29794, 32767};
// Indexed by the whole code. The sign bit does not matter here, so both halves are alike: small
// differences lower the step index, large ones raise it.
constexpr std::array<int, 16> kImaIndexSteps = {-1, -1, -1, -1, 2, 4, 6, 8,
                                                -1, -1, -1, -1, 2, 4, 6, 8};

// One block of IMA ADPCM: per channel a 4-byte header (first sample, step
// index), then groups of 4 bytes per channel, 8 codes each, low nibble first.
void imaBlock(std::string_view block, std::size_t channels, std::size_t framesPerBlock,
              std::vector<std::int16_t>& out) {
  // decodeAdpcm has checked that the block holds the headers and whole groups, which the indexing
  // below relies on.
  std::vector<std::int16_t> samples(framesPerBlock * channels);
  for (std::size_t c = 0; c < channels; ++c) {
    int predictor = i16(block, 4 * c);
    // The index byte comes from the file and can exceed the last entry of the step table.
    int index = std::clamp<int>(static_cast<unsigned char>(block[4 * c + 2]), 0, 88);
    samples[c] = static_cast<std::int16_t>(predictor);
    // The header's sample is already the first frame, so there is one code fewer than frames.
    for (std::size_t k = 0; k + 1 < framesPerBlock; ++k) {
      const std::size_t group = k / 8, inGroup = k % 8;
      // In stereo, code 9 of channel 1 is in group 1 at byte 8 + 8 + 4 + 0 = 20, in the high
      // nibble.
      const auto byte = static_cast<unsigned char>(
          block[4 * channels + group * 4 * channels + 4 * c + inGroup / 2]);
      const int code = inGroup % 2 == 0 ? byte & 0x0F : byte >> 4;
      const int step = kImaSteps[static_cast<std::size_t>(index)];
      // The shifts add up the fractions of the step that the code's bits select, plus an eighth.
      // Step 16 (index 8) with code 5 gives 2 + 4 + 16 = 22, and the index then rises by 4 to 12.
      int diff = step >> 3;
      if (code & 1) diff += step >> 2;
      if (code & 2) diff += step >> 1;
      if (code & 4) diff += step;
      // The limited value is also the base of the next prediction, so limiting only the stored
      // sample would change all that follows in the block.
      predictor = clamp16(static_cast<std::int64_t>(predictor) + ((code & 8) ? -diff : diff));
      index = std::clamp(index + kImaIndexSteps[static_cast<std::size_t>(code)], 0, 88);
      samples[(k + 1) * channels + c] = static_cast<std::int16_t>(predictor);
    }
  }
  out.insert(out.end(), samples.begin(), samples.end());
}

// Step factors in 1/256, indexed by the raw nibble: 230 shrinks the step by a tenth, and 768
// (nibble 8, meaning -8) triples it.
constexpr std::array<int, 16> kMsAdapt = {230, 230, 230, 230, 307, 409, 512, 614,
                                          768, 614, 512, 409, 307, 230, 230, 230};
// Weights in 1/256 for the last sample and the one before it. {512, -256} continues a straight
// line through the two.
constexpr int kMsStandardCoefficients[7][2] = {{256, 0},   {512, -256}, {0, 0},   {192, 64},
                                               {240, 0},   {460, -208}, {392, -232}};

// One block of Microsoft ADPCM: per channel a predictor number, a step and
// the two first samples (the older first), then codes, high nibble first,
// channels taking turns. False on a predictor the format does not list.
bool msBlock(std::string_view block, std::size_t channels, std::size_t framesPerBlock,
             const std::vector<std::array<int, 2>>& coefficients, std::vector<std::int16_t>& out) {
  // s1 is the latest sample and s2 the one before it. With 64 bits the products below cannot
  // overflow.
  struct State {
    std::int64_t c1, c2, delta, s1, s2;
  };
  std::vector<State> st(channels);
  for (std::size_t c = 0; c < channels; ++c) {
    const std::size_t predictor = static_cast<unsigned char>(block[c]);
    if (predictor >= coefficients.size()) return false;
    // Each header field is stored for all channels before the next field. In stereo the predictors
    // are at 0, the steps at 2, the newer samples at 6 and the older ones at 10.
    st[c] = {coefficients[predictor][0], coefficients[predictor][1],
             i16(block, channels + 2 * c), i16(block, 3 * channels + 2 * c),
             i16(block, 5 * channels + 2 * c)};
  }
  std::vector<std::int16_t> samples(framesPerBlock * channels);
  for (std::size_t c = 0; c < channels; ++c) {
    samples[c] = static_cast<std::int16_t>(st[c].s2);
    samples[channels + c] = static_cast<std::int16_t>(st[c].s1);
  }
  const std::size_t header = 7 * channels;
  for (std::size_t n = 2 * channels; n < samples.size(); ++n) {
    const std::size_t code = n - 2 * channels;
    const auto byte = static_cast<unsigned char>(block[header + code / 2]);
    const int nibble = code % 2 == 0 ? byte >> 4 : byte & 0x0F;
    State& s = st[n % channels];
    // With weights 512 and -256, samples 1000 and 900 predict 1100. Nibble 15 means -1, so a step
    // of 16 gives 1084; the step would become 230 * 16 >> 8 = 14 and is held at 16.
    const std::int64_t predicted = (s.s1 * s.c1 + s.s2 * s.c2) >> 8;
    const std::int16_t sample = clamp16(predicted + (nibble >= 8 ? nibble - 16 : nibble) * s.delta);
    // s2 must take the old s1 before s1 is overwritten.
    s.s2 = s.s1;
    s.s1 = sample;
    // The lower limit keeps the step from shrinking to zero, where codes would no longer change
    // anything; the upper one keeps its product with the largest factor, 768, within 32 bits.
    s.delta = std::clamp<std::int64_t>(kMsAdapt[static_cast<std::size_t>(nibble)] * s.delta >> 8, 16,
                                       std::numeric_limits<std::int32_t>::max() / 768);
    samples[n] = sample;
  }
  out.insert(out.end(), samples.begin(), samples.end());
  return true;
}

Result<std::vector<std::int16_t>> decodeAdpcm(const Format& f, std::string_view data,
                                              const std::string& cannot) {
  const std::size_t channels = f.channels, block = f.blockAlign;
  const bool ima = f.encoding == kImaAdpcm;
  if (f.bits != 4)
    return Status::failure(cannot + std::to_string(f.bits) + "-bit ADPCM is not supported");
  const std::size_t header = (ima ? 4 : 7) * channels;
  // Must precede the unsigned subtractions below, which would wrap for a block smaller than its
  // header. It also rules out a block size of zero, by which the data size is divided.
  if (block < header || (ima && (block - header) % (4 * channels) != 0))
    return Status::failure(cannot + "an ADPCM block of " + std::to_string(block) + " bytes");
  // Two codes per byte, shared among the channels, plus the samples in the header: one for IMA,
  // two for Microsoft. A mono block of 256 bytes gives 505 or 500 frames.
  const std::size_t framesPerBlock = ima ? (block - header) * 2 / channels + 1
                                         : (block - header) * 2 / channels + 2;
  std::vector<std::array<int, 2>> coefficients;
  if (!ima) {
    // The extra bytes hold the number of pairs at 2 and the pairs from 4 on. Pairs that the chunk
    // has no room for are left out; the standard list serves only when none could be read.
    const std::size_t listed = f.extra.size() >= 4 ? u16(f.extra, 2) : 0;
    for (std::size_t k = 0; k < listed && 4 + 4 * k + 4 <= f.extra.size(); ++k)
      coefficients.push_back({i16(f.extra, 4 + 4 * k), i16(f.extra, 6 + 4 * k)});
    if (coefficients.empty())
      for (const auto& pair : kMsStandardCoefficients) coefficients.push_back({pair[0], pair[1]});
  }
  // A block cut short at the end of the data is dropped.
  const std::size_t blocks = data.size() / block;
  if (blocks * framesPerBlock > kMaxWavFrames)
    return Status::failure(cannot + "longer than a sound buffer holds");
  std::vector<std::int16_t> samples;
  samples.reserve(blocks * framesPerBlock * channels);
  for (std::size_t b = 0; b < blocks; ++b) {
    const std::string_view one = data.substr(b * block, block);
    if (ima) imaBlock(one, channels, framesPerBlock, samples);
    else if (!msBlock(one, channels, framesPerBlock, coefficients, samples))
      return Status::failure(cannot + "an ADPCM block names a predictor the format lacks");
  }
  return toStereo(samples.size() / channels, channels,
                  [&](std::size_t i, std::size_t c) { return samples[i * channels + c]; });
}

}  // namespace

// The order of the checks decides which error is reported: a bad format is named before missing
// sound is.
Result<WavData> parseWav(std::string_view bytes, std::string_view name) {
  const std::string named(name);
  if (bytes.size() < 12 || bytes.substr(0, 4) != "RIFF" || bytes.substr(8, 4) != "WAVE")
    return Status::failure("not a WAV file: " + named);
  const std::string cannot = "cannot decode " + named + ": ";
  const Chunks chunks = chunksOf(bytes);
  if (!chunks.fmt) return Status::failure(cannot + "no format chunk");
  if (chunks.fmtCut) return Status::failure(cannot + "the format chunk is cut short");
  Format f;
  if (const std::string why = readFormat(*chunks.fmt, f); !why.empty())
    return Status::failure(cannot + why);
  // Starts as the failure for an unknown encoding, which the default case leaves in place.
  Result<std::vector<std::int16_t>> stereo = Status::failure(
      cannot + "encoding " + std::to_string(f.encoding) + " is not supported");
  switch (f.encoding) {
    case kPcm:
    case kFloat:
    case kALaw:
    case kMuLaw:
      // A missing data chunk decodes as empty data and ends in the "no sound" failure below, as
      // does data shorter than one frame or block.
      stereo = decodeLinear(f, chunks.data.value_or(""), cannot);
      break;
    case kImaAdpcm:
    case kMsAdpcm:
      stereo = decodeAdpcm(f, chunks.data.value_or(""), cannot);
      break;
    default:
      break;
  }
  if (!stereo) return stereo.status();
  if (stereo->empty()) return Status::failure("no sound in " + named);
  WavData wav;
  wav.rate = f.rate;
  wav.stereo = std::move(*stereo);
  return wav;
}

// The views made while parsing point into the bytes read here, which live until the result has
// been built.
Result<WavData> loadWav(Files& files, const std::string& path) {
  const Result<std::string> bytes = files.readBytes(path);
  if (!bytes) return Status::failure("cannot load " + path + ": " + bytes.error());
  return parseWav(*bytes, path);
}

}  // namespace vt::platform
