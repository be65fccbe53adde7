/*
 * Checks the way from the bytes of a game file to the filled tables of the form. The first tests
 * take the two lower steps alone: cutting a compiled game's section into lines, and matching one
 * line to its key, slot and value. The Loader fixture then writes a file into a temporary program
 * folder, starts a fresh harness on it, sets the testing phase and calls loadcards, after which
 * the tests read the form, the message boxes and the music log. Tests that need values in the form
 * before loading build their own harness, since the fixture's would replace it.
 */
#include <gtest/gtest.h>

#include "base/text.h"
#include "audio/mp3DX8directshow.h"
#include "fixture.h"
#include "gamefile/gamelines.h"

namespace vt::test {
namespace {

using gamefile::LineKey;

const std::string kMarker = gamefile::codeMarker();

// Copies the lines into strings of their own, so the result stays valid after the range and the
// bytes under it are gone.
template <class LineRange>
std::vector<std::string> collected(const LineRange& lines) {
  return {lines.begin(), lines.end()};
}

// The bytes are only viewed here. A caller may pass a temporary, because the copies are made
// before the call returns.
std::vector<std::string> sectionLines(std::string_view bytes) {
  return collected(lines::LineRange(bytes, gamefile::nextSectionLine));
}

// A key must start the line and is matched in any case, while the value keeps its blanks. slot is
// 1 to 7 for options and actions and 0 for the rest, so Option0 and Option8 match nothing. The
// dollar sign is cut from both forms of a variable line: "var=$b" gives "b" and "$b=2" gives
// "b=2".
TEST(MatchLine, KeysInAnyCaseValuesAsWritten) {
  struct Case { std::string line; LineKey key; int slot; std::string value; };
  const Case cases[] = {
      {"Title=Gloamreach", LineKey::Title, 0, "Gloamreach"},
      {"TITLE= Spaced  ", LineKey::Title, 0, " Spaced  "},
      {"about=Made by us", LineKey::About, 0, "Made by us"},
      {"Mp3=Map1.mp3", LineKey::Mp3, 0, "Map1.mp3"},
      {"Volume=95", LineKey::Volume, 0, "95"},
      {"key A=Hi", LineKey::Key, 0, "A=Hi"},
      {"var=$b", LineKey::Var, 0, "b"},
      {"$b=2", LineKey::VarValue, 0, "b=2"},
      {"Good=1", LineKey::Good, 0, "1"},
      {"bad=-2", LineKey::Bad, 0, "-2"},
      {"MONEY=3", LineKey::Money, 0, "3"},
      {"Health=4", LineKey::Health, 0, "4"},
      {"power=5", LineKey::Power, 0, "5"},
      {"Card=Church search", LineKey::Card, 0, "Church search"},
      {"text=Some Text", LineKey::Text, 0, "Some Text"},
      {"Type=Ruin", LineKey::Type, 0, "Ruin"},
      {"Option1=Go", LineKey::Option, 1, "Go"},
      {"option7=Last", LineKey::Option, 7, "Last"},
      {"Action1=[Start]", LineKey::Action, 1, "[Start]"},
      {"ACTION7=[End]", LineKey::Action, 7, "[End]"},
      {"Card=", LineKey::Card, 0, ""},
      {" Title=Indented", LineKey::None, 0, ""},
      {"Option8=Too far", LineKey::None, 0, ""},
      {"Option0=Too low", LineKey::None, 0, ""},
      {"Title", LineKey::None, 0, ""},
      {"keyA=x", LineKey::None, 0, ""},
      {"var=b", LineKey::None, 0, ""},
      {"# a comment", LineKey::None, 0, ""},
      {"", LineKey::None, 0, ""},
      {kMarker, LineKey::None, 0, ""},
  };
  for (const Case& c : cases) {
    const gamefile::LineMatch m = gamefile::matchLine(c.line);
    EXPECT_EQ(m.key, c.key) << c.line;
    EXPECT_EQ(m.slot, c.slot) << c.line;
    // For a line that matches nothing the value is left unchecked, so callers must look at key
    // first.
    if (c.key != LineKey::None) {
      EXPECT_EQ(m.value, c.value) << c.line;
    }
  }
}

// Lines begin after the first marker and end at CR LF alone. A marker takes the next two bytes
// with it, whatever they are, and also throws away the part of its line before it. In "ab",
// marker, "x", CR LF, "y" the skip eats the x and the CR, which leaves a lone LF inside the line:
// "\ny". Without a marker the whole file is a single line, even if it holds CR LF.
TEST(SectionLines, FollowTheMarkerRules) {
  const std::string m = kMarker;
  struct Case { const char* what; std::string bytes; std::vector<std::string> lines; };
  const Case cases[] = {
      {"no marker: the whole file is one line", "\x7f" "ELF\r\nhead", {"\x7f" "ELF\r\nhead"}},
      {"empty file", "", {}},
      {"head, marker line, lines", "head\r\n" + m + "\r\nTitle=A\r\nCard=B\r\n", {"Title=A", "Card=B"}},
      {"last line without CR LF stays whole", m + "\r\nCard=B\r\nText=end\r", {"Card=B", "Text=end\r"}},
      {"lone CR and LF stay inside", m + "\r\na\rb\nc\r\n", {"a\rb\nc"}},
      {"empty lines are kept", m + "\r\n\r\n\r\nx\r\n", {"", "", "x"}},
      {"the two bytes after a marker go whatever they are", m + "XYCard=B\r\n", {"Card=B"}},
      {"a marker inside a line cuts it", m + "\r\nText=ab" + m + "--rest\r\n", {"rest"}},
      {"two markers in a line", m + "\r\nab" + m + "--cd" + m + "++ef\r\ng\r\n", {"ef", "g"}},
      {"a marker skip that eats a CR LF joins two lines", m + "\r\nab" + m + "\r\ncd\r\n", {"cd"}},
      {"a marker skip onto the CR of a CR LF", m + "\r\nab" + m + "x\r\ny\r\n", {"\ny"}},
      {"a marker just before a CR LF", m + "\r\nab" + m + "xy\r\nz", {"", "z"}},
      {"marker at the very end", "head" + m, {}},
      {"truncated after the marker", "head" + m + "\r", {}},
      {"truncated inside a line", "head" + m + "\r\nCard=B\r\nTex", {"Card=B", "Tex"}},
      {"half a marker is no marker", "head*CO", {"head*CO"}},
      {"CR LF split by the marker skip", m + "\r\r\n", {"\n"}},
      {"a marker at the start of the file", m + "\r\nA\r\n", {"A"}},
  };
  for (const Case& c : cases) EXPECT_EQ(sectionLines(c.bytes), c.lines) << c.what;
}

// Puts a head of 256 KiB before the marker, and lines of about 1 MiB after it, the last one
// without a line end.
TEST(SectionLines, BigHeadAndMegabyteLines) {
  std::string head(256 * 1024, 'x');
  // Scatters CR and LF through the head at steps of 97 and 89. They meet as a real CR LF at bytes
  // 0 and 1 and again every 97 * 89 = 8633 bytes, and none of these may start a line.
  for (std::size_t i = 0; i < head.size(); i += 97) head[i] = '\r';
  for (std::size_t i = 1; i < head.size(); i += 89) head[i] = '\n';
  const std::string longLine = "Text=" + std::string(1 << 20, 'a');
  const auto lines =
      sectionLines(head + kMarker + "\r\nCard=A\r\n" + longLine + "\r\n" + longLine);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], "Card=A");
  EXPECT_EQ(lines[1], longLine);
  EXPECT_EQ(lines[2], longLine);
}

