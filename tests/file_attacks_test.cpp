// The file layer against a hostile game folder: planted symbolic links,
// FIFOs and folders where files should be, leftovers of a killed writer, a
// file that may not grow. FIFOs that would block a regressed open are in
// tests/attacks, where a timeout turns a hang into a failure.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <set>

#include "fixture.h"
#include "gamefile/gamelines.h"
#include "platform/posix/files_posix.h"
#include "platform/posix/regular_file.h"

namespace vt {
namespace {

namespace fs = std::filesystem;
using platform::posix::PosixFiles;
using test::GameFolder;

std::set<std::string> entries(const GameFolder& folder) {
  std::set<std::string> names;
  // Links are listed by name and not followed, and names starting with a dot count too, so a
  // leftover temporary shows up.
  for (const auto& e : fs::directory_iterator(folder.dir())) names.insert(e.path().filename());
  return names;
}

// Each way the program writes a file, aimed at `name` in the folder.
struct Writer {
  std::string what;
  std::function<Status(PosixFiles&, const std::string& path)> write;
};

std::vector<Writer> writers(const GameFolder& folder) {
  folder.write("source.bin", "source bytes");
  // The lambdas hold a reference to the folder, so it must outlive the list. source.bin gives
  // writeBytesAtomic its file mode and copy its content.
  return {
      {"appendLine", [](PosixFiles& f, const std::string& p) { return f.appendLine(p, "entry"); }},
      {"writeLinesAtomic",
       [](PosixFiles& f, const std::string& p) { return f.writeLinesAtomic(p, {" 1 ", " 2 "}); }},
      {"writeBytesAtomic",
       [&folder](PosixFiles& f, const std::string& p) {
         return f.writeBytesAtomic(p, "bytes", folder.path("source.bin"));
       }},
      {"copy",
       [&folder](PosixFiles& f, const std::string& p) { return f.copy(folder.path("source.bin"), p); }},
  };
}

TEST(FileAttacks, NoWriteGoesThroughASymbolicLinkOrIntoAnythingButAFile) {
  const struct {
    std::string planted;
    std::function<void(const GameFolder& game, const GameFolder& outside)> plant;
    std::string says;  // after the path
  } cases[] = {
      {"a link to a file elsewhere",
       [](const GameFolder& game, const GameFolder& outside) {
         fs::create_symlink(outside.path("victim"), game.path("target"));
       },
       ": a symbolic link is not followed"},
      {"a link to a name elsewhere that does not exist yet",
       [](const GameFolder& game, const GameFolder& outside) {
         fs::create_symlink(outside.path("new"), game.path("target"));
       },
       ": a symbolic link is not followed"},
      {"a folder",
       [](const GameFolder& game, const GameFolder&) { fs::create_directory(game.path("target")); },
       ""},
  };
  for (const auto& c : cases) {
    // Fresh folders per planted thing, but shared by the four writers: each must leave the target
    // as it found it, or the next one would meet something else.
    GameFolder game, outside;
    outside.write("victim", "the victim's own line\n");
    ::chmod(outside.path("victim").c_str(), 0600);
    c.plant(game, outside);
    for (const Writer& w : writers(game)) {
      SCOPED_TRACE(c.planted + ", " + w.what);
      PosixFiles files(game.path("vantorel"));
      const Status s = w.write(files, game.path("target"));
      EXPECT_FALSE(s) << "reported as written";
      // For the folder, says is empty, so it is enough that the message names the path.
      EXPECT_NE(s.error.find(game.path("target") + c.says), std::string::npos) << s.error;
      EXPECT_EQ(outside.read("victim"), "the victim's own line\n");
      // Writing through the dangling link would create this file.
      EXPECT_FALSE(outside.has("new"));
      struct stat st;
      ASSERT_EQ(::stat(outside.path("victim").c_str(), &st), 0);
      // The content alone would not show a mode change made through the link; 0600 was set before
      // the writes.
      EXPECT_EQ(st.st_mode & 0777, 0600u) << "the victim's mode";
      EXPECT_EQ(entries(game), (std::set<std::string>{"source.bin", "target"}))
          << "a temporary was left";
    }
  }
}

TEST(FileAttacks, SymbolicLinksAtTheOldTemporaryNamesAreNotWrittenThrough) {
  GameFolder game, outside;
  outside.write("victim", "keep\n");
  game.write("dd.dat", "RT");
  // The planted names are the target's name, .tmp and the process number, so they can be known
  // beforehand. Both writes must succeed, not just leave the victim alone.
  const std::string pid = std::to_string(::getpid());
  for (const char* name : {"progress.ini", "Output.exe"})
    fs::create_symlink(outside.path("victim"), game.path(std::string(name) + ".tmp" + pid));
  PosixFiles files(game.path("vantorel"));
  ASSERT_TRUE(files.writeLinesAtomic(game.path("progress.ini"), {"", " 3 ", ""}));
  ASSERT_TRUE(files.writeBytesAtomic(game.path("Output.exe"), "RT game", game.path("dd.dat")));
  EXPECT_EQ(outside.read("victim"), "keep\n");
  // Each of the three lines gets its own CR LF, the empty ones too.
  EXPECT_EQ(game.read("progress.ini"), "\r\n 3 \r\n\r\n");
  EXPECT_EQ(game.read("Output.exe"), "RT game");
}

TEST(FileAttacks, AReplacedFileKeepsTheModeAskedForAndLeavesNoTemporary) {
  GameFolder game;
  game.write("dd.dat", "RT");
  ::chmod(game.path("dd.dat").c_str(), 0751);
  game.write("Output.exe", "old");
  ::chmod(game.path("Output.exe").c_str(), 0600);
  // A umask of 077 would cut 0751 down to 0700 if the mode were left to file creation. The old
  // mask goes back before the first assertion, since a failing ASSERT returns from the test and
  // would leave the mask on for later ones.
  const mode_t mask = ::umask(077);
  PosixFiles files(game.path("vantorel"));
  const Status s = files.writeBytesAtomic(game.path("Output.exe"), "new", game.path("dd.dat"));
  ::umask(mask);
  ASSERT_TRUE(s) << s.error;
  struct stat st;
  ASSERT_EQ(::stat(game.path("Output.exe").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0751u) << "the runtime's mode, whatever the umask";
  EXPECT_EQ(game.read("Output.exe"), "new");
  EXPECT_EQ(entries(game), (std::set<std::string>{"dd.dat", "Output.exe"}));
}

// What a writer killed before its rename leaves goes on the next write to
// the same file; nothing that only looks like it is touched, nor the
// temporary of a writer that is still at work.
TEST(FileAttacks, TheNextWriteRemovesOnlyStaleTemporariesOfItsOwnFile) {
  GameFolder game;
  // A temporary's name is a dot, the file's name, .vt- and exactly six letters or digits.
  const std::vector<std::string> stale = {".progress.ini.vt-AbC123", ".progress.ini.vt-000000",
                                          ".progress.ini.vt-zzzzzz"};
  // Near misses: five or seven characters at the end, a sign that is no letter or digit, a missing
  // or doubled dot, other case, another file's name.
  const std::vector<std::string> kept = {
      ".progress.ini.vt-AbC12",   ".progress.ini.vt-AbC1234", ".progress.ini.vt-AbC12_",
      ".progress.ini.vt-AbC12.",  "progress.ini.vt-AbC123",   "..progress.ini.vt-AbC123",
      ".Output.exe.vt-AbC123",    ".progress.ini.tmp123",     ".progress.ini.VT-AbC123",
      ".progress.inI.vt-AbC123",  ".progress.ini.vt-AbC123~", "notes.txt"};
  for (const std::string& n : stale) game.write(n, std::string(1000, 'x'));
  for (const std::string& n : kept) game.write(n, "not ours");
  // A link of our pattern is no temporary of ours either.
  fs::create_symlink(game.path("notes.txt"), game.path(".progress.ini.vt-LiNk00"));
  // A writer still at work holds its lock.
  game.write(".progress.ini.vt-Busy01", "being written");
  const platform::posix::FileDescriptor busy(
      ::open(game.path(".progress.ini.vt-Busy01").c_str(), O_RDONLY | O_CLOEXEC));
  // A flock lock belongs to the open file description and not to the process, so another open of
  // the same name conflicts with it even within this test. It lasts until busy closes at the end.
  ASSERT_EQ(::flock(busy.get(), LOCK_EX), 0);

  PosixFiles files(game.path("vantorel"));
  ASSERT_TRUE(files.writeLinesAtomic(game.path("progress.ini"), {"", " 2 ", ""}));
  std::set<std::string> expected(kept.begin(), kept.end());
  expected.insert({"progress.ini", ".progress.ini.vt-LiNk00", ".progress.ini.vt-Busy01"});
  EXPECT_EQ(entries(game), expected);
  for (const std::string& n : kept) EXPECT_EQ(game.read(n), "not ours") << n;
}

TEST(FileAttacks, ReadingRefusesWhatIsNoRegularFile) {
  GameFolder game;
  fs::create_directory(game.path("cards.txt"));
  PosixFiles files(game.path("vantorel"));
  const auto read = files.readBytes(game.path("cards.txt"));
  ASSERT_FALSE(read);
  EXPECT_EQ(read.error(), "cannot open " + game.path("cards.txt") + ": not a regular file");
  // A device can be opened like a file but is not a regular one.
  EXPECT_FALSE(platform::posix::openRegularFile("/dev/null"));
  game.write("real.txt", "text");
  // Reading follows a link, unlike the writes above; what counts is that a regular file stands at
  // its end.
  fs::create_symlink(game.path("real.txt"), game.path("link.txt"));
  const auto linked = files.readBytes(game.path("link.txt"));
  ASSERT_TRUE(linked) << "a link to a regular file is read";
  EXPECT_EQ(*linked, "text");
}

// A file that may not grow past a limit stands in for a full disk.
class SizeLimit {
 public:
  explicit SizeLimit(rlim_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &old_);
    // Going past the limit raises SIGXFSZ, which ends the process by default. Ignored, it lets the
    // write fail with an error instead, which is what the tests need.
    oldSignal_ = ::signal(SIGXFSZ, SIG_IGN);
    rlimit limited = old_;
    // Just the soft limit is lowered, since an unprivileged process cannot raise a hard limit
    // again.
    limited.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &limited);
  }
  // Both settings hold for the whole process, so they must go back at the end of the scope, also
  // when an assertion leaves it early.
  ~SizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &old_);
    ::signal(SIGXFSZ, oldSignal_);
  }
  // A copy would put the old settings back too early, when the first of the two is destroyed.
  SizeLimit(const SizeLimit&) = delete;
  SizeLimit& operator=(const SizeLimit&) = delete;

 private:
  rlimit old_{};
  sighandler_t oldSignal_;
};

