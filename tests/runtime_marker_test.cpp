// The marker of a game section must never stand in a built binary: the
// loader would take the bytes after it for game lines.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "gamefile/gamelines.h"

namespace vt::test {
namespace {

// Built at run time so that this test's own binary does not hold it either.
std::string markerBytes() {
  static const volatile char middle[] = {'C', 'O', 'D', 'E'};
  std::string needle = "*";
  for (char c : middle) needle += c;
  return needle + "*";
}

TEST(RuntimeMarker, TheLoaderUsesTheSixMarkerBytes) {
  EXPECT_EQ(gamefile::codeMarker(), markerBytes());
}

// The desktop runtime has a check of its own among the desktop tests.
TEST(RuntimeMarker, TheAuthorToolDoesNotHoldTheMarker) {
  std::ifstream in(VT_AUTHOR_TOOL, std::ios::binary);
  ASSERT_TRUE(in);
  std::ostringstream all;
  all << in.rdbuf();
  const std::string bytes = all.str();
  EXPECT_GT(bytes.size(), 10000u);
  EXPECT_EQ(bytes.find(markerBytes()), std::string::npos);
}

}  // namespace
}  // namespace vt::test
