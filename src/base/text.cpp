/*
 * Compares, searches, trims and converts 8-bit game text. The case-blind functions share two
 * tables built at compile time: kFold gives the capital of a byte, and kTwin is derived from it to
 * let a search reject most positions without folding. The number readers build on each other:
 * parseDecimal accepts what parseNumber accepts and then reads the same text again with its
 * fraction. Nothing here keeps state between calls.
 */
#include "base/text.h"

#include <array>
#include "base/decimal_chars.h"
#include <cmath>
#include <cstring>
#include <limits>

namespace vt::text {

namespace {

constexpr char foldChar(unsigned char u) {
  if (u >= 'a' && u <= 'z') return static_cast<char>(u - 32);
  // Windows-1252 lower-case letters.
  if (u >= 0xE0 && u <= 0xFE && u != 0xF7) return static_cast<char>(u - 32);
  switch (u) {
    case 0x9A: return static_cast<char>(0x8A);
    case 0x9C: return static_cast<char>(0x8C);
    case 0x9E: return static_cast<char>(0x8E);
    case 0xFF: return static_cast<char>(0x9F);
    default: return static_cast<char>(u);
  }
}

// Every comparison folds every byte it looks at: one look-up each, built at
// compile time.
constexpr auto kFold = [] {
  std::array<char, 256> table{};
  for (int u = 0; u < 256; ++u) table[u] = foldChar(static_cast<unsigned char>(u));
  return table;
}();

inline char fold(char c) { return kFold[static_cast<unsigned char>(c)]; }

// For each byte, the other byte that folds the same, or the byte itself.
constexpr auto kTwin = [] {
  // Holds one twin per byte, which is enough because foldChar never maps more than two bytes to
  // the same capital: 'a' and 'A' name each other, '[' names itself.
  std::array<char, 256> table{};
  for (int u = 0; u < 256; ++u) {
    table[u] = static_cast<char>(u);
    for (int v = 0; v < 256; ++v)
      if (v != u && kFold[v] == kFold[u]) table[u] = static_cast<char>(v);
  }
  return table;
}();

}  // namespace

char upperChar(char c) { return fold(c); }

std::string upper(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = fold(c);
  return out;
}

bool iequals(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (a[i] != b[i] && fold(a[i]) != fold(b[i])) return false;
  return true;
}

bool istartsWith(std::string_view s, std::string_view prefix) {
  return s.size() >= prefix.size() && iequals(s.substr(0, prefix.size()), prefix);
}

std::size_t ifind(std::string_view hay, std::string_view needle,
                  std::size_t from) {
  // An empty needle matches at `from` itself, the end of the text included.
  if (needle.empty()) return from <= hay.size() ? from : std::string_view::npos;
  // Must come before the subtraction for `last`, which is unsigned and would wrap around for a
  // needle longer than the text.
  if (hay.size() < needle.size()) return std::string_view::npos;
  const char first = needle[0], twin = kTwin[static_cast<unsigned char>(first)];
  const std::size_t last = hay.size() - needle.size();
  for (std::size_t i = from; i <= last; ++i) {
    // A first byte without a case twin (a bracket, a digit) is found by memchr.
    if (first == twin) {
      // The count stops at `last`, the final position where the whole needle still fits, so hay[i
      // + k] below stays inside the text.
      const void* at = std::memchr(hay.data() + i, first, last + 1 - i);
      if (!at) break;
      i = static_cast<std::size_t>(static_cast<const char*>(at) - hay.data());
    } else if (hay[i] != first && hay[i] != twin) {
      continue;
    }
    // Byte 0 has already matched, as itself or as its twin.
    std::size_t k = 1;
    while (k < needle.size() && fold(hay[i + k]) == fold(needle[k])) ++k;
    if (k == needle.size()) return i;
  }
  return std::string_view::npos;
}

namespace {
bool isBlank(char c) { return c == ' ' || c == '\t'; }
}  // namespace

std::string trimBlanks(std::string_view s) {
  std::size_t b = 0, e = s.size();
  while (b < e && isBlank(s[b])) ++b;
  while (e > b && isBlank(s[e - 1])) --e;
  return std::string(s.substr(b, e - b));
}

std::string trimSpaces(std::string_view s) {
  const std::size_t b = s.find_first_not_of(' ');
  if (b == std::string_view::npos) return "";
  // A character other than a space exists by now, so the backward search finds one too.
  return std::string(s.substr(b, s.find_last_not_of(' ') - b + 1));
}

std::string markLineBreaks(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (char c : s) {
    if (c == '\r') out += "<CR>";
    else if (c == '\n') out += "<LF>";
    else out += c;
  }
  return out;
}

std::optional<std::int64_t> parseNumber(std::string_view s) {
  std::size_t i = 0, n = s.size();
  while (i < n && isBlank(s[i])) ++i;
  while (n > i && isBlank(s[n - 1])) --n;
  bool negative = false;
  if (i < n && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
  // Magnitude up to 2^63, enough for the most negative value.
  const std::uint64_t limit = std::uint64_t{1} << 63;
  std::uint64_t magnitude = 0;
  bool digits = false, fraction = false;
  for (; i < n && s[i] >= '0' && s[i] <= '9'; ++i) {
    digits = true;
    const unsigned d = static_cast<unsigned>(s[i] - '0');
    // Tests before multiplying, so the magnitude never passes 2^63. After 922337203685477580 a
    // final 8 is accepted and lands exactly on the limit; a final 9 is turned down.
    if (magnitude > (limit - d) / 10) return std::nullopt;
    magnitude = magnitude * 10 + d;
  }
  if (i < n && s[i] == '.') {
    for (++i; i < n && s[i] >= '0' && s[i] <= '9'; ++i) {
      digits = true;
      // Zeros after the point leave the number whole: "-3.0" stays -3, while "-3.5" becomes -4.
      if (s[i] != '0') fraction = true;
    }
  }
  // "5." and ".5" both pass, but a lone sign or point has no digits, and anything left over before
  // n is foreign text.
  if (!digits || i != n) return std::nullopt;
  if (!negative) {
    // 2^63 fits only as a negative number.
    if (magnitude >= limit) return std::nullopt;
    return static_cast<std::int64_t>(magnitude);
  }
  // Rounding down takes a negative number with a fraction one further away.
  if (fraction) {
    if (magnitude >= limit) return std::nullopt;
    ++magnitude;
  }
  // Taken apart from the line below because 2^63 has no positive 64-bit form that could be
  // negated.
  if (magnitude == limit) return std::numeric_limits<std::int64_t>::min();
  return -static_cast<std::int64_t>(magnitude);
}

// The syntax check comes first: the double reader also takes "inf" and "nan".
bool parseDecimal(std::string_view s, double& value) {
  if (!parseNumber(s)) return false;
  const std::string bare = trimBlanks(s);
  // parseNumber has succeeded, so `bare` holds at least one digit and front() has a character to
  // look at. Only a plus is cut off; a minus goes on to readFixed.
  const std::size_t start = bare.front() == '+' ? 1 : 0;
  const std::optional<double> read = readFixed(std::string_view(bare).substr(start));
  if (!read) return false;
  value = *read;
  return true;
}

std::string numtext(std::int64_t value) { return std::to_string(value); }

std::string decimaltext(double value) {
  // Adding 0.0 turns negative zero into plain zero, so no "-0" is written.
  return shortestFixed(value + 0.0);
}

std::optional<std::int64_t> addChecked(std::int64_t a, std::int64_t b) {
  using L = std::numeric_limits<std::int64_t>;
  // The bound is moved by b instead of adding first, as signed overflow is undefined. The sign of
  // b picks the side on which the moved bound itself cannot overflow.
  if (b > 0 ? a > L::max() - b : a < L::min() - b) return std::nullopt;
  return a + b;
}

std::optional<std::int64_t> subChecked(std::int64_t a, std::int64_t b) {
  using L = std::numeric_limits<std::int64_t>;
  if (b < 0 ? a > L::max() + b : a < L::min() + b) return std::nullopt;
  return a - b;
}

// nearbyint follows the current rounding mode; in the default one 2.5 gives 2 and 3.5 gives 4.
double roundHalfEven(double value) { return std::nearbyint(value); }

}  // namespace vt::text
