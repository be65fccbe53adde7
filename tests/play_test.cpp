// The scripted player's command line and key scripts.
#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>
#include <map>
#include <sstream>

#include "author/command_line.h"
#include "author/game_source.h"
#include "fixture.h"
#include "platform/headless/keyscript.h"
#include "platform/keys.h"

namespace vt::test {
namespace {

using platform::headless::ScriptError;

// A token is a key name with optional modifiers in front, joined by "+". Parsing yields the key
// code and the modifier bits separately, so several modifiers combine by OR, and a letter gives
// the same code in either case without implying Shift.
TEST(KeyScript, TokensGiveTheirKeyCodesAndModifiers) {
  struct Case {
    std::string token;
    int code, shift;
  };
  // "VK" takes a decimal key code, so VK112 and F1 are two spellings of one key.
  const Case cases[] = {
      {"Esc", keys::kEscape, 0},
      {"PgDn", keys::kPageDown, 0},
      {"NumPlus", keys::kNumPlus, 0},
      {"Num0", keys::numpad(0), 0},
      {"Num9", keys::numpad(9), 0},
      {"]", keys::kRightBracket, 0},
      {",", keys::kComma, 0},
      {"a", keys::letter('A'), 0},
      {"Z", keys::letter('Z'), 0},
      {"0", keys::digit(0), 0},
      {"9", keys::digit(9), 0},
      {"VK112", keys::functionKey(1), 0},
      {"Shift+]", keys::kRightBracket, keys::kShiftBit},
      {"Alt+t", keys::letter('T'), keys::kAltBit},
      {"Ctrl+Shift+Space", keys::kSpace, keys::kCtrlBit | keys::kShiftBit},
      {"F1", keys::functionKey(1), 0},
      {"F12", keys::functionKey(12), 0},
      {"F24", keys::functionKey(24), 0},
      {"Shift+F3", keys::functionKey(3), keys::kShiftBit},
      {"Home", keys::kHome, 0},
      {"End", keys::kEnd, 0},
      {"Insert", keys::kInsert, 0},
      {";", keys::kSemicolon, 0},
      {"=", keys::kEquals, 0},
      {"-", keys::kMinus, 0},
      {"/", keys::kSlash, 0},
      {"`", keys::kBackquote, 0},
      {"\\", keys::kBackslash, 0},
      {"'", keys::kQuote, 0},
      {"NumMultiply", keys::kNumMultiply, 0},
      {"NumDivide", keys::kNumDivide, 0},
      {"NumDecimal", keys::kNumDecimal, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.token);
    const auto key = platform::headless::parseKeyToken(c.token);
    ASSERT_TRUE(key);
    EXPECT_EQ(key->keyCode, c.code);
    EXPECT_EQ(key->shift, c.shift);
  }
}

// Every key with a name in scripts reads back as itself, and the keys the
// engine and game bindings answer to all have one.
TEST(KeyScript, KeyNamesReadBackAsTheirCodes) {
  for (int code = 0; code < 256; ++code) {
    const std::string name = platform::headless::keyNameOf(code);
    // Codes without a name are passed over here, so this loop alone would succeed if no key had a
    // name. The list below closes that gap.
    if (name.empty()) continue;
    SCOPED_TRACE(name);
    const auto back = platform::headless::parseKeyToken(name);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->keyCode, code);
    EXPECT_EQ(back->shift, 0);
  }
  std::vector<int> read = {
      keys::kBackspace,    keys::kTab,       keys::kEnter,      keys::kEscape,
      keys::kSpace,        keys::kPageUp,    keys::kPageDown,   keys::kEnd,
      keys::kHome,         keys::kLeft,      keys::kUp,         keys::kRight,
      keys::kDown,         keys::kInsert,    keys::kDelete,     keys::kNumMultiply,
      keys::kNumPlus,      keys::kNumMinus,  keys::kNumDecimal, keys::kNumDivide,
      keys::kSemicolon,    keys::kEquals,    keys::kComma,      keys::kMinus,
      keys::kPeriod,       keys::kSlash,     keys::kBackquote,  keys::kLeftBracket,
      keys::kBackslash,    keys::kRightBracket, keys::kQuote};
  for (char c = 'A'; c <= 'Z'; ++c) read.push_back(keys::letter(c));
  for (int d = 0; d <= 9; ++d) read.push_back(keys::digit(d));
  for (int d = 0; d <= 9; ++d) read.push_back(keys::numpad(d));
  for (int n = 1; n <= 12; ++n) read.push_back(keys::functionKey(n));
  for (int code : read) EXPECT_NE(platform::headless::keyNameOf(code), "") << code;
  // A key may have several readable tokens but only one name: "-" parses to this code as well.
  EXPECT_EQ(platform::headless::keyNameOf(keys::kMinus), "Minus");
  EXPECT_EQ(platform::headless::keyNameOf(108), "") << "no key sends it";
  // A single bad token gives an empty result here, while parseKeyScript turns one into a
  // ScriptError. Key names are case-sensitive, unlike single letters, and a function key number
  // takes no leading zero.
  for (const char* bad : {"F0", "F25", "F01", "f1", "Home+"})
    EXPECT_FALSE(platform::headless::parseKeyToken(bad)) << bad;
}

TEST(KeyScript, ItemsCommentsAndErrors) {
  // Six items come out: Down, Esc with the pause mark, no, wait 0.5, Up, wait 2. A wait and its
  // number make one item, even with a comment and a line break between them, and the vertical tab
  // counts as white space.
  const auto items =
      platform::headless::parseKeyScript("Down # a comment Up\r\n~Esc no\twait 0.5 Up#Left\nwait # later\n\v2");
  ASSERT_EQ(items.size(), 6u);
  EXPECT_EQ(items[0].token, "Down");
  EXPECT_TRUE(items[1].inPause);
  EXPECT_EQ(items[1].token, "Esc");
  EXPECT_FALSE(items[2].yes);
  EXPECT_EQ(items[3].seconds, 0.5);
  EXPECT_EQ(items[4].token, "Up");  // "#" ends a word too
  EXPECT_EQ(items[5].seconds, 2);   // the seconds may stand on a later line

  // The failures cover a number past the keypad, a modifier or "~" with no key after it, an
  // unknown name, and a wait whose seconds are absent, not a number or negative.
  for (const char* bad : {"Num10", "Shift+", "Escape", "~", "wait", "wait soon", "wait -1"}) {
    SCOPED_TRACE(bad);
    EXPECT_THROW(platform::headless::parseKeyScript(bad), ScriptError);
  }
}

TEST(PlayCommand, BadScriptsExitWithStatus2AndOneLine) {
  GameFolder folder;
  folder.addMenuSounds();
  folder.cards({"CARD=one", "TEXT=Card one", "OPTION1=Go", "ACTION1=[Start]"});
  folder.write("unknown.keys", "Down Sideways");
  // Escape brings up a Yes/No box and the script ends before answering it. The next script is the
  // reverse, an answer with no box open. Both are well-formed and fail only while being played.
  folder.write("unanswered.keys", "Esc");
  folder.write("stray.keys", "yes");
  struct Case {
    std::string name;
    std::vector<std::string> args;
  };
  const Case cases[] = {
      {"missing key script", {"--keys", folder.path("none.keys")}},
      {"key script is a folder", {"--keys", folder.dir()}},
      {"unknown token", {"--keys", folder.path("unknown.keys")}},
      {"Yes/No box unanswered", {"--keys", folder.path("unanswered.keys")}},
      {"answer where no box asks", {"--keys", folder.path("stray.keys")}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> args = {"play"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    args.push_back(folder.dir());
    std::ostringstream out, err;
    EXPECT_EQ(author::runAuthorTool(args, out, err), 2);
    // Needed beside the next check: for empty text, find returns npos and size() - 1 wraps round
    // to the same value, so that comparison would pass. Together they demand exactly one line,
    // closed by its newline.
    EXPECT_FALSE(err.str().empty());
    EXPECT_EQ(err.str().find('\n'), err.str().size() - 1) << err.str();
  }
  // The script is read as it is played, but checked whole first: a bad token
  // at its end runs nothing.
  folder.write("late.keys", "Space Down Enter # played?\nDown wait\n# soon\n2 Sideways");
  std::ostringstream lateOut, lateErr;
  EXPECT_EQ(author::runAuthorTool({"play", "--keys", folder.path("late.keys"), folder.dir()}, lateOut,
                                  lateErr),
            2);
  EXPECT_EQ(lateErr.str(), "vantorel-author play: unknown key token: Sideways\n");
  EXPECT_EQ(lateOut.str(), "");

  std::ostringstream out, err;
  // The largest unsigned 64-bit number must be accepted as a seed. With no --keys the run still
  // ends normally.
  EXPECT_EQ(author::runAuthorTool({"play", "--seed", "18446744073709551615", folder.dir()}, out, err), 0)
      << err.str();
}

// The files of a folder, names and contents.
std::map<std::string, std::string> filesOf(const GameFolder& folder) {
  std::map<std::string, std::string> files;
  for (const auto& e : std::filesystem::recursive_directory_iterator(folder.dir()))
    if (e.is_regular_file()) files[e.path().string()] = readFile(e.path().string());
  return files;
}

std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) out.push_back(l);
  return out;
}

// A turn that writes every file the program writes: Page Up saves the
// settings, the missing sound is logged, Shift+Space compiles.
TEST(PlayCommand, ReadOnlyWritesNothingAndShowsTheLogLines) {
  GameFolder folder;
  folder.addMenuSounds();
  folder.write("dd.dat", "runtime");
  folder.cards({"CARD=one", "TEXT=Card one", "OPTION1=Go", "ACTION1=[Start][WAV=gone.wav]"});
  folder.write("turn.keys", "PgUp Down Down Enter Down Down Enter Shift+Space yes");
  // The snapshot is taken once all the inputs are written, and the read-only run must come first,
  // because the plain run adds files to the same folder.
  const auto before = filesOf(folder);
  const std::vector<std::string> args = {"play", "--seed", "1", "--keys", folder.path("turn.keys"),
                                         folder.dir()};

  std::vector<std::string> readOnly = args;
  // The option goes right after "play"; the seed and the keys stay the same in both runs, so their
  // transcripts can be compared line by line.
  readOnly.insert(readOnly.begin() + 1, "--read-only");
  std::ostringstream out, err;
  ASSERT_EQ(author::runAuthorTool(readOnly, out, err), 0) << err.str();
  EXPECT_EQ(filesOf(folder), before);
  std::vector<std::string> logs, others;
  // Splitting off the log lines leaves what the plain run has to print, in the same order.
  for (const std::string& l : linesOf(out.str())) (l.rfind("log\t", 0) == 0 ? logs : others).push_back(l);
  EXPECT_EQ(logs, (std::vector<std::string>{"log\tFile is missing: " + folder.dir() + "/gone.wav"}));

  // By default the same lines, without the log lines, and the files written.
  std::ostringstream plainOut, plainErr;
  ASSERT_EQ(author::runAuthorTool(args, plainOut, plainErr), 0) << plainErr.str();
  EXPECT_EQ(linesOf(plainOut.str()), others);
  EXPECT_TRUE(folder.has("progress.ini"));
  EXPECT_TRUE(folder.has("Output.exe"));
  EXPECT_EQ(folder.read("debuglog.txt"), "File is missing: " + folder.dir() + "/gone.wav\r\n");
}

TEST(PlayCommand, AGameThatDidNotLoadExitsWithStatus1) {
  GameFolder empty;
  empty.addMenuSounds();
  GameFolder noStart;
  noStart.addMenuSounds();
  // The card is complete except that its action is [End] rather than [Start], so cards are found
  // but none to begin with.
  noStart.cards({"CARD=one", "TEXT=Card one", "OPTION1=Go", "ACTION1=[End]"});
  GameFolder fine;
  fine.addMenuSounds();
  fine.cards({"CARD=one", "TEXT=Card one", "OPTION1=Go", "ACTION1=[Start]"});
  const struct {
    std::string what;
    std::vector<std::string> args;
    int status;
    std::string shown;
  } cases[] = {
      {"no cards.txt", {"play", empty.dir()}, 1, "No cards found"},
      {"no starting card", {"play", noStart.dir()}, 1, "No starting card found"},
      {"no sound device", {"play", "--no-sound-device", fine.dir()}, 1, "Unable to start"},
      {"loaded, then Escape", {"play", "--keys", "-", fine.dir()}, 0, "Exit the game?"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::ostringstream out, err;
    std::istringstream keys("Esc yes");
    // "--keys -" reads the script from standard input, so cin borrows this buffer for the run. It
    // must be put back before the iteration ends, since the string stream is destroyed there and
    // cin would be left pointing at it.
    std::streambuf* saved = std::cin.rdbuf(keys.rdbuf());
    EXPECT_EQ(author::runAuthorTool(c.args, out, err), c.status);
    std::cin.rdbuf(saved);
    EXPECT_NE(out.str().find(c.shown), std::string::npos) << out.str();
    // Even a game that did not load closes its transcript with the exit line.
    EXPECT_EQ(out.str().substr(out.str().size() - 5), "exit\n");
    // Something stands on the error stream exactly when the status is not 0.
    EXPECT_EQ(err.str().empty(), c.status == 0) << err.str();
  }
}

// A cards.txt is the folder's game in its testing phase, whichever way it is
// named, as check and randomtest take it.
TEST(PlayCommand, ACardsTxtPlaysAsItsFolder) {
  GameFolder folder, capitals;
  for (const GameFolder* f : {&folder, &capitals}) f->addMenuSounds();
  const std::string game = "CARD=one\r\nTEXT=Card one\r\nOPTION1=Go\r\nACTION1=[Start]\r\n";
  folder.write("cards.txt", game);
  capitals.write("CARDS.TXT", game);
  // Plays one fixed script with a fixed seed, so any difference between two results comes from how
  // the game was named.
  auto transcript = [](const std::string& path) {
    std::ostringstream out, err;
    std::istringstream keys("Enter Esc yes");
    std::streambuf* saved = std::cin.rdbuf(keys.rdbuf());
    EXPECT_EQ(author::runAuthorTool({"play", "--seed", "1", "--keys", "-", path}, out, err), 0)
        << path << ": " << err.str();
    std::cin.rdbuf(saved);
    return out.str();
  };
  const std::string asFolder = transcript(folder.dir());
  // Checks the reference itself first; otherwise the comparisons below could agree on a transcript
  // that never reached the testing phase.
  EXPECT_NE(asFolder.find("box\tVantorel\tTesting phase."), std::string::npos) << asFolder;
  // The paths cover the plain file, one with a "." step in it, and an upper-case file name in a
  // second folder. That last one can match only because the transcript does not depend on the
  // folder's own path.
  for (const std::string& path : {folder.path("cards.txt"), folder.dir() + "/./cards.txt",
                                  capitals.path("CARDS.TXT")}) {
    EXPECT_EQ(transcript(path), asFolder) << path;
    const auto source = author::locateGame(path);
    ASSERT_TRUE(source) << source.error();
    EXPECT_FALSE(source->compiled) << path;
  }
}

}  // namespace
}  // namespace vt::test