// A program folder whose cards.txt the tests load directly.
class Loader : public ::testing::Test {
 protected:
  // With decoding off, a few bytes of text can stand for an MP3 file. This applies to harnesses
  // made by loadFile(); a test that builds its own gets the default options.
  Loader() {
    options_.decodeMedia = false;
  }
  // Loads cards.txt made of `lines`, in the testing phase or not.
  Form1& load(const std::vector<std::string>& lines, bool testing = true) {
    folder.cards(lines);
    return loadFile("cards.txt", testing);
  }
  // Replaces the harness, so a form reference from an earlier load is dead after this call. The
  // phase has to be set before loadcards, which reads it to decide on messages and on long
  // variable names.
  Form1& loadFile(const std::string& name, bool testing) {
    harness_ = std::make_unique<Harness>(folder, options_);
    Form1& f = harness_->form();
    f.testingphase = testing ? 1 : 0;
    f.loadcards(name);
    return f;
  }
  // A box is recorded as title and text; the text is field 1.
  std::vector<std::string> boxes() const {
    std::vector<std::string> out;
    for (const auto& b : harness_->rec().of("box")) out.push_back(b.at(1));
    return out;
  }
  Harness& harness() { return *harness_; }

  // Declared before harness_, so the folder is still there while the harness is destroyed.
  GameFolder folder;

