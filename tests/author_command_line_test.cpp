// The author tool's command line: what each command accepts, and how a bad
// line is refused before anything runs.
#include <gtest/gtest.h>

#include <sstream>

#include "author/command_line.h"
#include "fixture.h"

namespace vt::author {
namespace {

using test::GameFolder;

// Each row goes through runAuthorTool itself, with string streams in place of the terminal, so
// parsing, exit status and message are checked together. Status 2 stands for a refused line; a
// command that ran and failed gives 1, as the compile and export tests expect.
TEST(AuthorCommandLine, BadLinesExitWithTwoAndOneLineNamingTheCommand) {
  // A game every command would run on cleanly, so that only the line is wrong.
  GameFolder folder;
  // Both files are there because compile needs a runtime and a game file. If a bad compile line
  // slipped through parsing, it would succeed and leave an Output.exe, which the end of the loop
  // looks for.
  folder.write("dd.dat", "runtime");
  folder.cards({"Card=Gate", "Text=A gate.", "Option1=Go", "Action1=[Start][End]"});
  const std::string game = folder.dir();
  // Many rows sit where a careless conversion would go unnoticed. 18446744073709551616 is 2^64,
  // one past the largest seed; 4294967297 is 2^32 + 1 and 18446744073709551617 is 2^64 + 1, and
  // both would turn into an acceptable 1 if the high bits were cut off. "5x", "5 " and "2.5" begin
  // with a good number, so the whole text has to be read.
  const struct {
    std::string what;
    std::vector<std::string> args;
    // Empty where the line names no known command; the message then starts with the tool's name
    // alone. The command is found even behind a bad option: {"--fast", "check", game} is still
    // reported under check.
    std::string command;  // as the message names it
  } cases[] = {
      {"no command", {}, ""},
      {"unknown command", {"frob", game}, ""},

      {"seed not a number", {"play", "--seed", "5x", game}, "play"},
      {"negative seed", {"play", "--seed", "-5", game}, "play"},
      {"seed above 64 bits", {"play", "--seed", "18446744073709551616", game}, "play"},
      {"width not a number", {"play", "--width", "wide", game}, "play"},
      {"negative width", {"play", "--width", "-3", game}, "play"},
      {"width above its limit", {"play", "--width", "100001", game}, "play"},
      {"width above 64 bits", {"play", "--width", "99999999999999999999", game}, "play"},
      {"missing value", {"play", game, "--keys"}, "play"},
      {"unknown option", {"play", "--loud", game}, "play"},
      {"missing path", {"play", "--seed", "1"}, "play"},
      {"extra argument", {"play", game, game}, "play"},

      {"unknown option", {"check", "--strict", game}, "check"},
      {"unknown option before the command", {"--fast", "check", game}, "check"},
      {"option of another command", {"check", "--runs", "3", game}, "check"},
      {"missing path", {"check"}, "check"},
      {"extra argument", {"check", game, game}, "check"},
      {"a second command", {"check", game, "compile"}, "check"},

      {"no games", {"randomtest", game, "--runs", "0"}, "randomtest"},
      {"too many games", {"randomtest", game, "--runs", "100000001"}, "randomtest"},
      {"turns not a number", {"randomtest", game, "--turns", "x"}, "randomtest"},
      {"fraction", {"randomtest", game, "--turns", "2.5"}, "randomtest"},
      {"negative seed", {"randomtest", game, "--seed", "-1"}, "randomtest"},
      {"seed above 64 bits", {"randomtest", game, "--seed", "18446744073709551616"}, "randomtest"},
      {"seed far above 64 bits", {"randomtest", game, "--seed=99999999999999999999999"},
       "randomtest"},
      {"seed with a sign", {"randomtest", game, "--seed", "+5"}, "randomtest"},
      {"no jobs", {"randomtest", game, "--jobs", "0"}, "randomtest"},
      {"jobs not a number", {"randomtest", game, "--jobs", "all"}, "randomtest"},
      {"seed in hexadecimal", {"randomtest", game, "--seed", "0x10"}, "randomtest"},
      {"seed as an exponent", {"randomtest", game, "--seed", "1e3"}, "randomtest"},
      {"seed with a blank", {"randomtest", game, "--seed", "5 "}, "randomtest"},
      {"a bad seed after a good one", {"randomtest", game, "--seed", "5", "--seed", "5x"},
       "randomtest"},
      {"turns above 64 bits", {"randomtest", game, "--turns", "18446744073709551617"}, "randomtest"},
      {"runs above 32 bits", {"randomtest", game, "--runs", "4294967297"}, "randomtest"},
      {"missing value", {"randomtest", game, "--seed"}, "randomtest"},
      {"unknown option", {"randomtest", game, "--fast"}, "randomtest"},
      {"missing path", {"randomtest", "--runs", "3"}, "randomtest"},
      {"extra argument", {"randomtest", game, game}, "randomtest"},

      {"missing value", {"compile", game, "--output"}, "compile"},
      {"unknown option", {"compile", game, "--fast"}, "compile"},
      {"missing path", {"compile"}, "compile"},
      {"extra argument", {"compile", game, game}, "compile"},
  };
  for (const auto& c : cases) {
    // Several rows share a description, such as "missing value", so the command is put in front to
    // tell them apart.
    SCOPED_TRACE(c.command + ": " + c.what);
    std::ostringstream out, err;
    EXPECT_EQ(runAuthorTool(c.args, out, err), 2);
    EXPECT_EQ(out.str(), "");
    const std::string name = c.command.empty() ? "vantorel-author" : "vantorel-author " + c.command;
    // rfind with position 0 can match only at the very start, so this asks whether the text begins
    // with the name.
    EXPECT_EQ(err.str().rfind(name + ": ", 0), 0u) << err.str();
    // The first line end must also be the last character, which makes the message exactly one
    // line. On an empty text both sides would be the largest size_t and agree, so it is the check
    // above that catches a missing message.
    EXPECT_EQ(err.str().find('\n'), err.str().size() - 1) << err.str();
    EXPECT_FALSE(folder.has("Output.exe"));
  }
}

// A number out of range is refused, never taken as the nearest it fits.
TEST(AuthorCommandLine, AnOutOfRangeSeedIsNamedWithTheRange) {
  std::ostringstream out, err;
  EXPECT_EQ(runAuthorTool({"randomtest", "--seed", "18446744073709551616", "."}, out, err), 2);
  EXPECT_EQ(err.str(),
            "vantorel-author randomtest: --seed: 18446744073709551616 is not a whole number from 0 "
            "to 18446744073709551615 (see vantorel-author randomtest --help)\n");
}

TEST(AuthorCommandLine, HelpOfTheToolAndOfEachCommand) {
  // Each row lists fragments that must appear somewhere in the help, in any order, so the wording
  // around them can change freely. The randomtest row gives a path before --help and still gets
  // the help text instead of a run.
  const struct {
    std::vector<std::string> args;
    std::vector<std::string> says;
  } cases[] = {
      {{"--help"},
       {"Usage: vantorel-author", "new", "play", "check", "randomtest", "compile", "package"}},
      {{"-h"}, {"Usage: vantorel-author", "randomtest"}},
      {{"help"}, {"Usage: vantorel-author", "randomtest"}},
      {{"play", "--help"},
       {"Usage: vantorel-author play [OPTIONS] PATH", "--seed N", "--keys FILE", "--width PIXELS",
        "--no-voice", "--screen-reader", "--no-sound-device", "--read-only", "F1-F24", "Home",
        "End", "Insert", "NumMultiply", "wait SECONDS", "Exit status 1 when the game did not load"}},
      {{"new", "--help"}, {"Usage: vantorel-author new [OPTIONS] FOLDER", "--from DIR"}},
      {{"package", "--help"}, {"Usage: vantorel-author package [OPTIONS] PATH", "--output DIR"}},
      {{"check", "--help"}, {"Usage: vantorel-author check [OPTIONS] PATH"}},
      {{"randomtest", "some/game", "--help"},
       {"Usage: vantorel-author randomtest [OPTIONS] PATH", "--runs N", "--turns M", "--seed S",
        "--keys-dir DIR"}},
      {{"compile", "--help"},
       {"Usage: vantorel-author compile [OPTIONS] PATH", "--runtime FILE", "--output FILE"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args.front() + " " + c.args.back());
    std::ostringstream out, err;
    EXPECT_EQ(runAuthorTool(c.args, out, err), 0);
    EXPECT_EQ(err.str(), "");
    for (const std::string& s : c.says) EXPECT_NE(out.str().find(s), std::string::npos) << s;
  }
}

TEST(AuthorCommandLine, ValuesReachTheCommandAsWritten) {
  GameFolder folder;
  folder.cards({"Card=Gate", "Text=A gate.", "Option1=Go", "Action1=[Start][End]"});
  const std::string game = folder.dir();
  // The randomtest rows really play their games, so the counts are small. "010" must give 10,
  // where octal would give 8, and "08" must give 8, which octal could not read at all. Of --runs 2
  // and --runs=3 the later wins. Rows without --turns show its default of 500, and
  // 18446744073709551615 is the largest seed taken.
  const struct {
    std::string what;
    std::vector<std::string> args;
    std::string says;
    // The flags row sets 1: its line is accepted, width 0 included, and the failure comes from the
    // start-up of the game. A refused line would give 2.
    int status = 0;
  } cases[] = {
      {"leading zeros are decimal",
       {"randomtest", "--runs", "010", "--turns", "08", game, "--seed", "0"},
       "10 games of at most 8 confirmed options, seed 0\n"},
      {"the last of a repeated option counts, = joins a value",
       {"randomtest", "--runs", "2", game, "--runs=3", "--seed=18446744073709551615"},
       "3 games of at most 500 confirmed options, seed 18446744073709551615\n"},
      {"options after --", {"randomtest", "--runs", "1", "--seed", "5", "--", game},
       "1 games of at most 500 confirmed options, seed 5\n"},
      // The program ends at start-up: the game did not load.
      {"flags", {"play", "--no-sound-device", "--width", "0", game}, "Unable to start DirectSound",
       1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::ostringstream out, err;
    EXPECT_EQ(runAuthorTool(c.args, out, err), c.status) << err.str();
    EXPECT_NE(out.str().find(c.says), std::string::npos) << out.str();
  }
}

}  // namespace
}  // namespace vt::author
