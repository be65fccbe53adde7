// Setting up a testing folder and packaging a game for players.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <sstream>

#include "author/check.h"
#include "author/new_folder.h"
#include "author/package.h"
#include "author/randomtest.h"
#include "author_tool_run.h"
#include "fixture.h"
#include "gamefile/compile.h"
#include "gamefile/gamelines.h"

namespace vt::author {
namespace {

namespace fs = std::filesystem;
using test::GameFolder;
using test::namesIn;
using test::tool;
using test::ToolRun;

// The literal is split after \x7f because the E that follows would otherwise be read as another
// hex digit. The explicit length carries the bytes past the embedded zero, where a constructor
// taking a plain C string would stop.
const std::string kRuntime = std::string("\x7f" "ELF runtime\0bytes", 17);

// Tests the owner's execute bit. A path that stat cannot find counts as not executable, so a file
// that was not made fails the expectation too.
bool executable(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && (st.st_mode & 0100);
}

// A build's dist folder: the runtime, dd.dat and the menu sounds.
void makeDist(const GameFolder& dist, bool runtime = true) {
  dist.addMenuSounds();
  if (!runtime) return;
  for (const char* name : {"vantorel", "dd.dat"}) {
    dist.write(name, kRuntime);
    ::chmod(dist.path(name).c_str(), 0755);
  }
}

TEST(AuthorNew, MakesAReadyTestingFolderWhoseGameChecksCleanAndEnds) {
  GameFolder dist, work;
  makeDist(dist);
  const std::string folder = work.path("games/first");
  const ToolRun r = tool({"new", folder, "--from", dist.dir()});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(namesIn(folder),
            (std::vector<std::string>{"cards.txt", "dd.dat", "sounds/menu/JAWS.wav",
                                      "sounds/menu/NVDA.wav", "sounds/menu/SAPI.wav",
                                      "sounds/menu/WE.wav", "sounds/menu/arrows.wav",
                                      "sounds/menu/enter.wav", "vantorel"}));
  EXPECT_EQ(test::readFile(folder + "/vantorel"), kRuntime);
  EXPECT_TRUE(executable(folder + "/vantorel"));
  EXPECT_EQ(test::readFile(folder + "/sounds/menu/arrows.wav"), dist.read("sounds/menu/arrows.wav"));
  EXPECT_EQ(test::readFile(folder + "/cards.txt"), starterCards());
  EXPECT_NE(r.out.find("vantorel-author check " + folder), std::string::npos) << r.out;

  const Result<GameSource> located = locateGame(folder);
  ASSERT_TRUE(located) << located.error();
  const GameSource& source = *located;
  const CheckResult found = checkGame(source);
  // front() is evaluated only when the expectation fails, that is when the list has an entry, so
  // an empty list is never read.
  EXPECT_TRUE(found.findings.empty()) << found.findings.front().message;
  // Plays 100 games of at most 200 options each with seed 3. All must reach an end, and each card
  // and option must have come into play, so an edit of the starter cards that adds a dead end or
  // an unreachable card fails here.
  const RandomTestReport played = runRandomTest(source, {100, 200, 3});
  EXPECT_EQ(played.reachedEnd, 100);
  EXPECT_TRUE(played.neverDrawn.empty());
  EXPECT_TRUE(played.neverAccepted.empty());
}

// A cards.txt with content, whatever its letter case, makes the command refuse with status 1. An
// empty one counts as no game and is filled with the starter cards, while unrelated files stay
// beside the new ones.
TEST(AuthorNew, AFolderThatHoldsAGameIsLeftAsItWas) {
  GameFolder dist;
  makeDist(dist);
  const struct {
    std::string what;
    std::string name, cards;
    int status;
  } cases[] = {
      {"a game", "cards.txt", "Card=Mine\r\n", 1},
      {"a game in another letter case", "Cards.TXT", "Card=Mine\r\n", 1},
      {"an empty cards.txt", "cards.txt", "", 0},
      {"other files only", "notes.txt", "my notes", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    GameFolder folder;
    folder.write(c.name, c.cards);
    const ToolRun r = tool({"new", folder.dir(), "--from", dist.dir()});
    EXPECT_EQ(r.status, c.status) << r.err;
    if (c.status == 1) {
      EXPECT_NE(r.err.find("already holds a game"), std::string::npos) << r.err;
      // The list must be just the one file: a refusal adds neither a sound nor a runtime.
      EXPECT_EQ(namesIn(folder.dir()), std::vector<std::string>{c.name});
      EXPECT_EQ(folder.read(c.name), c.cards);
    } else {
      EXPECT_EQ(folder.read("cards.txt"), starterCards());
      if (c.name != "cards.txt") {
        EXPECT_EQ(folder.read(c.name), c.cards);
      }
    }
  }
}

// Separates two failures. Without a runtime the folder is still made with its cards and sounds,
// and the status is 1. Without menu sounds to copy the status is 2 and nothing is made.
TEST(AuthorNew, ABuildWithoutTheRuntimeSaysSoAndMakesTheRest) {
  GameFolder dist, work;
  makeDist(dist, false);
  const std::string folder = work.path("first");
  const ToolRun r = tool({"new", folder, "--from", dist.dir()});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("there is no runtime in " + dist.dir()), std::string::npos) << r.err;
  EXPECT_EQ(test::readFile(folder + "/cards.txt"), starterCards());
  EXPECT_TRUE(fs::exists(folder + "/sounds/menu/arrows.wav"));
  EXPECT_FALSE(fs::exists(folder + "/vantorel"));

  GameFolder empty;
  const ToolRun none = tool({"new", work.path("second"), "--from", empty.dir()});
  EXPECT_EQ(none.status, 2);
  EXPECT_NE(none.err.find("no menu sounds"), std::string::npos) << none.err;
  EXPECT_FALSE(fs::exists(work.path("second")));
}

TEST(AuthorPackage, TheFileNameComesFromTheTitle) {
  // Characters such as : / ? and the tab become spaces, runs of spaces shrink to one, and spaces
  // and dots at the ends go; a title with nothing left gets the default name. The cap is 100 bytes
  // of UTF-8: 99 letters and an accented one need 99 + 2 = 101, so the last character is dropped
  // whole.
  const struct {
    std::string title, name;
  } cases[] = {
      {"The Lamp", "The Lamp"},
      {"Dragon: The Return", "Dragon The Return"},
      {"AC/DC \\ \"live\" <2> | a*b?", "AC DC live 2 a b"},
      {"tab\there", "tab here"},
      {"  ..hidden..  ", "hidden"},
      {"Caf\xe9", "Caf\xc3\xa9"},  // 8-bit game text, a UTF-8 file name
      {"", "Untitled game"},
      {"???", "Untitled game"},
      {std::string(150, 'x'), std::string(100, 'x')},
      {std::string(99, 'x') + "\xe9", std::string(99, 'x')},  // no half a character
  };
  for (const auto& c : cases) EXPECT_EQ(gameFileName(c.title), c.name) << c.title;
}

// A game naming its media in every way an author might: an MP3= line, tags
// with backslashes and another letter case, a missing file, and names that
// climb out of the folder or back into it.
void writePackagedGame(const GameFolder& folder, const std::string& extraAction = "") {
  folder.addMenuSounds();
  folder.write("dd.dat", kRuntime);
  ::chmod(folder.path("dd.dat").c_str(), 0755);
  folder.write("music/theme.mp3", "MP3 bytes");
  // On disk the name is lower case, while the cards say Sounds\Door.WAV with two spaces before the
  // bracket. Finding it takes a lookup that turns the backslash, ignores case and drops the outer
  // spaces.
  folder.write("sounds/door.wav", folder.read("sounds/menu/arrows.wav"));
  folder.write("b.wav", folder.read("sounds/menu/enter.wav"));
  // This file puts the folder a on disk. The path a/../b.wav opens on Linux only when a exists,
  // even though the name leads back to b.wav.
  folder.write("a/notes.txt", "a folder the engine passes through");
  folder.write("unused.wav", "never named");
  // Action1 is the sixth line of the cards, so whatever extraAction names is reported at
  // cards.txt:6. The theme is named twice, by the MP3= line and by Action2, and counts as one
  // file.
  folder.cards({"Title=Dragon: Return/2", "MP3=music/theme.mp3", "Card=Gate", "Text=A gate.",
                "Option1=Knock", "Action1=[Start][WAV=Sounds\\Door.WAV  ][WAV=a/../b.wav]" + extraAction,
                "Option2=Leave", "Action2=[MP3=music/theme.mp3][End]"});
}

TEST(AuthorPackage, APlayerFolderOfTheCompiledGameItsMediaAndTheMenuSounds) {
  GameFolder folder, out;
  writePackagedGame(folder);
  const ToolRun r = tool({"package", folder.dir(), "--output", out.dir()});
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  // Media are written under the spelling the cards use, so Sounds/Door.WAV stands apart from
  // sounds/menu. The cards, dd.dat, unused.wav and a/notes.txt must not appear.
  EXPECT_EQ(namesIn(out.dir()),
            (std::vector<std::string>{"Dragon Return 2", "Sounds/Door.WAV", "b.wav",
                                      "music/theme.mp3", "sounds/menu/JAWS.wav",
                                      "sounds/menu/NVDA.wav", "sounds/menu/SAPI.wav",
                                      "sounds/menu/WE.wav", "sounds/menu/arrows.wav",
                                      "sounds/menu/enter.wav"}));
  std::vector<std::string> lines;
  std::istringstream cards(folder.read("cards.txt"));
  // getline takes off the newline and substr the last character before it, the carriage return of
  // a CRLF ending, which leaves the bare lines for compiledBytes.
  for (std::string l; std::getline(cards, l);) lines.push_back(l.substr(0, l.size() - 1));
  EXPECT_EQ(out.read("Dragon Return 2"), *gamefile::compiledBytes(kRuntime, lines));
  EXPECT_TRUE(executable(out.path("Dragon Return 2")));
  EXPECT_EQ(out.read("Sounds/Door.WAV"), folder.read("sounds/door.wav"));
  EXPECT_TRUE(fs::is_directory(out.path("a"))) << "a/../b.wav needs it";
  EXPECT_NE(r.out.find("3 sound and music files"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("6 menu sounds"), std::string::npos) << r.out;

  // The player's folder plays as it is: the game loads from its own file and
  // finds every sound.
  std::istringstream keys("Down Down Enter");
  // With "--keys -" the keys come from standard input, so cin borrows this stream's buffer. The
  // old one goes back right after the call, before keys is destroyed and before a later test can
  // read from cin.
  std::streambuf* saved = std::cin.rdbuf(keys.rdbuf());
  const ToolRun played = tool({"play", "--keys", "-", out.path("Dragon Return 2")});
  std::cin.rdbuf(saved);
  EXPECT_EQ(played.status, 0) << played.err;
  EXPECT_NE(played.out.find("say\tDragon: Return/2.  Using"), std::string::npos) << played.out;
  EXPECT_NE(played.out.find("sound\t/Sounds\\\\Door.WAV"), std::string::npos) << played.out;
  EXPECT_NE(played.out.find("sound\t/a/../b.wav"), std::string::npos) << played.out;
  EXPECT_FALSE(out.has("debuglog.txt")) << out.read("debuglog.txt");

  // Packaged again, by default into the game folder's "package".
  const ToolRun again = tool({"package", folder.path("cards.txt")});
  EXPECT_EQ(again.status, 0) << again.err;
  EXPECT_TRUE(folder.has("package/Dragon Return 2"));
}

TEST(AuthorPackage, WhatTheFolderLacksIsReportedAndExitsWith1) {
  GameFolder folder, out, elsewhere;
  // The engine drops only the spaces around a sound's name: with a tab, b.wav
  // is not the file it opens. Nor does it take ".." through a link.
  writePackagedGame(folder, "[WAV=gone.wav][WAV=../outside.wav][WAV=sub/../../far.wav][WAV=\tb.wav]"
                            "[WAV=C:\\x.wav][WAV=link/../secret.wav]");
  folder.write("../outside.wav", "beside the game folder");
  elsewhere.write("secret.wav", "not the game's");
  // The link leads to elsewhere/sub, so the system would open link/../secret.wav as
  // elsewhere/secret.wav, a real file. Read as text, the same name means secret.wav in the game
  // folder, which is not there. The package must report it as absent and not copy the outside
  // file.
  fs::create_directory(elsewhere.path("sub"));
  fs::create_directory_symlink(elsewhere.path("sub"), folder.path("link"));
  const ToolRun r = tool({"package", folder.dir(), "--output", out.dir()});
  EXPECT_EQ(r.status, 1);
  const std::string at = folder.dir() + "/cards.txt:6: ";
  EXPECT_NE(r.out.find("missing: " + at + "\"gone.wav\" is not in the game folder\n"),
            std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("missing: " + at + "\"../outside.wav\" lies outside the game folder, so "
                                          "it was not copied\n"),
            std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("\"sub/../../far.wav\" lies outside"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("\"\tb.wav\" is not in the game folder"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("\"C:\\x.wav\" lies outside"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("\"link/../secret.wav\" is not in the game folder"), std::string::npos)
      << r.out;
  EXPECT_NE(r.err.find("lacks 6 files"), std::string::npos) << r.err;
  EXPECT_TRUE(out.has("Dragon Return 2")) << "the rest is packaged";
  const std::vector<std::string> packaged = namesIn(out.dir());
  EXPECT_EQ(std::count(packaged.begin(), packaged.end(), "outside.wav"), 0);
  EXPECT_EQ(std::count(packaged.begin(), packaged.end(), "secret.wav"), 0);
  // The file sits beside the game folder, not in it, so the test removes it itself.
  fs::remove(folder.path("../outside.wav"));
}

// For Windows players: the Windows runtime compiles the game into a .exe,
// from the cards or from a game compiled for Linux; a Linux runtime is refused.
TEST(AuthorPackage, AWindowsPackageIsCompiledWithTheWindowsRuntime) {
  GameFolder folder, windows;
  writePackagedGame(folder);
  const std::string windowsRuntime = std::string("MZ\x90\0windows runtime", 19);
  windows.write("dd.dat", windowsRuntime);
  std::vector<std::string> lines;
  std::istringstream cards(folder.read("cards.txt"));
  for (std::string l; std::getline(cards, l);) lines.push_back(l.substr(0, l.size() - 1));
  const std::string compiled = *gamefile::compiledBytes(windowsRuntime, lines);

  const ToolRun fromCards = tool({"package", folder.dir(), "--target", "windows", "--runtime",
                                  windows.path("dd.dat"), "--output", folder.path("win")});
  ASSERT_EQ(fromCards.status, 0) << fromCards.err;
  EXPECT_EQ(folder.read("win/Dragon Return 2.exe"), compiled);
  EXPECT_TRUE(folder.has("win/Sounds/Door.WAV"));
  EXPECT_NE(fromCards.out.find("Dragon Return 2.exe    the game"), std::string::npos) << fromCards.out;

  ASSERT_EQ(tool({"package", folder.dir(), "--output", folder.path("linux")}).status, 0);
  const ToolRun fromLinux = tool({"package", folder.path("linux/Dragon Return 2"), "--target",
                                  "windows", "--runtime", windows.path("dd.dat")});
  ASSERT_EQ(fromLinux.status, 0) << fromLinux.err;
  // Equal bytes show that the card lines came back whole out of the Linux game and that none of
  // its runtime was carried over. Without --output the package folder lands beside the given game.
  EXPECT_EQ(folder.read("linux/package/Dragon Return 2.exe"), compiled);

  // Without --runtime the folder's dd.dat is used; its bytes are refused and no .exe is left. That
  // is status 1, while an unknown target is a mistake in the command itself and gives 2.
  const ToolRun linuxRuntime = tool({"package", folder.dir(), "--target", "windows",
                                     "--output", folder.path("wrong")});
  EXPECT_EQ(linuxRuntime.status, 1);
  EXPECT_NE(linuxRuntime.err.find("is no Windows runtime"), std::string::npos) << linuxRuntime.err;
  EXPECT_FALSE(folder.has("wrong/Dragon Return 2.exe"));
  EXPECT_EQ(tool({"package", folder.dir(), "--target", "macos"}).status, 2);
}

TEST(AuthorPackage, NoPackageWithoutARuntimeOrOverTheGameFolder) {
  GameFolder folder;
  writePackagedGame(folder);
  // The trailing /. names the same folder with other text, so comparing the two strings would miss
  // it.
  const ToolRun over = tool({"package", folder.dir(), "--output", folder.dir() + "/."});
  EXPECT_EQ(over.status, 1);
  EXPECT_NE(over.err.find("cannot be the game folder"), std::string::npos) << over.err;

  // dd.dat is the runtime the game is compiled with, so without it the command stops, makes no
  // folder and names the command that sets one up.
  fs::remove(folder.path("dd.dat"));
  const ToolRun noRuntime = tool({"package", folder.dir()});
  EXPECT_EQ(noRuntime.status, 1);
  EXPECT_NE(noRuntime.err.find("vantorel-author new FOLDER"), std::string::npos) << noRuntime.err;
  EXPECT_FALSE(folder.has("package"));

  EXPECT_EQ(tool({"package", folder.path("nothing")}).status, 2);
}

// The package compiles the game as compile does, and refuses what it refuses.
TEST(AuthorPackage, NoPackageOfAGameThatWouldNotCompileWhole) {
  const std::string marker = gamefile::codeMarker();
  // The first runtime already carries the card Old. In the second case the marker stands in the
  // title, the first line, hence the cards.txt:1 in the message.
  const struct {
    std::string what;
    std::string runtime;
    std::vector<std::string> cards;
    std::string says;
  } cases[] = {
      {"a runtime holding a game", *gamefile::compiledBytes(kRuntime, std::vector<std::string>{"Card=Old"}),
       {"Card=A", "Option1=Go", "Action1=[Start]"}, "already holds a compiled game"},
      {"a line with the marker", kRuntime,
       {"Title=The " + marker, "Card=A", "Option1=Go", "Action1=[Start]"},
       "/cards.txt:1: " + gamefile::markerLineError()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    GameFolder folder;
    folder.write("dd.dat", c.runtime);
    folder.cards(c.cards);
    const ToolRun r = tool({"package", folder.dir()});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    EXPECT_FALSE(folder.has("package"));
  }
}

}  // namespace
}  // namespace vt::author
