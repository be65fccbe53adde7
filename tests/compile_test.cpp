/*
 * Checks compiling a game: the runtime's bytes, a marker line and the lines of cards.txt are
 * joined into Output.exe, which then starts as a game of its own. The CompiledBytes tests work on
 * bytes in memory, writing with compiledBytes and reading back with nextSectionLine. The Compile
 * tests drive the form's command in a folder on disk: a test sets up the files, calls compile()
 * with the answer to the question, then looks at the recorded boxes and at what the folder holds.
 * A refused or failed compile must leave Output.exe and the list of files as they were.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "author/command_line.h"
#include "base/limits.h"
#include "fixture.h"
#include "gamefile/compile.h"
#include "gamefile/gamelines.h"

namespace vt::test {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

const std::string kQuestion =
    "Compile this game?  This will create a file called Output.exe, which you can rename to "
    "whatever you wish, that will contain all of your game and card information.  This will "
    "allow people to double click the executable and play the game without having your "
    "original text file of card data.";
// The literal is split because \x7fE would be read as one longer hex escape. The s suffix keeps
// the zero byte and what follows it, 29 bytes in all, so a runtime handled as a C string would
// come out short.
const std::string kRuntime = "\x7f" "ELF fake runtime\r\nwith\0bytes"s;
const std::string kMarkerLine = gamefile::codeMarker() + "\r\n";

// Only lines of no length are dropped: one of three spaces stays, and a lone LF inside a line is
// copied as it is.
TEST(CompiledBytes, RuntimeMarkerAndTheNonEmptyLines) {
  struct Case { std::vector<std::string> lines; std::string section; };
  const Case cases[] = {
      {{}, ""},
      {{"Title=T", "", "Card=A", "", ""}, "Title=T\r\nCard=A\r\n"},
      {{"   ", "Card=A"}, "   \r\nCard=A\r\n"},
      {{"a\nb\nc"}, "a\nb\nc\r\n"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(*gamefile::compiledBytes(kRuntime, c.lines), kRuntime + kMarkerLine + c.section);
}

// Section lines end at CR LF alone, so the lone CR and LF inside "Text=a\rb\nc" come back in one
// line. No line here is empty, since an empty one would be dropped and the lists would differ.
TEST(CompiledBytes, ReadBackGivesTheLines) {
  const std::vector<std::string> lines = {"Title=T", "Card=A", "Text=a\rb\nc", "Action1=[Start]"};
  const std::string compiled = *gamefile::compiledBytes(kRuntime, lines);
  const lines::LineRange section(compiled, gamefile::nextSectionLine);
  EXPECT_EQ(std::vector<std::string>(section.begin(), section.end()), lines);
}

class Compile : public ::testing::Test {
 protected:
  Compile() {
    folder.write("dd.dat", kRuntime);
    // The execute bits give the mode check something to find that a newly created file would not
    // normally have.
    fs::permissions(folder.path("dd.dat"), fs::perms(0755));
  }
  // Runs the command with the answer given to its question.
  void compile(const char* answer) {
    Harness h(folder);
    // The answer is queued before the command runs, because compilegame() asks its question and
    // returns within the one call.
    h.hp().window().feed(platform::headless::parseKeyScript(answer));
    h.form().compilegame();
    asks_ = h.rec().of("ask");
    boxes_.clear();
    for (const auto& b : h.rec().of("box")) boxes_.push_back(b.at(1));
  }
  std::vector<std::string> folderFiles() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder.dir())) names.push_back(e.path().filename());
    // A directory is listed in no particular order, so the names are sorted before lists are
    // compared. Capitals sort first: Output.exe comes before cards.txt.
    std::sort(names.begin(), names.end());
    return names;
  }

  GameFolder folder;
  std::vector<std::vector<std::string>> asks_;
  std::vector<std::string> boxes_;
};

TEST_F(Compile, NoLeavesOutputAlone) {
  folder.cards({"Card=A"});
  folder.write("Output.exe", "old");
  compile("no");
  ASSERT_EQ(asks_.size(), 1u);
  EXPECT_EQ(asks_[0], (std::vector<std::string>{"Compile", kQuestion, "no"}));
  EXPECT_TRUE(boxes_.empty());
  EXPECT_EQ(folder.read("Output.exe"), "old");
}

TEST_F(Compile, YesWritesTheGameAndKeepsTheRuntimesMode) {
  folder.write("cards.txt", "Title=T\r\n\r\nCard=A\r\n  \r\nText=a\nb\rCard=B");
  folder.write("Output.exe", "old");
  compile("yes");
  EXPECT_EQ(boxes_, std::vector<std::string>{"Game compiled"});
  const std::string first = folder.read("Output.exe");
  // Every line as cards.txt is read (a lone LF ends one too), each with CR LF.
  EXPECT_EQ(first, kRuntime + kMarkerLine + "Title=T\r\nCard=A\r\n  \r\nText=a\r\nb\r\nCard=B\r\n");
  EXPECT_EQ(fs::status(folder.path("Output.exe")).permissions() & fs::perms::all, fs::perms(0755));
  // A second run over its own output must give the same bytes, so nothing of the earlier
  // Output.exe may find its way into the new one.
  compile("yes");
  EXPECT_EQ(folder.read("Output.exe"), first);
  EXPECT_EQ(folderFiles(), (std::vector<std::string>{"Output.exe", "cards.txt", "dd.dat"}));
}

TEST_F(Compile, FailuresAreNamedAndLeaveOutputAlone) {
  struct Case { const char* what; void (*prepare)(const GameFolder&); std::string named; };
  // The last case's cards.txt is itself 8 bytes under the limit, but the 29 bytes of the runtime
  // alone already take the compiled game over it.
  const Case cases[] = {
      {"missing dd.dat", [](const GameFolder& f) { fs::remove(f.path("dd.dat")); }, "dd.dat"},
      {"missing cards.txt", [](const GameFolder& f) { fs::remove(f.path("cards.txt")); }, "cards.txt"},
      {"unwritable Output.exe",
       [](const GameFolder& f) {
         fs::remove(f.path("Output.exe"));
         // A directory of that name cannot be replaced by a file whatever rights the test runs
         // with, which permission bits would not ensure.
         fs::create_directory(f.path("Output.exe"));
       },
       "Output.exe"},
      {"unreadable cards.txt",
       [](const GameFolder& f) {
         fs::remove(f.path("cards.txt"));
         fs::create_symlink("/proc/self/mem", f.path("cards.txt"));  // fails on reading
       },
       "cards.txt could not be read"},
      {"cards.txt over the limit",
       [](const GameFolder& f) { f.write("cards.txt", std::string(limits::kMaxGameFileBytes + 1, 'x')); },
       "cards.txt is larger than 64 MiB"},
      {"a compiled game over the limit",
       [](const GameFolder& f) { f.write("cards.txt", std::string(limits::kMaxGameFileBytes - 8, 'x')); },
       "the compiled game would be larger than 64 MiB"},
  };
  for (const Case& c : cases) {
    folder.write("dd.dat", kRuntime);
    fs::remove(folder.path("cards.txt"));  // not written through the link of the case before
    folder.cards({"Card=A"});
    // The directory left by the unwritable case has to go before a file of the same name can be
    // written.
    if (fs::is_directory(folder.path("Output.exe"))) fs::remove(folder.path("Output.exe"));
    folder.write("Output.exe", "old");
    c.prepare(folder);
    // Listed after prepare, so that files the case itself removed or added do not count as
    // changes.
    const auto before = folderFiles();
    compile("yes");
    ASSERT_EQ(boxes_.size(), 1u) << c.what;
    EXPECT_EQ(boxes_[0].rfind("Compile failed: ", 0), 0u) << boxes_[0];
    EXPECT_NE(boxes_[0].find(c.named), std::string::npos) << boxes_[0];
    if (!fs::is_directory(folder.path("Output.exe"))) {
      EXPECT_EQ(folder.read("Output.exe"), "old") << c.what;
    }
    EXPECT_EQ(folderFiles(), before) << c.what;  // no temporary file left behind
  }
}

// Output.exe through a link to its own input, a runtime that is a compiled
// game, a line the compiled game would cut: refused, and every file kept.
TEST_F(Compile, RefusesWhatWouldLoseTheGameOrItsRuntime) {
  struct Case { const char* what; void (*prepare)(const GameFolder&); std::string why; };
  const Case cases[] = {
      {"Output.exe a symlink to cards.txt",
       [](const GameFolder& f) { fs::create_symlink("cards.txt", f.path("Output.exe")); },
       "Output.exe is cards.txt itself"},
      {"Output.exe a hard link to dd.dat",
       [](const GameFolder& f) { fs::create_hard_link(f.path("dd.dat"), f.path("Output.exe")); },
       "Output.exe is dd.dat itself"},
      {"dd.dat a compiled game",
       [](const GameFolder& f) { f.write("dd.dat", kRuntime + kMarkerLine + "Card=Old\r\n"); },
       "dd.dat already holds a compiled game; put a clean runtime in its place"},
      {"a line with the marker",
       [](const GameFolder& f) { f.cards({"Card=A", "Text=" + gamefile::codeMarker()}); },
       "line 2 of cards.txt: " + gamefile::markerLineError()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Removes a link itself and not the file it leads to, and frees the name, which creating the
    // next link needs. It comes before the writes so that dd.dat and cards.txt are no longer
    // shared with Output.exe.
    fs::remove_all(folder.path("Output.exe"));
    folder.write("dd.dat", kRuntime);
    folder.cards({"Card=A"});
    c.prepare(folder);
    const auto before = folderFiles();
    const std::string runtime = folder.read("dd.dat"), cards = folder.read("cards.txt");
    compile("yes");
    EXPECT_EQ(boxes_, std::vector<std::string>{"Compile failed: " + c.why +
                                               ".  Output.exe was not changed."});
    EXPECT_EQ(folder.read("dd.dat"), runtime);
    EXPECT_EQ(folder.read("cards.txt"), cards);
    EXPECT_EQ(folderFiles(), before);
  }
}

// The loader starts a line afresh behind every marker, and only the capitals
// are the marker: the reason compile refuses such a line, and only such.
TEST(CompiledBytes, OnlyALineWithTheMarkerInCapitalsIsCut) {
  const std::string marker = gamefile::codeMarker();
  using Lines = std::vector<std::string>;
  // What stands before the marker on its line is lost as well. In the first case "Title=A " goes,
  // then the marker, then the two bytes " g", leaving "ame". Behind the real marker line those two
  // bytes are its CR LF.
  const struct { std::string line; Lines readBack; } cases[] = {
      {"Title=A " + marker + " game", {"ame", "Card=A"}},  // two bytes go with the marker
      {"Text=" + marker, {"Card=A"}},                       // its line end too
      {"Title=A *code* game", {"Title=A *code* game", "Card=A"}},
      {"Title=A *Code* game", {"Title=A *Code* game", "Card=A"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    const Lines lines = {c.line, "Card=A"};
    const std::string compiled = *gamefile::compiledBytes(kRuntime, lines);
    const lines::LineRange section(compiled, gamefile::nextSectionLine);
    EXPECT_EQ(Lines(section.begin(), section.end()), c.readBack);
    // The result counts lines from 1, with 0 for no marker; the line under test is the first,
    // hence 1.
    EXPECT_EQ(gamefile::firstMarkerLine(lines), c.readBack == lines ? 0u : 1u);
  }
}

// The compiled game starts as a game of its own, under any name and in any
// folder, and never enters the testing phase.
TEST_F(Compile, CompiledGameStartsStraightIntoPlay) {
  folder.addMenuSounds();
  folder.cards({"Title=Packed", "", "Card=A", "Option1=Go", "Action1=[Start]"});
  compile("yes");
  ASSERT_EQ(boxes_, std::vector<std::string>{"Game compiled"});

  // This folder is given neither cards.txt nor dd.dat, so the game can only come from the compiled
  // file.
  GameFolder elsewhere;
  elsewhere.addMenuSounds();
  elsewhere.write("Some Game.bin", folder.read("Output.exe"));
  for (const auto& [where, name] : {std::pair{&folder, std::string("Output.exe")},
                                    std::pair{&elsewhere, std::string("Some Game.bin")}}) {
    Harness h(*where, seeded(), name);
    ASSERT_FALSE(h.load()) << name;
    EXPECT_TRUE(h.rec().of("box").empty()) << name;
    EXPECT_EQ(h.form().testingphase, 0);
    EXPECT_EQ(h.said(), std::vector<std::string>{
                            "Packed.  Using Orvath's Vantorel engine, version 0.3b."});
  }

  // The same file is played through the author tool, whose output names each event before a tab:
  // no box may appear, and the title must be spoken.
  std::ostringstream out, err;
  EXPECT_EQ(author::runAuthorTool({"play", elsewhere.path("Some Game.bin")}, out, err), 0) << err.str();
  EXPECT_EQ(out.str().find("box\t"), std::string::npos) << out.str();
  EXPECT_NE(out.str().find("say\tPacked.  Using"), std::string::npos) << out.str();
}

}  // namespace
}  // namespace vt::test
