/*
 * Runs the compile command inside the test process on small game folders and checks the bytes it
 * writes, the failures it reports and the files it must leave untouched. writeGame sets up a
 * folder with a runtime and a game file, and compile() passes arguments to runAuthorTool and hands
 * back the status and the error text. The in-game command serves as the reference for the output,
 * which is the runtime's bytes followed by a marker line and the game. The refusal tests start
 * from a folder that would compile, spoil one thing, and look at the files again afterwards.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <sstream>

#include "author/command_line.h"
#include "fixture.h"
#include "gamefile/gamelines.h"
#include "platform/headless/keyscript.h"

namespace vt::author {
namespace {

using test::GameFolder;

// A runtime stand-in and a game file with the line ends the compile must
// keep or drop: blank lines, every kind of line end, a last line without
// an end.
void writeGame(const GameFolder& folder) {
  // The length is given because the text holds a zero byte, where a plain C string would end: 1 +
  // 11 + 1 + 2 + 6 = 21 bytes. The literal is split after \x7f since E and F are hex digits and
  // would be read into the escape.
  folder.write("dd.dat", std::string("\x7f"
                                     "ELF runtime\0\r\n bytes",
                                     21));
  ::chmod(folder.path("dd.dat").c_str(), 0755);
  folder.write(
      "cards.txt",
      "Title=Pack\r\n\r\nCard=Gate\rText=one\ntwo\r\n   \r\nOption1=Go\r\nAction1=[Start]");
}

int compile(const std::vector<std::string>& args, std::string* err = nullptr) {
  std::ostringstream out, e;
  std::vector<std::string> line = {"compile"};
  line.insert(line.end(), args.begin(), args.end());
  const int status = runAuthorTool(line, out, e);
  if (err) *err = e.str();
  return status;
}

TEST(AuthorCompile, WritesTheBytesOfTheInGameCommand) {
  GameFolder folder;
  writeGame(folder);
  {
    test::Harness h(folder);
    // The keys are fed before the call, as the test cannot type anything once compilegame() is
    // running.
    h.hp().window().feed(platform::headless::parseKeyScript("yes"));
    h.form().compilegame();
  }
  const std::string inGame = folder.read("Output.exe");
  // Two empty reads would compare equal below and prove nothing, so the test stops here.
  ASSERT_FALSE(inGame.empty());
  // With the first file gone, the Output.exe read next can only come from the tool.
  std::filesystem::remove(folder.path("Output.exe"));

  ASSERT_EQ(compile({folder.dir()}), 0);
  EXPECT_EQ(folder.read("Output.exe"), inGame) << "default output in the folder";
  ASSERT_EQ(compile({folder.path("cards.txt"), "--output", folder.path("Other.exe")}), 0);
  EXPECT_EQ(folder.read("Other.exe"), inGame) << "PATH given as the cards.txt";

  struct stat st;
  ASSERT_EQ(::stat(folder.path("Other.exe").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0755u) << "the runtime's permission bits";
}

TEST(AuthorCompile, RuntimeCanComeFromElsewhere) {
  GameFolder folder, other;
  writeGame(folder);
  other.write("Runtime.bin", "RT");
  ASSERT_EQ(compile({folder.dir(), "--runtime", other.path("Runtime.bin")}), 0);
  const std::string bytes = folder.read("Output.exe");
  EXPECT_EQ(bytes.substr(0, 2), "RT");
  // "RT" takes bytes 0 and 1; the next 8 are the six-character marker and its CRLF.
  EXPECT_EQ(bytes.substr(2, 8), gamefile::codeMarker() + "\r\n");
}

TEST(AuthorCompile, FailuresLeaveTheOutputAsItWas) {
  const struct {
    std::string what;
    std::string removed;  // from a complete folder
    std::vector<std::string> extra;
    std::string says;
  } cases[] = {
      {"no runtime", "dd.dat", {}, "dd.dat (name one with --runtime FILE, or make a folder that "
                                    "has it with vantorel-author new FOLDER)"},
      {"no game file", "cards.txt", {}, "cards.txt"},
      {"output cannot be written", "", {"--output", "/nonexistent-folder/Out.exe"}, "Out.exe"},
  };
  for (const auto& c : cases) {
    GameFolder folder;
    writeGame(folder);
    // An earlier result sits at the default output, so a failure that truncated or removed it
    // would show.
    folder.write("Output.exe", "old game");
    if (!c.removed.empty()) std::filesystem::remove(folder.path(c.removed));
    std::vector<std::string> args = {folder.dir()};
    args.insert(args.end(), c.extra.begin(), c.extra.end());
    std::string err;
    EXPECT_EQ(compile(args, &err), 1) << c.what;
    EXPECT_NE(err.find(c.says), std::string::npos) << c.what << ": " << err;
    EXPECT_EQ(folder.read("Output.exe"), "old game") << c.what;
    std::size_t files = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(folder.dir()))
      ++files;
    // Left are cards.txt, dd.dat and Output.exe, which makes 3, or 2 in the rows that removed one.
    EXPECT_EQ(files, c.removed.empty() ? 3u : 2u) << c.what << ": no temporary file stays";
  }
}

// An output that is the runtime or the game file under another name would
// replace it with the compiled game.
TEST(AuthorCompile, RefusesAnOutputThatIsItsOwnInput) {
  const struct {
    std::string what;
    std::string output;  // in the folder
    std::string link;    // made first: "hard" or "soft" to `target`
    std::string target;
    std::string says;
  } cases[] = {
      {"the game file by its name", "cards.txt", "", "", "the game file"},
      {"the game file through ./", "./cards.txt", "", "", "the game file"},
      {"the game file in capitals, as the folder finds it", "CARDS.TXT", "", "", "the game file"},
      {"a hard link to the game file", "Game.exe", "hard", "cards.txt", "the game file"},
      {"a symlink to the game file", "Game.exe", "soft", "cards.txt", "the game file"},
      {"the runtime by its name", "dd.dat", "", "", "the runtime"},
      {"the runtime in another case", "DD.dat", "", "", "the runtime"},
      {"a hard link to the runtime", "Game.exe", "hard", "dd.dat", "the runtime"},
      {"a symlink to the runtime", "Game.exe", "soft", "dd.dat", "the runtime"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    GameFolder folder;
    writeGame(folder);
    // A hard link is the same file under a second name of equal standing, so comparing paths
    // cannot detect it; the identity of the file has to be compared.
    if (c.link == "hard") std::filesystem::create_hard_link(folder.path(c.target), folder.path(c.output));
    // The target is a bare name, which is resolved from the folder the link lies in.
    if (c.link == "soft") std::filesystem::create_symlink(c.target, folder.path(c.output));
    const std::string runtime = folder.read("dd.dat"), cards = folder.read("cards.txt");
    std::string err;
    EXPECT_EQ(compile({folder.dir(), "--output", folder.path(c.output)}, &err), 1);
    EXPECT_NE(err.find(c.says), std::string::npos) << err;
    EXPECT_NE(err.find("itself (name another --output)"), std::string::npos) << err;
    EXPECT_EQ(folder.read("dd.dat"), runtime);
    EXPECT_EQ(folder.read("cards.txt"), cards);
    EXPECT_FALSE(folder.has("Output.exe"));
  }
}

TEST(AuthorCompile, RefusesARuntimeThatHoldsAGame) {
  GameFolder folder;
  writeGame(folder);
  ASSERT_EQ(compile({folder.dir()}), 0);
  std::string err;
  // The output has a name of its own, which keeps this refusal apart from the one for an output
  // that is the runtime.
  EXPECT_EQ(compile({folder.dir(), "--runtime", folder.path("Output.exe"), "--output",
                     folder.path("Twice.exe")},
                    &err),
            1);
  EXPECT_NE(err.find("the runtime " + folder.path("Output.exe") + " already holds a compiled game"),
            std::string::npos)
      << err;
  EXPECT_FALSE(folder.has("Twice.exe"));
}

// The tool names the line as check does: FILE:LINE: and the same text.
TEST(AuthorCompile, RefusesALineThatHoldsTheMarker) {
  GameFolder folder;
  writeGame(folder);
  folder.cards({"Title=Pack", "", "Card=Gate", "Text=" + gamefile::codeMarker() + " here",
                "Option1=Go", "Action1=[Start]"});
  folder.write("Output.exe", "old game");
  std::string err;
  EXPECT_EQ(compile({folder.dir()}, &err), 1);
  EXPECT_EQ(err, "vantorel-author compile: " + folder.path("cards.txt") + ":4: " +
                     gamefile::markerLineError() + "; " + folder.path("Output.exe") +
                     " was not changed\n");
  EXPECT_EQ(folder.read("Output.exe"), "old game");
}

}  // namespace
}  // namespace vt::author
