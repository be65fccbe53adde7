/*
 * Tests the game checker in two ways: through locateGame and checkGame, whose findings are
 * compared one by one, and through checkCommand, whose printed lines and exit code are read back.
 * Games come from fixture folders or are written into a GameFolder on the spot, and expectFindings
 * demands the same findings in the same order, so one extra warning fails a case. One test also
 * runs its action strings in the engine and holds the checker's errors against what fails there.
 * Many expected line numbers follow from a line's place in the list that builds the game, so
 * inserting a line there shifts them.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "base/text.h"
#include "author/check.h"
#include "fixture.h"
#include "gamefile/compile.h"
#include "gamefile/gamelines.h"

namespace vt::author {
namespace {

using test::GameFolder;

// A finding as a test expects it. `says` may stand anywhere in the message, so it needs the words
// that tell this mistake from others.
struct Expected {
  int line;
  bool error;
  std::string says;  // a piece of the message
};

// A path that leads to no game is recorded as a failure here, because the empty result returned
// for it would otherwise satisfy a case that expects no findings. The streamed text is evaluated
// only when the check fails, so source.error() is not called on a good result.
CheckResult checkPath(const std::string& path) {
  const auto source = locateGame(path);
  EXPECT_TRUE(source) << source.error();
  return source ? checkGame(*source) : CheckResult{};
}

std::string fixture(const std::string& name) {
  return std::string(VT_SOURCE_DIR) + "/tests/fixtures/check/" + name;
}

// The ASSERT leaves only this helper, not the test that called it, so a table loop goes on with
// its next case. It also comes before the loop that indexes both lists with the same i.
void expectFindings(const CheckResult& result, const std::vector<Expected>& expected,
                    const std::string& what) {
  std::ostringstream all;
  for (const Finding& f : result.findings)
    all << f.line << (f.error ? " error: " : " warning: ") << f.message << "\n";
  ASSERT_EQ(result.findings.size(), expected.size()) << what << "\n" << all.str();
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const Finding& f = result.findings[i];
    EXPECT_EQ(f.line, expected[i].line) << what << ": " << f.message;
    EXPECT_EQ(f.error, expected[i].error) << what << ": " << f.message;
    EXPECT_NE(f.message.find(expected[i].says), std::string::npos)
        << what << ": \"" << f.message << "\" lacks \"" << expected[i].says << "\"";
  }
}

// One small game per mistake; every finding, and nothing else.
TEST(AuthorCheck, EachMistakeIsFoundOnItsLine) {
  const struct {
    std::string fixture;
    std::vector<Expected> findings;
  } cases[] = {
      {"action_syntax",
       {{7, true, "no closing \"]\""},
        {9, true, "nothing before it"},
        {11, true, "text after the last \"]\""}}},
      {"tag_too_short",
       {{8, true, "\"[Bad]\" is too short"},
        {10, true, "\"[$b]\" is too short"},
        {12, true, "\"[IfGood]\" is too short"},
        {14, true, "\"[OnlyIf$b]\" is too short"}}},
      {"tag_not_a_number",
       {{8, true, "\"x\" is not a number"},
        {10, true, "$q is no declared variable"},
        {12, true, "\"two\" is not a number"},
        {14, true, "too large"}}},
      {"no_card", {{1, true, "no card"}}},
      {"no_start", {{2, true, "no starting card"}}},
      {"value_not_a_number",
       {{2, true, "\"lots\" is not a number"},
        {3, true, "\"loud\" is not a number"},
        {5, true, "\"high\" is not a number"}}},
      {"key_lookalike",
       {{6, false, "did you mean \"Option2=\""},
        {7, false, "a blank before the key"},
        {8, false, "a blank before \"=\""},
        {9, false, "Var=$b"},
        {10, false, "Key X=text"},
        {11, false, "numbered 1 to 7"}}},
      {"blank_between_tags", {{5, false, "a blank between two tags: \"[Add=Hall]\""}}},
      {"names_no_card",
       {{5, false, "no card is named \"Nowhere\""},
        {7, false, "no card is named \"Nowhere\""},
        {9, false, "no card is named \"Nowhere\""},
        {11, false, "no card has the type \"Relic\""}}},
      {"undeclared_variable",
       {{6, false, "\"[When$q=1]\": $q is no declared variable"},
        {8, false, "\"[$q+1]\": $q is no declared variable"},
        {10, false, "\"[OnlyIf$q>1]\": $q is no declared variable"},
        {12, false, "a tag reads one letter"}}},
      {"text_variable",
       {{2, false, "$c in this text"},
        {5, false, "$B in this text"},
        {6, false, "$x in this text"}}},
      {"marker_outside_action1",
       {{8, false, "[Start] only counts in Action1"}, {8, false, "only work in Action1"}}},
      {"marker_numbers",
       {{9, false, "\"[WhenBad>0]\" never fires: a greater marker"},
        {9, false, "\"[WhenBad=03]\" never fires"},
        {9, false, "\"[WhenBad=+3]\" never fires"},
        {9, false, "\"[WhenBad= 3]\" never fires"}}},
      {"lost_start", {{2, true, "no starting card"}, {4, false, "overwrites Action1"}}},
      {"option_gap", {{6, false, "options with a gap: Option2 is empty"}}},
      {"nameless_card", {{6, false, "a card without a name"}}},
      {"variables",
       {{1, false, "$b is set above its declaration"},
        {3, false, "$B is declared twice"},
        {4, false, "$bb is longer than one letter"},
        {5, false, "$c is no declared variable"},
        {6, false, "is no initial value"}}},
      // Sounds/Door.wav and music/tune.mp3 are found without regard to case, and the
      // blanks after a sound's name are dropped as the sound bank drops them.
      {"media",
       {{1, false, "\"nothere.mp3\" does not exist"},
        {8, false, "\"sounds/none.wav\" does not exist"},
        {8, false, "\"Theme.ogg\" does not end in \".mp3\""}}},
      {"unreachable_card", {{10, false, "nothing brings the card \"Attic\""}}},
      {"unknown_tag",
       {{5, false, "unknown tag \"[Remov=Hall]\": it does nothing; did you mean \"[Remove=Hall]\"?"}}},
      {"tag_suggestion",
       {{5, false, "\"[If$c>2]\": it does nothing; did you mean \"[OnlyIf$c>2]\"?"},
        {5, false, "\"[Ad=Gate]\": it does nothing; did you mean \"[Add=Gate]\"?"},
        {5, false, "\"[Healt+1]\": it does nothing; did you mean \"[Health+1]\"?"},
        {5, false, "\"[Ennd]\": it does nothing; did you mean \"[End]\"?"},
        {5, false, "\"[Frobnicate=1]\": it does nothing"}}},
      // Small letters are the codes of other keys: h is the keypad's 8, l no key's.
      {"key_lowercase",
       {{1, false, "so the H key never speaks this text (the key Num8 does); write \"Key H\""},
        {2, false, "so the L key never speaks this text and no other key does either"}}},
      {"text_counter",
       {{4, false, "\"$\" speaks only declared variables; the counter Money cannot be spoken"},
        {4, false, "$q in this text is no declared variable (names match in exact case here), "
                   "so it is spoken as written: \"$\" speaks only declared variables, not the "
                   "built-in counters"}}},
      // Mostly LF line ends, one CR LF and one lone CR: five lines all the same.
      {"lf_line_ends", {{5, false, "did you mean \"[Remove=Gate]\"?"}}},
  };
  for (const auto& c : cases) expectFindings(checkPath(fixture(c.fixture)), c.findings, c.fixture);
}

// A sound or music name that leaves the game folder (game/ here, with files
// beside it) is warned about, whether or not a file lies where it points;
// one that starts at the root is looked for inside. Letter case and either
// separator change nothing.
TEST(AuthorCheck, MediaNamesThatLeaveTheGameFolder) {
  const std::string climbs = "climbs out of the game folder";
  const std::string drive = "names a drive";
  const std::string missing = "does not exist in the game folder";
  // An empty list means that the name must pass without a warning. The name that goes up out of
  // game/ and back down to sounds/door.wav reaches a file that exists and must still warn, while
  // "..door.wav" only begins with two dots and counts as a plain missing file.
  const struct {
    std::string name;
    std::vector<std::string> says;  // on the action's line, in order
  } cases[] = {
      {"../beside.wav", {climbs}},
      {"..\\beside.wav", {climbs}},
      {"Sounds/../../BESIDE.WAV", {climbs}},
      {"sounds\\..\\..\\game\\sounds\\door.wav", {climbs}},
      {"/../beside.wav", {climbs}},
      {"C:\\Windows\\ding.wav", {drive}},
      {"c:beside.wav", {drive}},
      {"/etc/hostname", {"\"/etc/hostname\" starts at the root", missing}},
      {"\\Sounds\\DOOR.wav", {"looks for \"Sounds/DOOR.wav\" in it"}},
      {"sounds/../sounds/door.wav", {}},
      {"SOUNDS\\Door.WAV", {}},
      {"..door.wav", {missing}},
  };
  for (const auto& c : cases) {
    GameFolder root;
    // This file exists outside game/, so a name that climbs to it must give the one warning about
    // climbing and none about a missing file.
    root.write("beside.wav", "a sound beside the folder");
    root.write("game/sounds/door.wav", "a sound");
    root.write("game/cards.txt", "Card=Gate\r\nText=A gate.\r\nOption1=Go\r\nAction1=[Start][WAV=" +
                                     c.name + "]\r\n");
    std::vector<Expected> expected;
    for (const std::string& says : c.says) expected.push_back({4, false, says});
    expectFindings(checkPath(root.path("game")), expected, c.name);
  }
  // MP3 lines and tags are looked at alike.
  GameFolder root;
  root.write("beside.mp3", "music beside the folder");
  root.write("game/cards.txt",
             "MP3=../beside.mp3\r\nCard=Gate\r\nText=A gate.\r\nOption1=Go\r\n"
             "Action1=[Start][MP3=..\\beside.mp3]\r\n");
  expectFindings(checkPath(root.path("game")), {{1, false, climbs}, {5, false, climbs}}, "MP3");
}

// The table test above looks only for a piece of the message, so it would pass with a suggestion
// added at the end. Here the whole message is compared, which shows that nothing follows "it does
// nothing".
TEST(AuthorCheck, AFarOffUnknownTagGetsNoSuggestion) {
  const CheckResult result = checkPath(fixture("tag_suggestion"));
  ASSERT_FALSE(result.findings.empty());
  EXPECT_EQ(result.findings.back().message, "unknown tag \"[Frobnicate=1]\": it does nothing");
}

// Markers that no "]" closes run to the end of the line; each is still
// reported as it stands, and a long variable name is cut short.
TEST(AuthorCheck, MarkersWithoutAClosingBracket) {
  // Quoted pieces are cut after 60 characters: "[When$" and 54 letters make 60, as do "$" and 59
  // letters, and "..." follows. With 70 letters both forms are long enough to be cut.
  const std::string longName(70, 'q');
  const struct {
    std::string action1, action2;
    std::vector<std::string> messages;  // all of them, in order
  } cases[] = {
      {"[WhenBad=1][WhenBad=2", "", {"no closing \"]\" in \"[WhenBad=2\""}},
      {"",
       "[WhenBad=1[WhenGood>2]x[WhenMoney<3",
       {"\"[WhenBad=1[WhenGood>2]\": trigger markers only work in Action1",
        "\"[WhenGood>2]\": trigger markers only work in Action1",
        "\"[WhenMoney<3\": trigger markers only work in Action1",
        "no closing \"]\" in \"x[WhenMoney<3\""}},
      {"[When$q[When$b=1]", "", {"\"[When$q[When$b=1]\": $q[When$b is no declared variable"}},
      {"[WhenBad=1[WhenBad=2[WhenBa]y[When$zz[WhenGood<",
       "",
       {"\"[WhenBad=1[WhenBad=2[WhenBa]\" never fires: the number must be whole digits, \"-\" "
        "in front when negative",
        "\"[WhenBad=2[WhenBa]\" never fires: the number must be whole digits, \"-\" in front "
        "when negative",
        "\"[WhenBa]\" is no trigger marker",
        "\"[When$zz[WhenGood<\": $zz[WhenGood is no declared variable",
        "no closing \"]\" in \"y[When$zz[WhenGood<\""}},
      {"[When$b=01][When$b>0][When$zz>1",
       "",
       {"\"[When$b=01]\" never fires: write the number without a leading zero, plus sign or "
        "blanks",
        "\"[When$b>0]\" never fires: a greater marker needs a number of 1 or more",
        "\"[When$zz>1\": $zz is no declared variable", "no closing \"]\" in \"[When$zz>1\""}},
      {"[When$" + longName + "=1][When$" + longName,
       "",
       {"\"[When$" + longName.substr(0, 54) + "...\": $" + longName.substr(0, 59) +
            "... is no declared variable",
        "\"[When$" + longName.substr(0, 54) + "...\": $" + longName.substr(0, 59) +
            "... is no declared variable",
        "no closing \"]\" in \"[When$" + longName.substr(0, 54) + "...\""}},
  };
  for (const auto& c : cases) {
    GameFolder folder;
    // Only $b is declared, so a marker on $b is judged by its number, while $q, $zz and the long
    // name are reported as undeclared.
    folder.cards({"Var=$b", "Card=A", "Text=a", "Option1=Go", "Action1=[Start]" + c.action1,
                  "Option2=Stay", "Action2=" + c.action2});
    std::vector<std::string> messages;
    for (const Finding& f : checkPath(folder.dir()).findings) messages.push_back(f.message);
    EXPECT_EQ(messages, c.messages) << c.action1 << c.action2;
  }

  // Many of them: one warning each outside Action1, none in it (the action's
  // error says it all).
  std::string unclosed;
  // Each copy is 10 characters long and none is closed, so the first marker runs over all 30000
  // characters and the last over just its own 10. That is why the first warning below is cut to 60
  // characters, six copies, and the last is quoted in full.
  for (int i = 0; i < 3000; ++i) unclosed += "[WhenBad=1";
  GameFolder folder;
  folder.cards({"Card=A", "Text=a", "Option1=Go", "Action1=[Start]" + unclosed, "Option2=Stay",
                "Action2=" + unclosed});
  const CheckResult r = checkPath(folder.dir());
  EXPECT_EQ(r.errors(), 2);
  std::vector<std::string> warned;
  for (const Finding& f : r.findings)
    if (!f.error) warned.push_back(f.message);
  ASSERT_EQ(warned.size(), 3000u);
  EXPECT_EQ(warned.front(), "\"" + unclosed.substr(0, 60) + "...\": trigger markers only work in Action1");
  EXPECT_EQ(warned.back(), "\"[WhenBad=1\": trigger markers only work in Action1");
}

// The tables are full at 999 cards, 99 keys, 99 variables: the first line
// over a limit is the error.
TEST(AuthorCheck, TheFirstLineOverALimitIsAnError) {
  // These four lines already hold one card, which counts towards the 999, and the line numbers in
  // the cases go on from here.
  const std::vector<std::string> game = {"Card=Gate", "Text=A gate.", "Option1=Stay",
                                         "Action1=[Start][Add=Gate]"};
  const struct {
    std::string what;
    std::vector<std::string> (*extra)();
    int line;  // of the first line over the limit
    std::string says;
  } cases[] = {
      {"cards",
       [] {
         std::vector<std::string> l;
         for (int i = 0; i < 999; ++i) l.push_back("Card=Gate");
         return l;
       },
       4 + 999, "more than 999 cards"},
      {"keys",
       [] {
         std::vector<std::string> l;
         for (int i = 0; i < 100; ++i)
           l.push_back(std::string("Key ") + static_cast<char>(33 + i) + "=hi");
         l.push_back("Key !=again");  // a known key replaces its text
         return l;
       },
       4 + 100, "more than 99 keys"},
      {"variables",
       [] {
         // One-character names that differ without regard to case.
         std::vector<std::string> l;
         // A character that upperChar changes is skipped, since it would name the same variable as
         // its capital and not fill a place of its own. The loop stops at 100 names, one more than
         // fits.
         for (int c = 33; c < 256 && l.size() < 100; ++c)
           if (text::upperChar(static_cast<char>(c)) == static_cast<char>(c))
             l.push_back("Var=$" + std::string(1, static_cast<char>(c)));
         return l;
       },
       4 + 100, "more than 99 variables"},
  };
  for (const auto& c : cases) {
    GameFolder folder;
    std::vector<std::string> lines = game;
    for (const std::string& l : c.extra()) lines.push_back(l);
    folder.cards(lines);
    const CheckResult r = checkPath(folder.dir());
    ASSERT_EQ(r.errors(), 1) << c.what;
    for (const Finding& f : r.findings) {
      if (!f.error) continue;
      EXPECT_EQ(f.line, c.line) << c.what;
      EXPECT_NE(f.message.find(c.says), std::string::npos) << c.what << ": " << f.message;
    }
  }
}

// The empty list rules out warnings as well, so an edit to assets/sample that draws even one fails
// here.
TEST(AuthorCheck, SampleGameChecksClean) {
  const CheckResult r = checkPath(std::string(VT_SOURCE_DIR) + "/assets/sample");
  expectFindings(r, {}, "sample game");
}

// The checker's errors are exactly the action strings the engine fails on.
TEST(AuthorCheck, ErrorsAreWhatTheEngineFailsOn) {
  // A string can be mistaken and still be no error: an unknown tag such as "[Remov=Gate]" earns
  // only a warning, so the engine has to run it without failing.
  const std::string actions[] = {
      "",
      "[Add=Gate]",
      "[Add=Gate",
      "[Add=Gate] ",
      "[Add=Gate]x",
      "]",
      "[Add=Gate]]",
      "[]",
      "[Bad]",
      "[Bad+]",
      "[Bad+1]",
      "[Bad+1.9]",
      "[Bad*2]",
      "[Bad*x]",
      "[Bad+99999999999999999999]",
      "[$b]",
      "[$b+]",
      "[$b+1]",
      "[$b+$g]",
      "[$b+$q]",
      "[$q+1]",
      "[$q+x]",
      "[$b=-2.5]",
      "[$bb+1]",
      "[IfBad]",
      "[IfBad>]",
      "[IfBad>3]",
      "[IfBad?3]",
      "[IfBad>x]",
      "[OnlyIf$b]",
      "[OnlyIf$b>]",
      "[OnlyIf$b>$g]",
      "[OnlyIf$b>$q]",
      "[OnlyIf$q>1]",
      "[Start] [Bad]",
      "[Start]x[Bad+1]",
      "[Clear][Add=Gate]",
      "[NextCard=]",
      "[WhenBad=1]",
      "[Remov=Gate]",
      "[Good+1][Good+y][Good]",
  };
  for (const std::string& action : actions) {
    GameFolder folder;
    folder.addMenuSounds();
    folder.cards({"Var=$b", "Var=$g", "Card=Gate", "Text=A gate.", "Option1=Stay",
                  "Action1=[Start][Add=Gate]", "Option2=Try", "Action2=" + action});
    const CheckResult r = checkPath(folder.dir());
    bool checkerError = false;
    for (const Finding& f : r.findings) checkerError = checkerError || (f.error && f.line == 8);

    test::Harness h(folder, test::seeded());
    ASSERT_FALSE(h.load());
    // Both tables are read from 1 here: cards[1] is Gate, the only card, and cardaction[2] is its
    // Action2.
    const ActionResult engine = h.form().runaction(h.form().game.cards[1].cardaction[2]);
    // Equality tests both directions: an error on a string that the engine runs is as wrong as a
    // failure that the checker missed. For "[Bad]", which is too short a tag, both sides must be
    // true.
    EXPECT_EQ(checkerError, engine.kind == ActionResult::Kind::Failed)
        << "\"" << action << "\": engine says " << engine.reason;
  }
}

// In a compiled game a line is counted in its game section, where the
// compile left out the empty lines.
TEST(AuthorCheck, ACompiledGameIsCheckedLineByLineOfItsSection) {
  GameFolder folder;
  const std::vector<std::string> lines = {
      "Title=Packed", "", "Card=Gate", "", "Text=A gate.", "Option1=Go", "Action1=[Start][Bad+x]"};
  // The literal is split after \x7f because a hex escape takes in every hex digit that follows it,
  // and the E of ELF is one.
  folder.write("Game.exe", *gamefile::compiledBytes("\x7f"
                                                   "ELF a runtime\r\n",
                                                   lines));
  const auto source = locateGame(folder.path("Game.exe"));
  ASSERT_TRUE(source) << source.error();
  EXPECT_TRUE(source->compiled);
  expectFindings(checkGame(*source), {{5, true, "\"x\" is not a number"}}, "compiled game");
}

// The game file reads whole, but compiled each of these lines would be cut.
TEST(AuthorCheck, ALineWithTheMarkerIsAnErrorOnItsLine) {
  const std::string marker = gamefile::codeMarker();
  GameFolder folder;
  folder.cards({"Title=The " + marker + " game", "", "Card=Gate", "Text=A gate." + marker,
                "Option1=Go", "Action1=[Start]", "notes: " + marker + marker,
                "Text=*code* and *Code* are no marker"});
  const std::string says = gamefile::markerLineError();
  expectFindings(checkPath(folder.dir()), {{1, true, says}, {4, true, says}, {7, true, says}},
                 "marker lines");

  // The command is given the file itself here, not its folder, and must report the same error; its
  // exit code is 1 when a game has errors.
  std::ostringstream out, err;
  EXPECT_EQ(checkCommand(folder.path("cards.txt"), out, err), 1);
  EXPECT_NE(out.str().find(folder.path("cards.txt") + ":4: error: " + says + "\n"),
            std::string::npos)
      << out.str();
}

// Warnings alone leave the exit code at 0, while errors make it 1. The path may be the folder or
// its cards.txt: the printed findings name the file in both cases.
TEST(AuthorCheck, CommandPrintsFindingsByLineThenTheSummary) {
  std::ostringstream out, err;
  const std::string path = fixture("variables");
  EXPECT_EQ(checkCommand(path, out, err), 0);
  std::istringstream lines(out.str());
  std::string first, last, line;
  std::getline(lines, first);
  while (std::getline(lines, line)) last = line;
  EXPECT_EQ(
      first,
      path + "/cards.txt:1: warning: $b is set above its declaration, so the value is ignored");
  EXPECT_EQ(last, "0 errors, 5 warnings");

  std::ostringstream out2;
  EXPECT_EQ(checkCommand(fixture("action_syntax") + "/cards.txt", out2, err), 1);
  EXPECT_NE(out2.str().find("action_syntax/cards.txt:7: error: "), std::string::npos) << out2.str();
  EXPECT_NE(out2.str().find("\n3 errors, 0 warnings\n"), std::string::npos) << out2.str();
}

// Exit code 2 keeps a path without a game apart from a game with errors, which gives 1. Tried are
// a missing path, a folder without cards.txt, and a file whose content looks like a card but whose
// name is not that of a game file.
TEST(AuthorCheck, PathsOfNoGameExitWithTwo) {
  GameFolder folder;
  folder.write("notes.txt", "Card=Not a game file name\r\n");
  const std::vector<std::string> cases = {folder.path("missing"), folder.dir() /* no cards.txt */,
                                          folder.path("notes.txt")};
  for (const std::string& path : cases) {
    std::ostringstream out, err;
    EXPECT_EQ(checkCommand(path, out, err), 2) << path;
    // rfind from position 0 can match only at the very start, so this asks for a prefix.
    EXPECT_EQ(err.str().rfind("vantorel-author check: ", 0), 0u) << err.str();
  }
}

}  // namespace
}  // namespace vt::author
