// A game folder made on Windows: literal paths with backslashes, names of
// another letter case.
#include <gtest/gtest.h>

#include "fixture.h"
#include "platform/posix/paths.h"

namespace vt::test {
namespace {

using platform::posix::resolvePath;

// The path is matched below the root without regard to letter case, after backslashes and doubled
// separators are brought to single slashes.
TEST(ResolvePath, FindsTheMeantFileWhateverTheCaseAndSeparators) {
  GameFolder folder;
  folder.write("Sounds/Menu/Arrows.WAV", "x");
  folder.write("cards.txt", "x");
  const std::string root = folder.dir();
  struct Case { std::string in, out, what; };
  // When nothing matches, the requested spelling is kept throughout: "\sounds\missing.wav" gives
  // "/sounds/missing.wav", although the folder on disk is "Sounds". A path outside the root only
  // has its separators mended.
  const Case cases[] = {
      {root + "/cards.txt", root + "/cards.txt", "exact"},
      {root + "/CARDS.TXT", root + "/cards.txt", "folded"},
      {root + "\\sounds\\menu\\arrows.wav", root + "/Sounds/Menu/Arrows.WAV", "backslashes and case"},
      {root + "//Sounds\\\\menu/arrows.wav", root + "/Sounds/Menu/Arrows.WAV", "doubled separators"},
      {root + "\\sounds\\missing.wav", root + "/sounds/missing.wav", "missing: separators mended"},
      {root + "\\nothere\\arrows.wav", root + "/nothere/arrows.wav", "missing folder"},
      {"/elsewhere\\x.wav", "/elsewhere/x.wav", "outside the root: not searched"},
  };
  for (const Case& c : cases) EXPECT_EQ(resolvePath(c.in, root), c.out) << c.what;
}

}  // namespace
}  // namespace vt::test
