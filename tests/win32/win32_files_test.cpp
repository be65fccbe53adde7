// The Windows file layer on a real file system (under wine in CI).
#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/win32/ansi_text.h"
#include "platform/win32/win32_files.h"

namespace vt::platform::win32 {
namespace {

namespace fs = std::filesystem;

// A fresh folder; the core's paths are "folder\name".
class Win32FilesTest : public ::testing::Test {
 protected:
  // The folder name joins the process id and the test's name, so two tests or two runs at once do
  // not share one. The first remove_all clears what an earlier process with the same id may have
  // left, and names() then starts from nothing.
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("vantorel-files-" + std::to_string(GetCurrentProcessId()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Joined by hand with a backslash, since the tests compare this exact spelling with the path
  // inside an error message.
  std::string at(const std::string& name) const { return dir_.string() + "\\" + name; }
  // The stream is a temporary, so it is flushed and closed when the statement ends and the files
  // under test see all the bytes. Binary mode keeps "\n" from becoming "\r\n".
  void write(const std::string& name, const std::string& bytes) const {
    std::ofstream(dir_ / name, std::ios::binary) << bytes;
  }
  // A file that cannot be opened reads as an empty string, so a comparison with expected bytes
  // still fails for it.
  std::string read(const std::string& name) const {
    std::ifstream in(dir_ / name, std::ios::binary);
    std::ostringstream all;
    all << in.rdbuf();
    return all.str();
  }
  // Every name in the folder, to see that no temporary stays behind.
  std::vector<std::string> names() const {
    // A directory iterator promises no order, hence the sort. It goes by byte value, so
    // "Output.exe" stands before "copy.ini".
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(dir_)) out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
  }

  fs::path dir_;
  // The fixture's tests pass full paths built from dir_ and none asks for the executable, so no
  // game has to exist here.
  Win32Files files_{"C:\\games\\vantorel.exe"};
};

TEST_F(Win32FilesTest, ReadsBytesAsStoredWholeOrTheirHead) {
  write("cards.txt", "one\r\ntwo\rthree\nfour\xE9");
  EXPECT_EQ(*files_.readBytes(at("cards.txt")), "one\r\ntwo\rthree\nfour\xE9");
  // The limit counts bytes: "one" and its CR and LF make five. The whole file has 20, so a limit
  // of 100 gives all of it and is no failure.
  EXPECT_EQ(*files_.readHead(at("cards.txt"), 5), "one\r\n");
  EXPECT_EQ(*files_.readHead(at("cards.txt"), 100), "one\r\ntwo\rthree\nfour\xE9");
  // Both the file and the head asked for are longer than 65536 bytes, so a reader that stopped
  // after one block of that size would be seen.
  const std::string big(200000, 'x');
  write("big.dat", big);
  EXPECT_EQ(*files_.readBytes(at("big.dat")), big);
  EXPECT_EQ(files_.readHead(at("big.dat"), 70000)->size(), 70000u);
  // The file system's own rule on letter case.
  EXPECT_TRUE(files_.exists(at("CARDS.TXT")));
}

TEST_F(Win32FilesTest, SameFileSeesThroughSpellingsOfOneFile) {
  // Both files hold the same bytes, so an answer got by comparing contents would fail the check on
  // Output.exe.
  write("dd.dat", "runtime");
  write("Output.exe", "runtime");
  EXPECT_TRUE(files_.sameFile(at("dd.dat"), at("DD.DAT")));
  EXPECT_TRUE(files_.sameFile(at("dd.dat"), dir_.string() + "\\.\\dd.dat"));
  EXPECT_FALSE(files_.sameFile(at("dd.dat"), at("Output.exe")));
  EXPECT_FALSE(files_.sameFile(at("missing"), at("missing")));
}

TEST_F(Win32FilesTest, OnlyRegularFilesCountAsFiles) {
  fs::create_directories(dir_ / "sounds");
  // NUL and CON are device names that Windows may honour even behind a folder, where opening them
  // can succeed without any file being there.
  for (const std::string name : {"sounds", "NUL", "CON", "missing.wav"}) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(files_.exists(at(name)));
    EXPECT_FALSE(files_.readBytes(at(name)));
  }
}

TEST_F(Win32FilesTest, AtomicWritesReplaceWholeAndLeaveNoTemporary) {
  // The old text is longer than the 12 bytes that replace it, so a write over it without
  // truncation would leave a tail.
  write("progress.ini", "old contents that are longer");
  ASSERT_TRUE(files_.writeLinesAtomic(at("progress.ini"), {" 3 ", " 2 ", ""}));
  EXPECT_EQ(read("progress.ini"), " 3 \r\n 2 \r\n\r\n");
  // The length is given because the literal holds a zero byte; without it the string would end
  // after "MZ".
  ASSERT_TRUE(files_.writeBytesAtomic(at("Output.exe"), std::string("MZ\0\x01", 4), at("x")));
  EXPECT_EQ(read("Output.exe"), std::string("MZ\0\x01", 4));
  ASSERT_TRUE(files_.copy(at("progress.ini"), at("copy.ini")));
  EXPECT_EQ(read("copy.ini"), read("progress.ini"));
  EXPECT_EQ(names(), (std::vector<std::string>{"Output.exe", "copy.ini", "progress.ini"}));
}

TEST_F(Win32FilesTest, AFailedWriteSaysWhyAndLeavesNothingBehind) {
  // The target is a folder with something in it, so it can neither be written as a file nor be
  // quietly replaced.
  fs::create_directories(dir_ / "taken" / "inside");
  const Status s = files_.writeLinesAtomic(at("taken"), {"x"});
  EXPECT_EQ(s.error, "cannot write " + at("taken") + ": not a regular file");
  EXPECT_EQ(names(), std::vector<std::string>{"taken"});
  EXPECT_FALSE(files_.writeLinesAtomic(at("no-such-folder\\x.ini"), {"x"}));
}

TEST_F(Win32FilesTest, AppendsOneWholeLineEachTimeToRegularFilesOnly) {
  ASSERT_TRUE(files_.appendLine(at("debuglog.txt"), "first"));
  // Breaks inside the text come out as the visible words <CR> and <LF>, so one call adds exactly
  // one line to the log.
  ASSERT_TRUE(files_.appendLine(at("debuglog.txt"), "a name\r\nwith a break\n"));
  EXPECT_EQ(read("debuglog.txt"), "first\r\na name<CR><LF>with a break<LF>\r\n");
  fs::create_directories(dir_ / "log");
  EXPECT_FALSE(files_.appendLine(at("log"), "x"));
  EXPECT_FALSE(files_.appendLine(at("NUL"), "x"));
}

// A link planted in the game folder cannot point a write at a file elsewhere.
TEST_F(Win32FilesTest, NoWriteGoesThroughALink) {
  write("elsewhere.txt", "kept");
  // Creating a link can need a privilege the account lacks, so a refusal skips the test and does
  // not fail it.
  if (!CreateSymbolicLinkW(wide(at("debuglog.txt")).c_str(), wide(at("elsewhere.txt")).c_str(), 0))
    GTEST_SKIP() << "no symbolic links here (error " << GetLastError() << ")";
  // Reading through the link first shows that it really leads to the other file; otherwise the
  // refusals below would prove nothing.
  const Result<std::string> through = files_.readBytes(at("debuglog.txt"));
  if (!through || *through != "kept") GTEST_SKIP() << "links here do not lead to their file (wine 8)";
  const Status appended = files_.appendLine(at("debuglog.txt"), "x");
  EXPECT_NE(appended.error.find("a symbolic link is not followed"), std::string::npos) << appended.error;
  const Status replaced = files_.writeLinesAtomic(at("debuglog.txt"), {"x"});
  EXPECT_NE(replaced.error.find("a symbolic link is not followed"), std::string::npos) << replaced.error;
  EXPECT_EQ(read("elsewhere.txt"), "kept");
}

TEST(Win32FilesPaths, TheExecutableSplitsAtItsLastSeparator) {
  struct Case { const char* exe; const char* folder; const char* name; };
  // The separator belongs to neither part, so a program at the root of a drive has the folder "C:"
  // without a backslash.
  for (const Case& c : {Case{"C:\\games\\gate\\Gate.exe", "C:\\games\\gate", "Gate.exe"},
                        Case{"C:\\vantorel.exe", "C:", "vantorel.exe"},
                        Case{"\\\\server\\share\\v.exe", "\\\\server\\share", "v.exe"}}) {
    Win32Files f(c.exe);
    EXPECT_EQ(f.executablePath(), c.exe);
    EXPECT_EQ(f.executableFolder(), c.folder);
    EXPECT_EQ(f.executableName(), c.name);
  }
}

// Without an argument the object finds the running program itself, so this test depends on the
// name the test binary is built under.
TEST(Win32FilesPaths, TheRunningProgramIsItsOwnExecutable) {
  Win32Files self;
  EXPECT_TRUE(self.exists(self.executablePath())) << self.executablePath();
  EXPECT_EQ(self.executableName(), "vantorel_win_tests.exe");
  EXPECT_EQ(self.executableFolder() + "\\" + self.executableName(), self.executablePath());
}

}  // namespace
}  // namespace vt::platform::win32