 private:
  platform::headless::Options options_;
  std::unique_ptr<Harness> harness_;
};

// Later lines win over earlier ones, for the title as for a card's text, and options and actions
// may come in any order. The unindented "Card=" at the end has an empty name and still counts as
// the third card.
TEST_F(Loader, SettingsAndCardsFromTheLines) {
  Form1& f = load({"Title=First", "Text=before any card", "title=Gloamreach", "About=About it",
                   "Good=3", "BAD=-4", "Money=2.7", "health=-2.5", "Power=7",
                   "Card=Church search", "Option2=Second", "Text=Story", "Type=Ruin",
                   "Action2=[Add=X]", "Text=Story told", "Option1=First", "Action1=[Start]",
                   "Card=other", " Text=indented line is ignored", "Card="});
  EXPECT_EQ(f.game.gametitle, "Gloamreach");
  EXPECT_EQ(f.game.gameabout, "About it");
  EXPECT_EQ(f.play.statgood, 3);
  EXPECT_EQ(f.play.statbad, -4);
  EXPECT_EQ(f.play.statmoney, 2);
  // Fractions go down to the next lower whole number, not towards zero: 2.7 gives 2 and -2.5 gives
  // -3.
  EXPECT_EQ(f.play.stathealth, -3);
  EXPECT_EQ(f.play.statpower, 7);
  EXPECT_EQ(f.game.cardcount, 3);
  // Card 0 is no card of the game; it takes what comes before the first Card line.
  EXPECT_EQ(f.game.cards[0].cardtext, "before any card");
  const Card& c = f.game.cards[1];
  EXPECT_EQ(c.cardname, "Church search");
  EXPECT_EQ(c.cardtext, "Story told");
  EXPECT_EQ(c.cardtype, "Ruin");
  EXPECT_EQ(c.cardoption[1], "First");
  EXPECT_EQ(c.cardaction[1], "[Start]");
  EXPECT_EQ(c.cardoption[2], "Second");
  EXPECT_EQ(c.cardaction[2], "[Add=X]");
  EXPECT_EQ(f.game.cards[2].cardname, "other");
  EXPECT_EQ(f.game.cards[2].cardtext, "");
  // List2 keeps all 20 lines as read, also the indented one that was ignored.
  EXPECT_EQ(collected(f.List2).size(), 20u);
}

// A slot may still hold an older game's texts. They have to be cleared when a Card line takes the
// slot, or option 3 and action 7 would show up on a card that does not define them.
TEST_F(Loader, NewCardClearsLeftoversOfItsSlot) {
  folder.cards({"Card=A"});
  Harness h(folder);
  Form1& f = h.form();
  f.game.cards[1].cardtext = "old";
  f.game.cards[1].cardoption[3] = "old option";
  f.game.cards[1].cardaction[7] = "old action";
  f.loadcards("cards.txt");
  EXPECT_EQ(f.game.cards[1].cardname, "A");
  EXPECT_EQ(f.game.cards[1].cardtext, "");
  EXPECT_EQ(f.game.cards[1].cardoption[3], "");
  EXPECT_EQ(f.game.cards[1].cardaction[7], "");
}

