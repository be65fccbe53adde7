/*
 * Checks byte strings for UTF-8 and turns anything else into it. toUtf8 decides for the text as a
 * whole: a single malformed sequence makes it read every byte as Windows-1252, through kHigh for
 * 0x80 to 0x9F and append for the encoding.
 */
#include "base/utf8.h"

#include <cstdint>
#include <cstring>

namespace vt {

namespace {

// Windows-1252 0x80..0x9F; 0 where the code page leaves the byte unassigned
// (those pass as the C1 control of the same number).
constexpr char16_t kHigh[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// Three bytes are the longest form needed, as the callers pass single bytes or 16-bit table
// values. 0x20AC becomes E2 82 AC.
void append(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

}  // namespace

bool isValidUtf8(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size()) {
    const auto b = static_cast<unsigned char>(s[i]);
    if (b < 0x80) { ++i; continue; }
    int extra;
    char32_t c;
    // 0xC0 and 0xC1 are left out because they could only begin overlong forms of ASCII.
    if (b >= 0xC2 && b <= 0xDF) { extra = 1; c = b & 0x1F; }
    else if (b >= 0xE0 && b <= 0xEF) { extra = 2; c = b & 0x0F; }
    else if (b >= 0xF0 && b <= 0xF4) { extra = 3; c = b & 0x07; }
    else return false;
    // i + extra is the index of the last byte of the sequence, so a text cut off in the middle is
    // invalid.
    if (i + extra >= s.size()) return false;
    for (int k = 1; k <= extra; ++k) {
      const auto t = static_cast<unsigned char>(s[i + k]);
      if ((t & 0xC0) != 0x80) return false;
      c = (c << 6) | (t & 0x3F);
    }
    // No overlong forms, no surrogates, nothing above U+10FFFF.
    if ((extra == 2 && c < 0x800) || (extra == 3 && c < 0x10000) ||
        (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF)
      return false;
    i += extra + 1;
  }
  return true;
}

bool isAscii(std::string_view s) {
  constexpr std::uint64_t kHighBits = 0x8080808080808080ull;
  std::size_t i = 0;
  // Eight bytes at a time: texts are read once for every line spoken.
  for (std::uint64_t word; i + 8 <= s.size(); i += 8) {
    // memcpy reads the word without asking for alignment, and the byte order does not matter to
    // the mask.
    std::memcpy(&word, s.data() + i, 8);
    if (word & kHighBits) return false;
  }
  for (; i < s.size(); ++i)
    if (static_cast<unsigned char>(s[i]) >= 0x80) return false;
  return true;
}

std::string toUtf8(std::string_view bytes) {
  if (isValidUtf8(bytes)) return std::string(bytes);
  std::string out;
  // A starting size only: characters such as 0x20AC take three bytes, and the string then grows.
  out.reserve(bytes.size() * 2);
  for (char ch : bytes) {
    const auto b = static_cast<unsigned char>(ch);
    // Byte 0x81 has no table entry, so it is written as U+0081, C2 81.
    if (b >= 0x80 && b <= 0x9F && kHigh[b - 0x80] != 0) append(out, kHigh[b - 0x80]);
    else append(out, b);
  }
  return out;
}

}  // namespace vt
