#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>

#include "author/command_line.h"
#include "base/limits.h"
#include "fixture.h"
#include "gamefile/gamelines.h"
#include "platform/posix/files_posix.h"

namespace vt::test {
namespace {

namespace fs = std::filesystem;

// A cards.txt that opens but fails on the first read, also for root: the
// process's own memory at address 0.
void makeUnreadable(const GameFolder& folder, const std::string& name) {
  fs::remove(folder.path(name));
  fs::create_symlink("/proc/self/mem", folder.path(name));
}

// One byte over the limit; the lines themselves would load.
std::string oversized() {
  std::string bytes = "Card=A\r\nOption1=Go\r\nAction1=[Start]\r\n";
  bytes.resize(limits::kMaxGameFileBytes + 1, '\n');
  return bytes;
}

TEST(GameFile, ReadUpToTheLimitAndNoFurther) {
  GameFolder folder;
  platform::posix::PosixFiles files(folder.path("vantorel"));
  std::string atLimit = oversized();
  atLimit.pop_back();
  folder.write("cards.txt", atLimit);
  const auto read = gamefile::readGameFile(files, folder.path("cards.txt"), "cards.txt");
  ASSERT_TRUE(read) << read.error();
  EXPECT_EQ(read->size(), limits::kMaxGameFileBytes);

  folder.write("cards.txt", oversized());
  const auto over = gamefile::readGameFile(files, folder.path("cards.txt"), "cards.txt");
  ASSERT_FALSE(over);
  EXPECT_EQ(over.error(), "cards.txt is larger than 64 MiB, the most a game file may be");

  const auto head = files.readHead(folder.path("cards.txt"), 5);
  ASSERT_TRUE(head);
  EXPECT_EQ(*head, "Card=");
}

// The posix files read a compiled game's section in pieces; whatever the
// file, they give what reading it whole and cutting it gives, also where a
// piece ends inside the marker, and a compiled game over the limit is
// refused as a whole file is.
TEST(GameFile, TheSectionReadsInPiecesAsTheWholeFileCutsIt) {
  GameFolder folder;
  platform::posix::PosixFiles files(folder.path("vantorel"));
  const std::string& marker = gamefile::codeMarker();
  constexpr std::size_t piece = 1 << 16;
  const std::string lines = "\r\nCard=A\r\nOption1=Go\r\nAction1=[Start]\r\n";
  const struct {
    const char* what;
    std::string bytes;
    std::size_t most;
  } cases[] = {
      {"marker first", marker + lines, 1000},
      {"marker after a head", std::string(70000, 'x') + marker + lines + marker + lines, 1 << 20},
      {"marker cut by a piece's end", std::string(piece - 3, 'x') + marker + lines, 1 << 20},
      {"marker just after a piece", std::string(piece, '*') + marker + lines, 1 << 20},
      {"marker at the very end", std::string(piece + 9, 'x') + marker, 1 << 20},
      {"half a marker at the end", std::string(piece + 9, 'x') + marker.substr(0, 3), 1 << 20},
      {"no marker", std::string(3 * piece + 5, 'y'), 1 << 20},
      {"marker past the bytes read", std::string(piece, 'x') + marker + lines, piece + 2},
      {"empty", "", 100},
  };
  for (const auto& c : cases) {
    folder.write("game.exe", c.bytes);
    const auto pieces = files.readFromMarker(folder.path("game.exe"), marker, c.most);
    const auto whole = files.Files::readFromMarker(folder.path("game.exe"), marker, c.most);
    ASSERT_TRUE(pieces && whole) << c.what;
    EXPECT_EQ(pieces->bytes, whole->bytes) << c.what;
    EXPECT_EQ(pieces->fileBytes, std::min(c.bytes.size(), c.most)) << c.what;
    EXPECT_EQ(whole->fileBytes, pieces->fileBytes) << c.what;
  }
  EXPECT_FALSE(files.readFromMarker(folder.path("nothing.exe"), marker, 100));

  folder.write("game.exe", marker + oversized());
  const auto over = gamefile::readGameSection(files, folder.path("game.exe"), "game.exe");
  ASSERT_FALSE(over);
  EXPECT_EQ(over.error(), "game.exe is larger than 64 MiB, the most a game file may be");
}

// The runtime and every author command tell the same reason, not "no card".
TEST(GameFile, EveryCommandTellsWhyTheGameFileWasNotLoaded) {
  struct Case {
    const char* what;
    void (*spoil)(const GameFolder&);
    std::string told;
  };
  const Case cases[] = {
      {"larger than the limit",
       [](const GameFolder& f) { f.write("cards.txt", oversized()); },
       "cards.txt is larger than 64 MiB, the most a game file may be"},
      {"unreadable", [](const GameFolder& f) { makeUnreadable(f, "cards.txt"); },
       "cards.txt could not be read (cannot read "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameFolder folder;
    folder.addMenuSounds();
    folder.write("dd.dat", "runtime");
    c.spoil(folder);
    const struct {
      std::vector<std::string> args;
      int status;
      bool onOut;  // play tells it in the transcript, as the runtime shows it
    } commands[] = {
        {{"play", folder.dir()}, 1, true},
        {{"check", folder.dir()}, 2, false},
        {{"randomtest", folder.dir()}, 2, false},
        {{"compile", folder.dir()}, 1, false},
    };
    for (const auto& command : commands) {
      SCOPED_TRACE(command.args[0]);
      std::ostringstream out, err;
      EXPECT_EQ(author::runAuthorTool(command.args, out, err), command.status);
      const std::string& told = command.onOut ? out.str() : err.str();
      EXPECT_NE(told.find(c.told), std::string::npos) << "out: " << out.str() << "err: " << err.str();
      if (command.onOut) {
        EXPECT_NE(told.find("box\t" + std::string(platform::kProgramTitle) + "\t" + c.told), std::string::npos) << told;
        EXPECT_NE(told.find("No cards found"), std::string::npos) << told;
      }
    }
    EXPECT_FALSE(folder.has("Output.exe"));
  }
}

}  // namespace
}  // namespace vt::test