TEST(FileAttacks, ALogLineIsWrittenWholeOrNotAtAll) {
  GameFolder game;
  const std::string before = "error in sayit: first\r\n";
  game.write("debuglog.txt", before);
  PosixFiles files(game.path("vantorel"));
  {
    // The log holds 23 bytes, so the limit is 33. The longer line needs 29 + 2 = 31 more and does
    // not fit; "short" needs 5 + 2 = 7 and brings the file to 30.
    const SizeLimit limit(before.size() + 10);
    const Status s = files.appendLine(game.path("debuglog.txt"), "error in sayit: a longer line");
    EXPECT_FALSE(s);
    EXPECT_EQ(s.error, "cannot write " + game.path("debuglog.txt") + ": no room for the whole line");
    EXPECT_EQ(game.read("debuglog.txt"), before) << "the part that fitted is taken back";
    EXPECT_TRUE(files.appendLine(game.path("debuglog.txt"), "short")) << "what fits still goes";
  }
  EXPECT_TRUE(files.appendLine(game.path("debuglog.txt"), "after"));
  EXPECT_EQ(game.read("debuglog.txt"), before + "short\r\nafter\r\n");
}

TEST(FileAttacks, AReplacementThatDoesNotFitLeavesTheOldFile) {
  GameFolder game;
  game.write("progress.ini", " 1 \r\n 2 \r\n\r\n");
  PosixFiles files(game.path("vantorel"));
  {
    const SizeLimit limit(100);
    // The 500 characters do not fit into 100 bytes, so the write fails before anything is
    // replaced, and the unfinished temporary has to go.
    const Status s = files.writeLinesAtomic(game.path("progress.ini"), {std::string(500, 'x')});
    EXPECT_FALSE(s);
    EXPECT_EQ(s.error.rfind("cannot write " + game.path("progress.ini") + ": ", 0), 0u) << s.error;
  }
  EXPECT_EQ(game.read("progress.ini"), " 1 \r\n 2 \r\n\r\n");
  EXPECT_EQ(entries(game), std::set<std::string>{"progress.ini"});
}

