// Our sample game, played from its first card to its end with a kept key
// script.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "fixture.h"

namespace vt::test {
namespace {

namespace fs = std::filesystem;

bool has(const std::vector<std::string>& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

TEST(SampleGame, PlaysFromDuskToTheEnd) {
  GameFolder folder;
  folder.addMenuSounds();
  fs::copy(fs::path(VT_SOURCE_DIR) / "assets/sample", folder.dir(),
           fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  Harness h(folder, seeded(2));
  ASSERT_FALSE(h.load());
  EXPECT_TRUE(h.play(readFile((fs::path(VT_SOURCE_DIR) / "tests/sample/playthrough.keys").string())));

  const auto lines = h.transcript();
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back(), "box\tVantorel\tGame over");
  EXPECT_TRUE(has(lines, "box\tVantorel\t15 total cards loaded from cards.txt"));
  // The music opens, then the game's VOLUME=80 takes it down.
  EXPECT_TRUE(has(lines, "music\topen\t0\t/theme.mp3\t100"));
  EXPECT_TRUE(has(lines, "music\tvolume\t0\t-1000"));
  EXPECT_TRUE(has(lines, "sound\t/sounds/door.wav"));
  EXPECT_TRUE(has(lines, "sound\t/sounds/bell.wav"));

  const auto said = h.said();
  EXPECT_TRUE(has(said, "You have 2 casks of oil, and it is hour 1 of the night."));
  EXPECT_TRUE(has(said, "Not possible"));
  EXPECT_EQ(said.back().rfind("Drink it", 0), 0u) << said.back();
  EXPECT_TRUE(std::any_of(said.begin(), said.end(),
                          [](const std::string& s) { return s.rfind("An original short story", 0) == 0; }));
  EXPECT_TRUE(std::any_of(said.begin(), said.end(),
                          [](const std::string& s) { return s.rfind("The harbour master shakes", 0) == 0; }));
  // Every file the game names was found.
  EXPECT_FALSE(folder.has("debuglog.txt")) << folder.read("debuglog.txt");
}

}  // namespace
}  // namespace vt::test
