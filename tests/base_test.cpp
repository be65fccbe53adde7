// The helpers every layer shares: case folding, number reading and writing,
// checked arithmetic, UTF-8 at the output boundary, names below a folder.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <random>
#include <iterator>
#include <string>
#include <vector>

#include "base/base64.h"
#include "base/decimal_chars.h"
#include "base/lines.h"
#include "base/relative_name.h"
#include "base/text.h"
#include "base/utf8.h"

namespace vt::text {
namespace {

TEST(ParseNumber, ReadsDecimalTextAndRoundsDown) {
  struct Case { const char* in; bool ok; std::int64_t value; };
  const Case cases[] = {
      {"5", true, 5},        {" 2.7 ", true, 2},    {"-2.5", true, -3},
      {"-1.0", true, -1},    {"+4", true, 4},       {"1.9", true, 1},
      {".5", true, 0},       {"-.5", true, -1},     {"7.", true, 7},
      {"", false, 0},        {"  ", false, 0},      {"abc", false, 0},
      {"1e3", false, 0},     {"1 2", false, 0},     {"-", false, 0},
      {"9223372036854775807", true, INT64_MAX},
      {"9223372036854775808", false, 0},
      {"-9223372036854775808", true, INT64_MIN},
      {"-9223372036854775808.5", false, 0},
      {"99999999999999999999999", false, 0},
  };
  for (const Case& c : cases) {
    const auto v = parseNumber(c.in);
    EXPECT_EQ(v.has_value(), c.ok) << c.in;
    if (c.ok && v) {
      EXPECT_EQ(*v, c.value) << c.in;
    }
  }
}

TEST(CaseFolding, FoldsAsciiAndWindows1252Letters) {
  struct Pair { unsigned char lower, upper; };
  const Pair letters[] = {
      {'a', 'A'},   {'z', 'Z'},   {0xE0, 0xC0},  // à À
      {0xFE, 0xDE},                               // þ Þ
      {0x9A, 0x8A}, {0x9C, 0x8C}, {0x9E, 0x8E},   // š Š, œ Œ, ž Ž
      {0xFF, 0x9F},                               // ÿ Ÿ
  };
  for (const Pair& p : letters) {
    EXPECT_EQ(upperChar(static_cast<char>(p.lower)), static_cast<char>(p.upper)) << int(p.lower);
    EXPECT_EQ(upperChar(static_cast<char>(p.upper)), static_cast<char>(p.upper)) << int(p.upper);
  }
  // No letters, or letters without a capital in the code page.
  for (int c : {0x5B, 0x7B, 0x40, 0x60, 0x30, 0xF7, 0xD7, 0xDF, 0xB5, 0x80, 0x00})  // [ { @ ` 0 ÷ × ß µ €
    EXPECT_EQ(upperChar(static_cast<char>(c)), static_cast<char>(c)) << int(c);
  for (int c = 0; c < 256; ++c) {
    const char once = upperChar(static_cast<char>(c));
    EXPECT_EQ(upperChar(once), once) << c;
  }

  EXPECT_TRUE(iequals("Church Search", "CHURCH SEARCH"));
  EXPECT_TRUE(iequals("\xe9t\xe9", "\xc9T\xc9"));  // été / ÉTÉ
  EXPECT_FALSE(iequals("abc", "abcd"));
  EXPECT_TRUE(istartsWith("[whenbad=2]", "[WHENBAD="));
  EXPECT_EQ(ifind("abc[WhenBad=2]", "[whenbad="), 3u);
  EXPECT_EQ(ifind("a[x]b[X]", "[x]", 2), 5u);
  EXPECT_EQ(ifind("abc", "abcd"), std::string::npos);
  // Every place and first byte against a plain folded search: a first byte
  // with a case twin (letters, Windows-1252 letters, 0xFF and 0x9F) and
  // without one (brackets, digits).
  const std::string hay = "[x][ab]1ABab\xe9\xc9\xff\x9f[Ab]2b";
  for (const char* needle : {"[ab]", "ab", "AB]", "\xc9\x9f", "\xe9", "\xff[", "2", "b", "[X]",
                             "1a", "x"}) {
    const std::string folded = upper(hay), want = upper(needle);
    for (std::size_t from = 0; from <= hay.size() + 1; ++from)
      EXPECT_EQ(ifind(hay, needle, from), from > hay.size() ? std::string::npos : folded.find(want, from))
          << needle << " from " << from;
  }
  EXPECT_EQ(upper("Stra\xdf" "e \xe9"), "STRA\xdf" "E \xc9");
}

TEST(NumberText, WritesPlainDigitsAndShortDecimals) {
  EXPECT_EQ(numtext(0), "0");
  EXPECT_EQ(numtext(-42), "-42");
  EXPECT_EQ(numtext(INT64_MIN), "-9223372036854775808");
  struct Case { double in; const char* out; };
  const Case cases[] = {
      {3, "3"},      {3.5, "3.5"},    {-0.25, "-0.25"}, {-0.0, "0"},
      {0.1, "0.1"},  {1e20, "100000000000000000000"},   {2.5e-5, "0.000025"},
  };
  for (const Case& c : cases) EXPECT_EQ(decimaltext(c.in), c.out) << c.in;
}

// The browser's C++ library has no floating-point to_chars/from_chars, so
// the engine carries its own: it must agree with the host's library on
// every double, here a spread of magnitudes and awkward neighbours.
TEST(NumberText, OwnDecimalConversionsAgreeWithTheStandardLibrary) {
  std::mt19937_64 gen(12345);
  std::vector<double> values = {0.1 + 0.2, 1e23, 5e-324, 1.7976931348623157e308, 123456789.125,
                                0.3, 2.0 / 3, 9007199254740993.0, 1e-7, 4.35};
  for (int i = 0; i < 20000; ++i) {
    const double mantissa = std::uniform_real_distribution<double>(-1, 1)(gen);
    values.push_back(std::ldexp(mantissa, std::uniform_int_distribution<int>(-80, 80)(gen)));
  }
  char buf[400];
  for (double v : values) {
    const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed);
    const std::string expected(buf, r.ptr);
    ASSERT_EQ(shortestFixed(v), expected) << v;
    const auto read = readFixed(expected);
    ASSERT_TRUE(read.has_value()) << expected;
    ASSERT_EQ(*read, v) << expected;
  }
  double unchanged = 7;
  EXPECT_FALSE(parseDecimal("1" + std::string(400, '0'), unchanged));  // beyond any double
  EXPECT_FALSE(parseDecimal("0." + std::string(400, '0') + "1", unchanged));  // below any double
  EXPECT_EQ(unchanged, 7);
  EXPECT_TRUE(parseDecimal(" +2.50 ", unchanged));
  EXPECT_EQ(unchanged, 2.5);
}

TEST(CheckedArithmetic, GivesNothingOnOverflow) {
  struct Case { std::int64_t a, b; bool addOk, subOk; };
  const Case cases[] = {
      {1, 2, true, true},
      {INT64_MAX, 1, false, true},
      {INT64_MAX, -1, true, false},
      {INT64_MIN, -1, false, true},
      {INT64_MIN, 1, true, false},
      {INT64_MIN, INT64_MIN, false, true},
      {0, INT64_MIN, true, false},
      {-1, INT64_MIN, false, true},
      {1, INT64_MIN, true, false},
      {INT64_MAX, INT64_MAX, false, true},
  };
  for (const Case& c : cases) {
    const auto sum = addChecked(c.a, c.b);
    EXPECT_EQ(sum.has_value(), c.addOk) << c.a << " + " << c.b;
    if (c.addOk && sum) {
      EXPECT_EQ(*sum, c.a + c.b);
    }
    const auto difference = subChecked(c.a, c.b);
    EXPECT_EQ(difference.has_value(), c.subOk) << c.a << " - " << c.b;
    if (c.subOk && difference) {
      EXPECT_EQ(*difference, c.a - c.b);
    }
  }
}

TEST(Blanks, RoundingAndTrimming) {
  EXPECT_EQ(roundHalfEven(2.5), 2);
  EXPECT_EQ(roundHalfEven(3.5), 4);
  EXPECT_EQ(roundHalfEven(-2.5), -2);
  EXPECT_EQ(roundHalfEven(2.6), 3);
  EXPECT_EQ(trimBlanks("  a b \t"), "a b");
  EXPECT_EQ(trimBlanks("   "), "");
  EXPECT_EQ(trimSpaces("  a b \t "), "a b \t");
  EXPECT_EQ(trimSpaces("\ta"), "\ta");
  EXPECT_EQ(trimSpaces("   "), "");
  EXPECT_EQ(trimSpaces(""), "");
}

}  // namespace
}  // namespace vt::text