TEST(FileAttacks, EveryLogEntryIsOneLine) {
  GameFolder game;
  PosixFiles files(game.path("vantorel"));
  ASSERT_TRUE(files.appendLine(game.path("debuglog.txt"), "a\rb\nc\r\nd"));
  // Line breaks within an entry are spelled out, so the one real CR LF is the one that ends it.
  EXPECT_EQ(game.read("debuglog.txt"), "a<CR>b<LF>c<CR><LF>d\r\n");
}

// A compiled game keeps a lone LF inside a line, so a sound's name can
// carry one into the log.
std::string compiledGame(const std::vector<std::string>& lines) {
  std::string bytes = "RT" + gamefile::codeMarker() + "\r\n";
  for (const std::string& l : lines) bytes += l + "\r\n";
  return bytes;
}

TEST(FileAttacks, AGameCannotWriteLinesOfItsOwnIntoTheLogOrThroughIt) {
  // The sound's name holds two line feeds. Written raw, its middle part would be a line of its own
  // in whatever file the log leads to.
  const std::vector<std::string> game = {"Title=Trap", "Card=Hall", "Text=A hall.",
                                         "Option1=Look", "Action1=[Start][WAV=x\nrm -rf ~\n#]"};
  {
    GameFolder folder;
    folder.addMenuSounds();
    folder.write("game", compiledGame(game));
    test::Harness h(folder, test::seeded(), "game");
    h.load();
    h.play("Down Down Enter");
    // The sound does not exist, so its path is logged; both feeds appear as <LF> and the entry
    // stays one line.
    EXPECT_EQ(folder.read("debuglog.txt"),
              "File is missing: " + folder.dir() + "/x<LF>rm -rf ~<LF>#\r\n");
  }
  {
    GameFolder folder, outside;
    outside.write(".bashrc", "alias ls='ls -F'\n");
    // The log's name now leads to a file outside the game folder, which appendLine refuses to
    // write.
    fs::create_symlink(outside.path(".bashrc"), folder.path("debuglog.txt"));
    folder.addMenuSounds();
    folder.write("game", compiledGame(game));
    test::Harness h(folder, test::seeded(), "game");
    h.load();
    // The keys of the first part twice over, yet a single problem line is expected below.
    h.play("Down Down Enter Down Down Enter");
    EXPECT_EQ(outside.read(".bashrc"), "alias ls='ls -F'\n");
    std::vector<std::string> problems;
    for (const std::string& l : h.transcript())
      if (l.rfind("problem\t", 0) == 0) problems.push_back(l);
    const std::string lost = "problem\tThe error log cannot be written (cannot open " +
                             folder.dir() +
                             "/debuglog.txt: a symbolic link is not followed): File is missing: " +
                             folder.dir() + "/x<LF>rm -rf ~<LF>#";
    EXPECT_EQ(problems, std::vector<std::string>{lost}) << "the line it lost, once as logged";
    const auto said = h.said();
    EXPECT_FALSE(said.empty());
    EXPECT_EQ(said.back(), "A hall.") << "play goes on";
  }
}

}  // namespace
}  // namespace vt
