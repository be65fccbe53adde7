// The random tester plays the games the runtime would deal: for every game
// in the tests, the same seed gives the same starting deck and first card,
// whether the tester's game is its first (a start-up of its own) or a later
// one (a new game from what start-up loaded).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "author/run_table.h"
#include "fixture.h"

namespace vt::test {
namespace {

namespace fs = std::filesystem;

// Every game folder of the tests, relative to the source tree.
std::vector<std::string> gamesInTheTests() {
  const fs::path root(VT_SOURCE_DIR);
  std::vector<std::string> games = {"assets/sample", "bench/story300"};
  for (const char* tree : {"tests/fixtures", "tests/transcripts"})
    for (const auto& e : fs::recursive_directory_iterator(root / tree))
      if (e.path().filename() == "cards.txt")
        games.push_back(fs::relative(e.path().parent_path(), root).string());
  std::sort(games.begin() + 2, games.end());
  return games;
}

class StartingDeck : public ::testing::TestWithParam<std::string> {};

TEST_P(StartingDeck, TheRandomTesterDealsAsTheRuntime) {
  GameFolder folder;
  fs::copy(fs::path(VT_SOURCE_DIR) / GetParam(), folder.dir(), fs::copy_options::recursive);
  folder.addMenuSounds();
  const auto source = author::locateGame(folder.dir());
  ASSERT_TRUE(source) << source.error();

  author::RunTable tester(*source, false);
  for (std::uint64_t seed : {5, 1, 977, 31337}) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    Harness runtime(folder, seeded(seed));
    const bool ended = runtime.load();
    const Status started = tester.start(seed);
    ASSERT_EQ(started.ok, !ended) << started.error;
    if (ended) continue;
    const Form1& r = runtime.form();
    const Form1& t = tester.form();
    EXPECT_EQ(t.play.List1.cards(), r.play.List1.cards());
    EXPECT_EQ(t.play.currentcard, r.play.currentcard);
    EXPECT_EQ(t.game.cardcount, r.game.cardcount);
  }
}

INSTANTIATE_TEST_SUITE_P(Games, StartingDeck, ::testing::ValuesIn(gamesInTheTests()),
                         [](const auto& info) {
                           std::string name = info.param;
                           std::replace_if(
                               name.begin(), name.end(), [](char c) { return !std::isalnum(c); },
                               '_');
                           return name;
                         });

}  // namespace
}  // namespace vt::test