namespace vt {
namespace {

TEST(Utf8, ValidatesWithoutOverlongSurrogateOrOutOfRangeForms) {
  struct Case { const char* bytes; bool valid; const char* what; };
  const Case cases[] = {
      {"plain", true, "ASCII"},
      {"\xc3\xa9", true, "U+00E9"},
      {"\xe2\x82\xac", true, "U+20AC"},
      {"\xf0\x9f\x82\xa1", true, "U+1F0A1"},
      {"\xf4\x8f\xbf\xbf", true, "U+10FFFF"},
      {"\xed\x9f\xbf", true, "U+D7FF, last before the surrogates"},
      {"\xee\x80\x80", true, "U+E000, first after them"},
      {"\xc0\xaf", false, "overlong slash, two bytes"},
      {"\xc1\xbf", false, "overlong, two bytes"},
      {"\xe0\x80\xaf", false, "overlong slash, three bytes"},
      {"\xe0\x9f\xbf", false, "overlong U+07FF"},
      {"\xf0\x8f\xbf\xbf", false, "overlong U+FFFF"},
      {"\xed\xa0\x80", false, "surrogate U+D800"},
      {"\xed\xbf\xbf", false, "surrogate U+DFFF"},
      {"\xf4\x90\x80\x80", false, "U+110000"},
      {"\xf5\x80\x80\x80", false, "lead byte F5"},
      {"\xc3", false, "cut short at the end"},
      {"\xe2\x82", false, "cut short at the end"},
      {"\xc3(", false, "no continuation"},
      {"\x80", false, "lone continuation"},
      {"caf\xe9", false, "Windows-1252"},
  };
  for (const Case& c : cases) EXPECT_EQ(isValidUtf8(c.bytes), c.valid) << c.what;
}

TEST(Utf8, AsciiIsTextWithNoHighByteAnywhere) {
  // A high byte at each place of a word read at once and of the tail after it.
  for (std::size_t length : {0u, 1u, 7u, 8u, 9u, 16u, 21u}) {
    const std::string plain(length, 'a');
    EXPECT_TRUE(isAscii(plain)) << length;
    for (std::size_t at = 0; at < length; ++at)
      for (char high : {'\x80', '\xff'}) {
        std::string s = plain;
        s[at] = high;
        EXPECT_FALSE(isAscii(s)) << length << " bytes, high byte at " << at;
      }
  }
  EXPECT_TRUE(isAscii(std::string_view("\x7f\0\x01", 3)));
}

TEST(Utf8, ConvertsWindows1252AndKeepsValidText) {
  struct Case { const char* in; const char* out; };
  const Case cases[] = {
      {"caf\xc3\xa9", "caf\xc3\xa9"},          // already UTF-8: as it is
      {"caf\xe9", "caf\xc3\xa9"},              // é
      {"\x80 5", "\xe2\x82\xac 5"},            // €
      {"\x93quoted\x94", "\xe2\x80\x9cquoted\xe2\x80\x9d"},
      {"\x81", "\xc2\x81"},                    // unassigned: the C1 control
      {"\xff", "\xc3\xbf"},                    // ÿ
      {"\xc3\xa9\xe9", "\xc3\x83\xc2\xa9\xc3\xa9"},  // mixed: all of it 1252
  };
  for (const Case& c : cases) EXPECT_EQ(toUtf8(c.in), c.out) << c.in;
}

// Both separators count; ".." is only the whole part, and a climb is one at
// any point, even when the name comes back down into the folder.
TEST(RelativeName, WhereANameLeadsAndWhatItFoldsTo) {
  using names::Reach;
  struct Case { const char* name; Reach reach; bool climbs; const char* folded; };
  const Case cases[] = {
      {"sounds/door.wav", Reach::Inside, false, "sounds/door.wav"},
      {"sounds\\door.wav", Reach::Inside, false, "sounds/door.wav"},
      {"sounds//./door.wav", Reach::Inside, false, "sounds/door.wav"},
      {"sounds/../door.wav", Reach::Inside, true, "door.wav"},
      {"a\\b\\..\\..\\door.wav", Reach::Inside, true, "door.wav"},
      {"..door.wav", Reach::Inside, false, "..door.wav"},
      {"... /x.wav", Reach::Inside, false, "... /x.wav"},
      {" ../x.wav", Reach::Inside, false, " ../x.wav"},
      {"sounds/a:b.wav", Reach::Inside, false, "sounds/a:b.wav"},
      {"", Reach::Inside, false, ""},
      {"/etc/passwd", Reach::FromRoot, false, "etc/passwd"},
      {"\\\\server\\share\\x.wav", Reach::FromRoot, false, "server/share/x.wav"},
      {"/../x.wav", Reach::Above, true, "x.wav"},
      {"../x.wav", Reach::Above, true, "x.wav"},
      {"..", Reach::Above, true, ""},
      {"..\\x.wav", Reach::Above, true, "x.wav"},
      {"sounds/../../x.wav", Reach::Above, true, "x.wav"},
      {"sounds\\..\\..\\game\\x.wav", Reach::Above, true, "game/x.wav"},
      {"C:\\Windows\\ding.wav", Reach::Drive, false, "C:/Windows/ding.wav"},
      {"c:ding.wav", Reach::Drive, false, "c:ding.wav"},
      {"1:x.wav", Reach::Inside, false, "1:x.wav"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(names::reachOf(c.name), c.reach) << c.name;
    EXPECT_EQ(names::climbs(c.name), c.climbs) << c.name;
    EXPECT_EQ(names::folded(c.name), c.folded) << c.name;
  }
}

// The standard's vectors, every padding, and bytes above 127 and zero bytes,
// which a page's file carries as they are.
TEST(Base64, EncodesWithPadding) {
  const struct {
    std::string bytes, encoded;
  } cases[] = {
      {"", ""},
      {"f", "Zg=="},
      {"fo", "Zm8="},
      {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="},
      {"fooba", "Zm9vYmE="},
      {"foobar", "Zm9vYmFy"},
      {std::string("\0\0\0", 3), "AAAA"},
      {"\xff\xfe\xfd", "//79"},
      {"\xfb\xef", "++8="},
      {std::string("RIFF\x24\x00", 6), "UklGRiQA"},
  };
  for (const auto& c : cases) EXPECT_EQ(base64(c.bytes), c.encoded) << c.encoded;
}

}  // namespace
}  // namespace vt

namespace vt::lines {
namespace {

TEST(TextLines, EndAtCrLfLoneCrOrLoneLf) {
  const struct {
    std::string bytes;
    std::vector<std::string> lines;
  } cases[] = {
      {"", {}},
      {"one", {"one"}},
      {"a\r\nb\rc\nd", {"a", "b", "c", "d"}},
      {"a\r\n", {"a"}},              // the end of the last line makes no empty line
      {"\n\r\r\n", {"", "", ""}},     // empty lines stay
      {"a\n\rb", {"a", "", "b"}},     // LF CR is two ends
      {"a\r\r\nb", {"a", "", "b"}},
      {std::string("a\0b\r", 4), {std::string("a\0b", 3)}},
  };
  for (const auto& c : cases) {
    const LineRange range(c.bytes);
    EXPECT_EQ(std::vector<std::string>(range.begin(), range.end()), c.lines) << c.bytes;
  }
}

// The lines are views into the bytes, and a walk can stop and start again.
TEST(TextLines, ViewTheBytesTheyCameFrom) {
  const Lines kept(std::string("first\r\nsecond"));
  auto it = kept.begin();
  EXPECT_EQ((*it).data(), kept.bytes().data());
  const auto second = ++it;
  EXPECT_EQ(*second, "second");
  EXPECT_EQ((*second).data(), kept.bytes().data() + 7);
  EXPECT_EQ(++it, kept.end());
  EXPECT_EQ(*kept.begin(), "first");
  EXPECT_EQ(std::distance(kept.begin(), kept.end()), 2);
}

}  // namespace
}  // namespace vt::lines