// Text, an empty value, an exponent and a number too large for the type are refused whole: "1e3"
// does not become 1. Blanks around a number are allowed. The values are set beforehand to tell
// "left alone" from "set to 0".
TEST_F(Loader, NumbersThatAreNoNumbersLeaveTheValue) {
  folder.cards({"Good=abc", "Bad=", "Money=1e3", "Health=99999999999999999999", "Power= 12 ",
                "var=$b", "$b=5", "$b=x", "Card=A"});
  Harness h(folder);
  Form1& f = h.form();
  f.play.statgood = 1;
  f.play.statbad = 2;
  f.play.statmoney = 3;
  f.play.stathealth = 4;
  f.loadcards("cards.txt");
  EXPECT_EQ(f.play.statgood, 1);
  EXPECT_EQ(f.play.statbad, 2);
  EXPECT_EQ(f.play.statmoney, 3);
  EXPECT_EQ(f.play.stathealth, 4);
  EXPECT_EQ(f.play.statpower, 12);
  EXPECT_EQ(f.game.varvalue[1], 5);
}

// The key is the single byte after "KEY " and the text starts two bytes further on, whatever
// stands between: "KEY AB=two between" binds A to "=two between". Case matters here, so A (65) and
// a (97) are two keys, while a second line for A replaces the text in its slot. The accent must
// come out as 0xe9, not as a negative char. Lines without "=" change nothing.
TEST_F(Loader, KeyBindings) {
  Form1& f = load({"KEY A=first", "Key A=second", "key a=lower", "KEY AB=two between",
                   "KEY \xe9=accent", "KEY A", "KEY ", "KEY x", "Card=A"});
  ASSERT_EQ(f.game.keycount, 3);
  EXPECT_EQ(f.game.keycode[1], 65);
  EXPECT_EQ(f.game.keytext[1], "=two between");
  EXPECT_EQ(f.game.keycode[2], 97);
  EXPECT_EQ(f.game.keytext[2], "lower");
  EXPECT_EQ(f.game.keycode[3], 0xe9);
  EXPECT_EQ(f.game.keytext[3], "accent");
}

