/*
 * Pins down two kinds of text helper through small inputs: parseNumber, which returns whether the
 * text is a number and hands the value back by reference, and iequals and ifind, which ignore case
 * in Windows-1252 bytes as well as in ASCII.
 */
#include <gtest/gtest.h>

#include "base/text.h"

namespace vt::text {
namespace {

TEST(ParseNumber, ReadsDecimalTextAndRoundsDown) {
  struct Case { const char* in; bool ok; std::int64_t value; };
  // Fractions round toward minus infinity, not toward zero: -2.5 gives -3 and -.5 gives -1, while
  // 1.9 gives 1. INT64_MIN itself parses, but with .5 after it rounding down would leave the
  // range, so that text fails.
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
    std::int64_t v = 0;
    EXPECT_EQ(parseNumber(c.in, v), c.ok) << c.in;
    // What v holds after a failure is left open.
    if (c.ok) {
      EXPECT_EQ(v, c.value) << c.in;
    }
  }
}

TEST(CaseFolding, FoldsAsciiAndWindows1252Letters) {
  EXPECT_TRUE(iequals("Church Search", "CHURCH SEARCH"));
  EXPECT_TRUE(iequals("\xe9t\xe9", "\xc9T\xc9"));  // été / ÉTÉ in Windows-1252
  EXPECT_TRUE(iequals("\x9a", "\x8a"));            // š / Š
  EXPECT_FALSE(iequals("\xf7", "\xd7"));           // ÷ is no letter
  EXPECT_EQ(ifind("abc[WhenBad=2]", "[whenbad="), 3u);
  EXPECT_EQ(ifind("abc", "abcd"), std::string::npos);
}

}  // namespace
}  // namespace vt::text
