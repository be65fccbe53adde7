#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "author/command_line.h"
#include "author/randomtest.h"
#include "fixture.h"

namespace vt::author {
namespace {

using test::GameFolder;

// Three roads drawn in random order (the crossroads, shuffled in first,
// stays at the bottom): North has a door that never opens (refused, and the
// vault behind it is never drawn), South a tag the engine fails on, West
// the end.
const std::vector<std::string> kCrossroads = {
    "Var=$b",
    "Card=Crossroads",
    "Text=The crossroads.",
    "Option1=Walk on",
    "Action1=[Start][Clear][Add=Crossroads][Add=North][Add=South][Add=West]",
    "Card=North",
    "Text=North.",
    "Option1=Back",
    "Action1=[Clear][Add=Crossroads]",
    "Option2=Open the vault",
    "Action2=[OnlyIf$b>0][Add=Vault]",
    "Card=South",
    "Text=South.",
    "Option1=Back",
    "Action1=[Clear][Add=Crossroads]",
    "Option2=Count the stars",
    "Action2=[Bad+x]",
    "Card=West",
    "Text=West.",
    "Option1=Home",
    "Action1=[End]",
    "Card=Vault",
    "Text=Gold.",
    "Option1=Take",
    "Action1=[End]"};

// Right leads into a pit: waiting leaves the deck empty, climbing is refused.
const std::vector<std::string> kPit = {"Var=$b",
                                       "Card=Fork",
                                       "Text=A fork.",
                                       "Option1=Left",
                                       "Action1=[Start][Add=Meadow]",
                                       "Option2=Right",
                                       "Action2=[Add=Pit]",
                                       "Card=Meadow",
                                       "Text=A meadow.",
                                       "Option1=Rest",
                                       "Action1=[End]",
                                       "Card=Pit",
                                       "Text=A pit.",
                                       "Option1=Wait",
                                       "Action1=",
                                       "Option2=Climb",
                                       "Action2=[OnlyIf$b>5][Add=Meadow]"};

struct TestGame {
  GameFolder folder;
  GameSource source;
  explicit TestGame(const std::vector<std::string>& cards) {
    folder.cards(cards);
    folder.addMenuSounds();
    const auto located = locateGame(folder.dir());
    EXPECT_TRUE(located) << located.error();
    if (located) source = *located;
  }
  RandomTestReport test(int runs, int limit, std::uint64_t seed) const {
    RandomTestOptions o;
    o.runs = runs;
    o.limit = limit;
    o.seed = seed;
    return runRandomTest(source, o);
  }
};

std::vector<std::string> saidInReplay(const TestGame& run, const Replay& replay,
                                      const std::string& keys) {
  std::ostringstream out, err;
  EXPECT_EQ(runAuthorTool(
                {"play", "--seed", std::to_string(replay.seed), "--keys", keys, run.folder.dir()},
                out, err),
            0)
      << err.str();
  std::vector<std::string> said;
  std::istringstream lines(out.str());
  for (std::string line; std::getline(lines, line);)
    if (line.rfind("say\t", 0) == 0) said.push_back(line.substr(4));
  return said;
}

TEST(AuthorRandomtest, ReportsEndingsNeverDrawnCardsAndOptionsNeverTaken) {
  const TestGame run(kCrossroads);
  const RandomTestReport r = run.test(200, 100, 7);
  EXPECT_TRUE(r.notStarted.empty());
  EXPECT_EQ(r.games, 200);
  EXPECT_EQ(r.reachedEnd, 200) << "West is always reached in 100 options";
  EXPECT_GE(r.medianTurns, 2);
  EXPECT_EQ(r.neverDrawn, std::vector<int>{5}) << "the vault";
  ASSERT_EQ(r.neverAccepted.size(), 2u);
  EXPECT_EQ(r.neverAccepted[0].card, 2);
  EXPECT_EQ(r.neverAccepted[0].option, 2);
  EXPECT_GT(r.neverAccepted[0].tally.refused, 0);
  EXPECT_EQ(r.neverAccepted[0].tally.failed, 0);
  EXPECT_EQ(r.neverAccepted[1].card, 3);
  EXPECT_GT(r.neverAccepted[1].tally.failed, 0);
  ASSERT_TRUE(r.failing);
  EXPECT_EQ(r.failing->card, 3);
  EXPECT_EQ(r.failing->option, 2);
  EXPECT_NE(r.failing->why.find("Bad+x"), std::string::npos) << r.failing->why;
  EXPECT_FALSE(r.stuckGame);
}

TEST(AuthorRandomtest, TheFailingGameReplaysToItsFailure) {
  const TestGame run(kCrossroads);
  for (std::uint64_t seed : {1, 2, 3}) {
    const RandomTestReport r = run.test(50, 100, seed);
    ASSERT_TRUE(r.failing);
    std::ostringstream out;
    printReport(run.source, {50, 100, seed}, r, run.folder.dir(), out);
    const std::string keys = run.folder.path("randomtest-failing.keys");
    ASSERT_TRUE(run.folder.has("randomtest-failing.keys")) << out.str();
    EXPECT_NE(out.str().find("--seed " + std::to_string(r.failing->seed) + " --keys " + keys),
              std::string::npos)
        << out.str();
    const std::vector<std::string> said = saidInReplay(run, *r.failing, keys);
    ASSERT_GE(said.size(), 2u);
    EXPECT_EQ(said.back(), "Not possible") << "seed " << seed;
    EXPECT_EQ(said[said.size() - 2], "Count the stars")
        << "seed " << seed << ": South's second option";
  }
}

TEST(AuthorRandomtest, AStuckGameIsReportedAndReplays) {
  const TestGame run(kPit);
  const RandomTestReport r = run.test(40, 60, 5);
  EXPECT_GT(r.stuck, 0);
  EXPECT_EQ(r.stuck + r.reachedEnd, 40);
  ASSERT_TRUE(r.stuckGame);
  EXPECT_EQ(r.stuckGame->card, 3);
  EXPECT_FALSE(r.failing);
  std::ostringstream out;
  printReport(run.source, {40, 60, 5}, r, run.folder.dir(), out);
  const std::vector<std::string> said =
      saidInReplay(run, *r.stuckGame, run.folder.path("randomtest-stuck.keys"));
  ASSERT_GE(said.size(), 2u);
  const bool waited = said.back() == "A pit.";
  const bool climbed = said.back() == "Not possible" && said[said.size() - 2] == "Climb";
  EXPECT_TRUE(waited || climbed) << "the replay ends in the pit: " << said.back();
  EXPECT_GE(std::count(said.begin(), said.end(), "Not possible"), 1)
      << "both options tried in the pit";
}

TEST(AuthorRandomtest, TurnsAreAcceptedOptionsWithinTheLimit) {
  const struct {
    std::string what;
    std::vector<std::string> cards;
    int limit, reachedEnd;
    double median;
    std::int64_t turns;
  } cases[] = {
      {"a chain of three, END counted",
       {"Card=A", "Text=a", "Option1=On", "Action1=[Start][Add=B]", "Card=B", "Text=b",
        "Option1=On", "Action1=[Add=C]", "Card=C", "Text=c", "Option1=Stop", "Action1=[End]"},
       500,
       10,
       3,
       30},
      {"a loop that never ends",
       {"Card=Loop", "Text=round", "Option1=Again", "Action1=[Start][Add=Loop]"},
       7,
       0,
       0,
       70},
      {"refusals are no turns",
       {"Card=Wall", "Text=a wall", "Option1=Climb", "Action1=[Start][IfBad>0]"},
       9,
       0,
       0,
       0},
  };
  for (const auto& c : cases) {
    const TestGame run(c.cards);
    const RandomTestReport r = run.test(10, c.limit, 3);
    EXPECT_EQ(r.reachedEnd, c.reachedEnd) << c.what;
    EXPECT_EQ(r.medianTurns, c.median) << c.what;
    EXPECT_EQ(r.turns, c.turns) << c.what;
  }
}

TEST(AuthorRandomtest, TheSameSeedGivesTheSameReport) {
  const TestGame run(kCrossroads);
  auto report = [&](std::uint64_t seed) {
    std::ostringstream out;
    printReport(run.source, {100, 50, seed}, run.test(100, 50, seed), run.folder.dir(), out);
    return out.str();
  };
  const std::string first = report(11);
  EXPECT_EQ(report(11), first);
  EXPECT_NE(report(12), first) << "another seed plays other games";
}

// Games after the first start from a copy of what start-up loaded; they
// must play exactly as games with a start-up of their own.
TEST(AuthorRandomtest, CopiedStartsPlayAsFreshStartUps) {
  const std::vector<std::string> triggers = {"Var=$b",
                                             "Good=2",
                                             "Card=Well",
                                             "Text=b is $b.",
                                             "Option1=Drop a coin",
                                             "Action1=[Start][$b+1][Add=Well]",
                                             "Option2=Drink",
                                             "Action2=[Good-1][NextCard=Wish][Add=Well]",
                                             "Card=Wish",
                                             "Type=Wish",
                                             "Text=A wish.",
                                             "Option1=Wish",
                                             "Action1=[When$b=2][WhenGood<1][Add=Well]",
                                             "Card=Echo",
                                             "Text=An echo.",
                                             "Option1=Listen",
                                             "Action1=[When$b>3][Start][RemoveAll=Echo][Add=Well]",
                                             "Card=Deep",
                                             "Text=The deep.",
                                             "Option1=Fall",
                                             "Action1=[When$b=6][End]"};
  for (const auto& cards : {triggers, kCrossroads, kPit}) {
    const TestGame run(cards);
    RandomTestOptions copied{60, 40, 21}, fresh{60, 40, 21, true};
    std::ostringstream a, b;
    printReport(run.source, copied, runRandomTest(run.source, copied), run.folder.dir(), a);
    printReport(run.source, copied, runRandomTest(run.source, fresh), run.folder.dir(), b);
    EXPECT_EQ(a.str(), b.str());
  }
}

TEST(AuthorRandomtest, CommandExitStatus) {
  const TestGame crossroads(kCrossroads), pit(kPit);
  const TestGame noStart({"Card=Gate", "Text=A gate.", "Option1=Go", "Action1=[End]"});
  const std::string keysDir = crossroads.folder.dir();
  const struct {
    std::vector<std::string> args;
    int status;
    std::string says;
  } cases[] = {
      {{crossroads.folder.dir(), "--runs", "20", "--seed", "4", "--keys-dir", keysDir},
       1,
       "first failing action"},
      {{pit.folder.dir(), "--runs", "20", "--turns", "30", "--seed", "4", "--keys-dir", keysDir},
       0,
       "first stuck game"},
      {{noStart.folder.dir(), "--runs", "3", "--keys-dir", keysDir},
       1,
       "no game could start: No starting card found."},
      {{crossroads.folder.path("nothing")}, 2, ""},
  };
  for (const auto& c : cases) {
    std::ostringstream out, err;
    std::vector<std::string> args = {"randomtest"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    EXPECT_EQ(runAuthorTool(args, out, err), c.status) << out.str() << err.str();
    EXPECT_NE(out.str().find(c.says), std::string::npos) << out.str();
  }
}

TEST(AuthorRandomtest, TheGameFolderIsLeftAsItWas) {
  GameFolder folder;  // no menu sounds: the engine would log each missing one
  folder.cards(kPit);
  const auto source = locateGame(folder.dir());
  ASSERT_TRUE(source) << source.error();
  runRandomTest(*source, {20, 20, 1});
  EXPECT_FALSE(folder.has("debuglog.txt"));
}

}  // namespace
}  // namespace vt::author
