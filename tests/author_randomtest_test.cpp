/*
 * Plays small card games at random through runRandomTest and checks the report it returns, the
 * text and key files printReport makes of it, and the tool's randomtest command. A TestGame writes
 * the cards to a folder and locates the game; its test method then plays a number of games under a
 * limit and a seed. A replay needs printReport to run first, since that writes the keys which
 * saidInReplay feeds to the play command. Equal seeds must give equal games, so whole reports can
 * be compared as text between repeated runs, kinds of start-up and numbers of jobs.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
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
  // An ASSERT cannot stand in a constructor, so a game that is not found is recorded as a failure
  // and source keeps its default value. The menu sounds are added because the engine would log
  // each one it misses.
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

// Replays one game and returns the texts it speaks, in order. The seed is that of the single game
// in the Replay, not of the batch, so the cards are drawn as they were when the keys were
// recorded.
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
  // The shortest game is two turns: Walk on, then Home if West is drawn first.
  EXPECT_GE(r.medianTurns, 2);
  // Cards are numbered from 1 in file order: Crossroads 1, North 2, South 3, West 4, Vault 5.
  EXPECT_EQ(r.neverDrawn, std::vector<int>{5}) << "the vault";
  // No action changes $b, so North's vault option is refused each time it is tried, and South's
  // Bad+x fails each time. The Vault's own option is not listed, as its card was never drawn. The
  // size is asserted because the lines below index the list.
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

TEST(AuthorRandomtest, AReplayFileIsNeverWrittenThroughALink) {
  const TestGame run(kCrossroads);
  GameFolder outside;
  outside.write("victim", "kept\n");
  std::filesystem::create_symlink(outside.path("victim"), run.folder.path("randomtest-failing.keys"));
  const RandomTestReport r = run.test(50, 100, 1);
  ASSERT_TRUE(r.failing);
  std::ostringstream out;
  // printReport gets the options apart from the report, so they must repeat the numbers given to
  // run.test.
  printReport(run.source, {50, 100, 1}, r, run.folder.dir(), out);
  EXPECT_EQ(outside.read("victim"), "kept\n");
  EXPECT_NE(out.str().find("(cannot write " + run.folder.path("randomtest-failing.keys")),
            std::string::npos)
      << out.str();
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
    // The printed seed must be the failing game's own, since the batch seed need not belong to
    // that game.
    EXPECT_NE(out.str().find("--seed " + std::to_string(r.failing->seed) + " --keys " + keys),
              std::string::npos)
        << out.str();
    const std::vector<std::string> said = saidInReplay(run, *r.failing, keys);
    ASSERT_GE(said.size(), 2u);
    // The keys must stop at the failing action, so the last two texts are the option chosen and
    // the engine's answer.
    EXPECT_EQ(said.back(), "Not possible") << "seed " << seed;
    EXPECT_EQ(said[said.size() - 2], "Count the stars")
        << "seed " << seed << ": South's second option";
  }
}

TEST(AuthorRandomtest, AStuckGameIsReportedAndReplays) {
  const TestGame run(kPit);
  const RandomTestReport r = run.test(40, 60, 5);
  EXPECT_GT(r.stuck, 0);
  // Each game goes one of two ways: Left leads to the Meadow and ends, Right leads to the Pit and
  // sticks, since no card changes $b and Climb stays refused. None may run into the limit of 60.
  EXPECT_EQ(r.stuck + r.reachedEnd, 40);
  ASSERT_TRUE(r.stuckGame);
  EXPECT_EQ(r.stuckGame->card, 3);
  EXPECT_FALSE(r.failing);
  std::ostringstream out;
  printReport(run.source, {40, 60, 5}, r, run.folder.dir(), out);
  const std::vector<std::string> said =
      saidInReplay(run, *r.stuckGame, run.folder.path("randomtest-stuck.keys"));
  ASSERT_GE(said.size(), 2u);
  // Either of the pit's options can be the last one tried. After Wait the card is read out again;
  // after Climb the answer is the refusal.
  const bool waited = said.back() == "A pit.";
  const bool climbed = said.back() == "Not possible" && said[said.size() - 2] == "Climb";
  EXPECT_TRUE(waited || climbed) << "the replay ends in the pit: " << said.back();
  EXPECT_GE(std::count(said.begin(), said.end(), "Not possible"), 1)
      << "both options tried in the pit";
}

TEST(AuthorRandomtest, TurnsAreAcceptedOptionsWithinTheLimit) {
  // The turns field adds up all ten games: the chain takes 3 each, 30 in all, and the loop stops
  // at its limit of 7 each, 70 in all. The loop and the wall reach no end, so their median is 0.
  // Climb is refused every time because nothing raises Bad, so it adds no turn.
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
  // Coins raise $b, drinks lower Good from 2, and the When conditions depend on both. A value or a
  // deck left over from the game before would change what is drawn, and with it the report.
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
    // The fourth field, true in fresh, gives every game a start-up of its own.
    RandomTestOptions copied{60, 40, 21}, fresh{60, 40, 21, true};
    std::ostringstream a, b;
    printReport(run.source, copied, runRandomTest(run.source, copied), run.folder.dir(), a);
    // Both prints get the copied options, so only the results can make the texts differ.
    printReport(run.source, copied, runRandomTest(run.source, fresh), run.folder.dir(), b);
    EXPECT_EQ(a.str(), b.str());
  }
}

// Games are played in blocks that free jobs take, joined in game order: the first
// failing and stuck games, the tallies and the replay files are those of
// one job, also with a job for every game and with more jobs than games.
TEST(AuthorRandomtest, AnyNumberOfJobsGivesTheSameReport) {
  // No action holds [Start], so no game can begin; that report too must not depend on the number
  // of jobs.
  const std::vector<std::string> noStart = {"Card=Gate", "Text=A gate.", "Option1=Go",
                                            "Action1=[End]"};
  for (const auto* cards : {&kCrossroads, &kPit, &noStart}) {
    const TestGame run(*cards);
    for (const bool fresh : {false, true}) {
      auto report = [&](int jobs) {
        RandomTestOptions o{37, 30, 5, fresh};
        o.jobs = jobs;
        std::ostringstream out;
        printReport(run.source, o, runRandomTest(run.source, o), run.folder.dir(), out);
        // Appending the key files makes the text comparison cover them as well.
        for (const char* file : {"randomtest-failing.keys", "randomtest-stuck.keys"})
          if (run.folder.has(file)) out << file << ":\n" << run.folder.read(file);
        // Removed after each report, so a job count that failed to write a file cannot pass with
        // the one left by an earlier call. Removing a file that is not there is no error.
        std::filesystem::remove(run.folder.path("randomtest-failing.keys"));
        std::filesystem::remove(run.folder.path("randomtest-stuck.keys"));
        return out.str();
      };
      const std::string one = report(1);
      for (const int jobs : {2, 3, 8, 37, 64, 0})
        EXPECT_EQ(report(jobs), one) << jobs << " jobs, fresh start-ups: " << fresh;
    }
  }
  // The command line's --jobs, the default (every core) included.
  const TestGame run(kCrossroads);
  auto command = [&](std::vector<std::string> jobs) {
    std::vector<std::string> args = {"randomtest", run.folder.dir(), "--runs", "40", "--seed",
                                     "8", "--keys-dir", run.folder.dir()};
    args.insert(args.end(), jobs.begin(), jobs.end());
    std::ostringstream out, err;
    EXPECT_EQ(runAuthorTool(args, out, err), 1) << err.str();
    return out.str();
  };
  const std::string one = command({"--jobs", "1"});
  EXPECT_EQ(command({"--jobs", "4"}), one);
  EXPECT_EQ(command({}), one);
}

TEST(AuthorRandomtest, CommandExitStatus) {
  const TestGame crossroads(kCrossroads), pit(kPit);
  const TestGame noStart({"Card=Gate", "Text=A gate.", "Option1=Go", "Action1=[End]"});
  const std::string keysDir = crossroads.folder.dir();
  // A failing action or a game that cannot start gives 1, and a path with no game gives 2. A stuck
  // game alone is reported but leaves the status at 0.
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
  // Without the menu sounds the engine has something to log, so the absence of debuglog.txt shows
  // that random play keeps that log out of the game folder.
  runRandomTest(*source, {20, 20, 1});
  EXPECT_FALSE(folder.has("debuglog.txt"));
}

// Left ends at once, Right one card later.
TEST(AuthorRandomtest, EachEndingIsCountedWithItsMedianTurns) {
  // Fork is card 1 and Far card 2. Left ends on the first turn; Right and then Stop take two,
  // which gives the medians 1 and 2.
  const TestGame run({"Card=Fork", "Text=A fork.", "Option1=Left", "Action1=[Start][End]",
                      "Option2=Right", "Action2=[Add=Far]", "Card=Far", "Text=Far.",
                      "Option1=Stop", "Action1=[Bad+1][End]"});
  const RandomTestReport r = run.test(50, 100, 9);
  ASSERT_EQ(r.endings.size(), 2u);
  int games = 0;
  for (const Ending& e : r.endings) {
    games += e.games;
    EXPECT_EQ(e.option, 1);
    EXPECT_EQ(e.medianTurns, e.card == 1 ? 1 : 2) << e.card;
  }
  // Both ways end well within 100 options, so the two counts must add up to all 50 games.
  EXPECT_EQ(games, 50);
  EXPECT_GE(r.endings[0].games, r.endings[1].games);

  std::ostringstream out;
  printReport(run.source, {50, 100, 9}, r, run.folder.dir(), out);
  for (const Ending& e : r.endings) {
    const std::string line = e.card == 1 ? "  line 1: card \"Fork\", option 1 \"Left\": "
                                         : "  line 7: card \"Far\", option 1 \"Stop\": ";
    EXPECT_NE(out.str().find(line + std::to_string(e.games) + " games, median " +
                             (e.card == 1 ? "1" : "2") + " turns\n"),
              std::string::npos)
        << out.str();
  }
}

// The tool found on the search path is named as typed; a name the search
// path gives to another program, or to none, becomes the tool's own path.
TEST(AuthorRandomtest, ReplayCommandsNameTheToolAsItRuns) {
  GameFolder bin;
  std::filesystem::create_directories(bin.path("mine"));
  std::filesystem::create_directories(bin.path("other"));
  std::filesystem::create_symlink(VT_AUTHOR_TOOL, bin.path("mine/va"));
  bin.write("other/va", "#!/bin/sh\n");
  // Being executable makes this a program a PATH search stops at, so in the fourth case it hides
  // the mine/va that comes later.
  std::filesystem::permissions(bin.path("other/va"), std::filesystem::perms::owner_all);
  const std::string self = VT_AUTHOR_TOOL;
  const char* saved = std::getenv("PATH");
  // A copy is needed, because setenv may invalidate the pointer getenv gave.
  const std::string savedPath = saved ? saved : "";
  // A name with a slash is not looked up and stays as typed, even with an empty PATH. A bare va
  // stays only if the first match is the tool itself, as with mine; behind other, or with no
  // match, the full path is used.
  const struct {
    std::string argv0, path, command;
  } cases[] = {
      {"build/dist/vantorel-author", "", "build/dist/vantorel-author"},
      {"/opt/va", "", "/opt/va"},
      {"va", bin.path("mine"), "va"},
      {"va", bin.path("other") + ":" + bin.path("mine"), self},
      {"va", bin.path("nowhere"), self},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.argv0 + " with PATH " + c.path);
    ::setenv("PATH", c.path.c_str(), 1);
    EXPECT_EQ(toolCommand(c.argv0, self), c.command);
  }
  ::setenv("PATH", savedPath.c_str(), 1);
}

// The printed replay line, pasted into a shell in the same folder, runs.
TEST(AuthorRandomtest, ThePrintedReplayRunsAsPasted) {
  const TestGame pit(kPit);
  GameFolder work;
  // The spaces in this name and in "my game" make the printed command depend on quoting.
  std::filesystem::create_directories(work.path("tools dir"));
  std::filesystem::create_symlink(VT_AUTHOR_TOOL, work.path("tools dir/va"));
  std::filesystem::create_symlink(pit.folder.dir(), work.path("my game"));
  const std::string run = "cd '" + work.dir() + "' && ";
  // No --keys-dir is given, so the key files go to the current folder and the printed path is
  // ./randomtest-stuck.keys. The status is 0 because a stuck game is no failure.
  ASSERT_EQ(std::system((run + "'tools dir/va' randomtest 'my game' --runs 20 --turns 30 --seed 4 "
                               "> report.txt").c_str()),
            0);
  std::string replay;
  std::istringstream report(work.read("report.txt"));
  // The prefix is ten characters long, two spaces, "replay:" and a space, and what follows is the
  // command.
  for (std::string line; std::getline(report, line);)
    if (line.rfind("  replay: ", 0) == 0) replay = line.substr(10);
  ASSERT_EQ(replay.rfind("'tools dir/va' play --seed ", 0), 0u) << work.read("report.txt");
  EXPECT_NE(replay.find(" --keys ./randomtest-stuck.keys 'my game'"), std::string::npos) << replay;
  ASSERT_EQ(std::system((run + replay + " > replay.txt").c_str()), 0) << replay;
  // Hearing the pit shows that the pasted line found the game and that its keys chose Right at the
  // fork.
  EXPECT_NE(work.read("replay.txt").find("say\tA pit."), std::string::npos);
}

}  // namespace
}  // namespace vt::author