// Names are compared without regard to case, and the first spelling is kept, while the message
// quotes the line at hand. A repeated name is ignored in both phases; a long one is refused in
// testing but accepted in a compiled game. Boxes appear in testing only.
TEST_F(Loader, VariablesAndTheirMessages) {
  struct Case {
    const char* what;
    bool testing;
    std::vector<std::string> lines;
    std::vector<std::string> names;
    std::vector<std::string> boxes;
  };
  const Case cases[] = {
      {"declared twice, testing", true, {"var=$b", "VAR=$B"}, {"b"},
       {"The variable $B is being created twice."}},
      {"declared twice, compiled", false, {"var=$b", "VAR=$B"}, {"b"}, {}},
      {"long name, testing", true, {"var=$ab", "var=$c"}, {"c"},
       {"The variable $ab is more than 1 letter long."}},
      {"long name, compiled", false, {"var=$ab", "var=$c"}, {"ab", "c"}, {}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> lines = c.lines;
    lines.push_back("Card=A");
    Form1& f = load(lines, c.testing);
    std::vector<std::string> names;
    for (int i = 1; i <= f.game.varcount; ++i) names.push_back(f.game.varname[i]);
    EXPECT_EQ(names, c.names) << c.what;
    EXPECT_EQ(boxes(), c.boxes) << c.what;
  }
}

// The name is put into the table by hand, because a testing load would not accept a long one. The
// two checks are independent: the duplicate message does not stop the length message, and the
// count stays at 1.
TEST_F(Loader, ALongNameAlreadyDeclaredGetsBothMessagesInOrder) {
  folder.cards({"var=$AB", "Card=A"});
  Harness h(folder);
  Form1& f = h.form();
  f.game.varcount = 1;
  f.game.varname[1] = "ab";  // declared by a game section read before
  f.testingphase = 1;
  f.loadcards("cards.txt");
  std::vector<std::string> texts;
  for (const auto& b : h.rec().of("box")) texts.push_back(b.at(1));
  EXPECT_EQ(texts, (std::vector<std::string>{"The variable $AB is being created twice.",
                                             "The variable $AB is more than 1 letter long."}));
  EXPECT_EQ(f.game.varcount, 1);
}

// A value line declares nothing: "$a=5" and the "$b=9" ahead of its var line leave the count at 3.
// Names match in any case, so "$C" sets c, and fractions go down as for the stats, -2.5 to -3.
// Loaded as a compiled game so that the long name gets in.
TEST_F(Loader, InitialValues) {
  Form1& f = load({"$b=9", "var=$b", "var=$c", "var=$ab", "$b=2.7", "$C=-2.5", "$ab=4",
                   "$a=5", "Card=A"},
                  false);
  ASSERT_EQ(f.game.varcount, 3);
  EXPECT_EQ(f.game.varvalue[1], 2);
  EXPECT_EQ(f.game.varvalue[2], -3);
  EXPECT_EQ(f.game.varvalue[3], 0);  // no initial-value line can reach a long name
}

// The results are those of one pass from slot 1 upwards in which an empty slot takes the option
// after it. So an option moves down by at most one place: in the third case C goes from 3 to 2 and
// slot 1 stays empty, and a lone G goes from 7 to 6. The action moves along with its option.
TEST_F(Loader, TidyingTheOptions) {
  // Options 1..7, "" for none; each option's action is "do" + its text.
  struct Case { std::vector<std::string> options, tidied; };
  const Case cases[] = {
      {{"A", "", "C", "", "", "", ""}, {"A", "C", "", "", "", "", ""}},
      {{"", "B", "C", "", "", "", ""}, {"B", "C", "", "", "", "", ""}},
      {{"", "", "C", "", "", "", ""}, {"", "C", "", "", "", "", ""}},
      {{"A", "", "", "", "", "", "G"}, {"A", "", "", "", "", "G", ""}},
      {{"A", "B", "C", "D", "E", "F", "G"}, {"A", "B", "C", "D", "E", "F", "G"}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> lines = {"Card=A"};
    for (int k = 1; k <= 7; ++k) {
      if (c.options[k - 1].empty()) continue;
      lines.push_back("Option" + std::to_string(k) + "=" + c.options[k - 1]);
      lines.push_back("Action" + std::to_string(k) + "=do" + c.options[k - 1]);
    }
    const Card& card = load(lines).game.cards[1];
    for (int k = 1; k <= 7; ++k) {
      const std::string& want = c.tidied[k - 1];
      EXPECT_EQ(card.cardoption[k], want) << lines[1] << " slot " << k;
      EXPECT_EQ(card.cardaction[k], want.empty() ? "" : "do" + want) << lines[1] << " slot " << k;
    }
  }
}

// Slot 1 has an action but no option text, so it counts as empty and takes both parts of slot 2.
// The [Start] is overwritten, and slot 2 must not keep a copy.
TEST_F(Loader, AnEmptyFirstOptionLosesItsStartTag) {
  Form1& f = load({"Card=A", "Action1=[Start]", "Option2=Go", "Action2=[Add=B]"});
  EXPECT_EQ(f.game.cards[1].cardoption[1], "Go");
  EXPECT_EQ(f.game.cards[1].cardaction[1], "[Add=B]");
  EXPECT_EQ(f.game.cards[1].cardaction[2], "");
}

// The player's level is (volume - 100) * 50, with the volume held between 0 and 100: 95 gives
// -250, 150 gives 0 and -10 gives -5000. 95.25 gives -237.5, rounded to -238, and 95.75 gives
// -212.5, rounded to -212. musicvolume keeps the number as written, even -10, and "loud" changes
// nothing. A Volume line ahead of the music sends nothing by itself; its value is used when the
// file is opened.
TEST_F(Loader, MusicAndVolumeLinesReachThePlayer) {
  struct Case { std::vector<std::string> lines; std::vector<std::string> music; double volume; };
  const Case cases[] = {
      {{"MP3=Map1.mp3", "Volume=95"},
       {"music\topen\t0\t/Map1.mp3\t100", "music\tvolume\t0\t0", "music\trun\t0",
        "music\trun\t0", "music\tvolume\t0\t-250"},
       95},
      {{"Volume=50", "mp3=Map1.mp3"},
       {"music\topen\t0\t/Map1.mp3\t50", "music\tvolume\t0\t-2500", "music\trun\t0",
        "music\trun\t0"},
       50},
      {{"MP3=Map1.mp3", "Volume=150", "Volume=-10", "Volume=loud"},
       {"music\topen\t0\t/Map1.mp3\t100", "music\tvolume\t0\t0", "music\trun\t0",
        "music\trun\t0", "music\tvolume\t0\t0", "music\tvolume\t0\t-5000"},
       -10},
      // The fraction stays: the player rounds, halves to the even neighbour.
      {{"MP3=Map1.mp3", "Volume=95.5", "Volume=95.25", "Volume=95.75"},
       {"music\topen\t0\t/Map1.mp3\t100", "music\tvolume\t0\t0", "music\trun\t0",
        "music\trun\t0", "music\tvolume\t0\t-225", "music\tvolume\t0\t-238",
        "music\tvolume\t0\t-212"},
       95.75},
      {{"Volume=95.5", "mp3=Map1.mp3"},
       {"music\topen\t0\t/Map1.mp3\t95.5", "music\tvolume\t0\t-225", "music\trun\t0",
        "music\trun\t0"},
       95.5},
  };
  folder.write("Map1.mp3", "not decoded in this test");
  for (const Case& c : cases) {
    std::vector<std::string> lines = c.lines;
    lines.push_back("Card=A");
    Form1& f = load(lines);
    std::vector<std::string> music;
    // Keeps the music lines alone and in order, so a volume sent before the file is opened would
    // fail the comparison.
    for (const std::string& l : harness().transcript())
      if (l.rfind("music", 0) == 0) music.push_back(l);
    EXPECT_EQ(music, c.music) << c.lines[0];
    EXPECT_EQ(f.game.musicfile, "Map1.mp3");
    EXPECT_EQ(f.mp3->musicvolume, c.volume);
  }
}

// The card count is reset before the file is known to be there, so it ends at 0 while the title
// and the line list survive. A caller can tell a failed load by that count.
TEST_F(Loader, MissingFileChangesNothingButTheCount) {
  folder.cards({"Card=A"});
  Harness h(folder);
  Form1& f = h.form();
  f.game.cardcount = 5;
  f.game.gametitle = "kept";
  f.List2 = lines::Lines("kept");
  f.loadcards("other.txt");
  EXPECT_EQ(f.game.cardcount, 0);
  EXPECT_EQ(f.game.gametitle, "kept");
  EXPECT_EQ(collected(f.List2), std::vector<std::string>{"kept"});
}

// The Title line in the head looks valid but stands before the marker, so it must not be read. The
// lone LF stays inside the card's text, because a section splits at CR LF alone, unlike a
// cards.txt.
TEST_F(Loader, GameSectionOfAnExecutable) {
  folder.write("game.bin", "\x7f" "ELF head\r\nTitle=not a line\r\n" + kMarker +
                               "\r\nTitle=Packed\r\nCard=A\r\nText=a\nb\r\n");
  Form1& f = loadFile("game.bin", false);
  EXPECT_EQ(f.game.gametitle, "Packed");
  EXPECT_EQ(f.game.cardcount, 1);
  EXPECT_EQ(f.game.cards[1].cardtext, "a\nb");
}

// Windows, Linux and old Mac line ends, alone or mixed, read alike; a LF
// right after a CR belongs to it and makes no empty line.
TEST_F(Loader, CardsTxtSplitsAtCrLfLoneCrAndLoneLf) {
  const struct {
    std::string what;
    std::string bytes;
  } cases[] = {
      {"CR LF", "Title=T\r\nCard=A\r\nText=one\r\nCard=B\r\n"},
      {"LF", "Title=T\nCard=A\nText=one\nCard=B\n"},
      {"CR", "Title=T\rCard=A\rText=one\rCard=B"},
      {"mixed", "Title=T\rCard=A\nText=one\r\nCard=B"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    folder.write("cards.txt", c.bytes);
    Form1& f = loadFile("cards.txt", true);
    // Comparing the whole list also shows that a line end at the end of the file adds no empty
    // line, and that a last line without one is not lost.
    EXPECT_EQ(collected(f.List2), (std::vector<std::string>{"Title=T", "Card=A", "Text=one", "Card=B"}));
    EXPECT_EQ(f.game.cardcount, 2);
    EXPECT_EQ(f.game.cards[1].cardtext, "one");
  }
}

// Overfills the three tables at once: 2000 cards for 999 places, 101 keys for 99 and 100 variables
// for 99. The rest is 1001, 2 and 1, as the message counts them.
TEST_F(Loader, FullTablesIgnoreTheRestAndSaySoInTesting) {
  std::vector<std::string> lines;
  for (int i = 1; i <= 2000; ++i) {
    lines.push_back("Card=c" + std::to_string(i));
    lines.push_back("Text=t" + std::to_string(i));
  }
  for (int i = 0; i < 101; ++i) lines.push_back("KEY " + std::string(1, static_cast<char>('!' + i)) + "=k");
  // A key that is already bound needs no new slot, so its text is replaced even when the table is
  // full, and the line is not counted as ignored.
  lines.push_back("KEY !=replaced");
  // 100 one-letter names no two of which fold to the same capital.
  for (int b = '!', declared = 0; declared < 100; ++b) {
    const char c = static_cast<char>(b);
    // Skips lower-case letters: "a" would clash with the "A" declared before it, which would add a
    // box about a double name and leave too few distinct names to overfill the table.
    if (text::upperChar(c) != c) continue;
    lines.push_back("var=$" + std::string(1, c));
    ++declared;
  }
  for (const bool testing : {true, false}) {
    Form1& f = load(lines, testing);
    EXPECT_EQ(f.game.cardcount, 999);
    EXPECT_EQ(f.game.cards[999].cardname, "c999");
    // The text lines of cards 1000 to 2000 must be dropped along with their cards; otherwise the
    // last card that fits would end up with "t2000".
    EXPECT_EQ(f.game.cards[999].cardtext, "t999");
    EXPECT_EQ(f.game.keycount, 99);
    EXPECT_EQ(f.game.keytext[1], "replaced");
    EXPECT_EQ(f.game.varcount, 99);
    const std::vector<std::string> expected =
        testing ? std::vector<std::string>{"Some lines of cards.txt were ignored because the game "
                                           "is too big: 1001 cards over the limit of 999, 2 keys "
                                           "over the limit of 99, 1 variables over the limit of 99."}
                : std::vector<std::string>{};
    EXPECT_EQ(boxes(), expected);
  }
}

// Two loads: random bytes in testing, then lines of every kind with 1 MiB of opening brackets that
// are never closed.
TEST_F(Loader, BadInputNeitherCrashesNorHangs) {
  std::string binary;
  std::uint32_t x = 12345;
  for (int i = 0; i < 200000; ++i) {
    // Unsigned arithmetic wraps by definition, so the fixed start value gives the same bytes on
    // each run and a failure can be repeated. The top byte is taken because the low bits of such a
    // generator repeat after short periods.
    x = x * 1103515245u + 12345u;
    binary += static_cast<char>(x >> 24);
  }
  // The CR LF in front ends whatever line the random bytes left open, so that "Card=Z" surely
  // begins a line. The bytes may hold cards by chance, which is why the last card is checked and
  // not the count.
  folder.write("cards.txt", binary + "\r\nCard=Z\r\n");
  Form1& f = loadFile("cards.txt", true);
  EXPECT_GE(f.game.cardcount, 1);
  EXPECT_EQ(f.game.cards[f.game.cardcount].cardname, "Z");

  const std::string huge(1 << 20, '[');
  folder.cards({"Card=" + huge, "Text=" + huge, "Action1=[Start]" + huge, "Option1=" + huge,
                "KEY A=" + huge, "var=$" + huge, "$" + huge});
  // Loaded as a compiled game, since in testing the huge variable name would be refused and
  // varname[1] would stay empty. The form f from the first load is gone from here on.
  Form1& g = loadFile("cards.txt", false);
  EXPECT_EQ(g.game.cardcount, 1);
  EXPECT_EQ(g.game.cards[1].cardtext.size(), huge.size());
  EXPECT_EQ(g.game.varname[1].size(), huge.size());
}

}  // namespace
}  // namespace vt::test
