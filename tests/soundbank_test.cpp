// The sound bank: device start, the slot rotation, loading with its log
// lines, and volume and pan limits.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <optional>

#include "fixture.h"

namespace vt::test {
namespace {


// A mono 16-bit PCM WAV of `frames` silent samples.
std::string wavBytes(std::uint32_t frames = 64) {
  // WAV numbers are little-endian, so the low byte goes first: 8000 is 0x1F40 and comes out as 40
  // 1F 00 00. The shift binds tighter than the mask, so the second item is the second byte of v.
  auto u32 = [](std::uint32_t v) {
    return std::string{char(v & 0xff), char(v >> 8 & 0xff), char(v >> 16 & 0xff), char(v >> 24)};
  };
  auto u16 = [](std::uint16_t v) { return std::string{char(v & 0xff), char(v >> 8)}; };
  // A 16-bit mono sample takes two bytes, so the default 64 frames give 128 bytes of data.
  const std::uint32_t data = frames * 2;
  // The RIFF size leaves out its own 8-byte header: 4 for WAVE, 24 for the fmt chunk and 8 for the
  // data header make 36, plus the samples, so 164 by default. The rates must agree too: 8000
  // samples of 2 bytes are 16000 bytes a second.
  return "RIFF" + u32(36 + data) + "WAVE" + "fmt " + u32(16) + u16(1) + u16(1) + u32(8000) +
         u32(16000) + u16(2) + u16(16) + "data" + u32(data) + std::string(data, '\0');
}

std::vector<std::string> logLines(const GameFolder& folder,
                                  const std::string& log = "debuglog.txt") {
  std::vector<std::string> lines;
  const std::string all = folder.read(log);
  for (std::size_t at = 0; at < all.size();) {
    const std::size_t end = all.find("\r\n", at);
    // A last line without its CR LF is marked rather than dropped, so a comparison with the
    // expected lines fails and shows why. An empty log gives no lines.
    if (end == std::string::npos) {
      lines.push_back(all.substr(at) + "<no CR LF>");
      break;
    }
    lines.push_back(all.substr(at, end - at));
    at = end + 2;
  }
  return lines;
}

// A program folder with the menu arrow sound and an effect, and the bank
// started in it.
class SoundBank : public ::testing::Test {
 protected:
  // The members are built before this body runs, so the files appear after the harness is made but
  // before startsound looks for them.
  SoundBank() {
    folder.write("sounds/menu/arrows.wav", wavBytes());
    folder.write("sounds/bang.wav", wavBytes());
    folder.write("notes.txt", "not a sound");
  }
  void start() {
    // A failed ASSERT leaves only this helper, not the test that called it. The clear drops the
    // records of the preload, so a test counts only what it does itself; buffer ids go on, and the
    // next buffer made is number 50.
    ASSERT_TRUE(h.form().startsound());
    h.clear();
  }
  std::string at(const std::string& name) { return h.form().apppath + "/" + name; }
  // Ids of the buffers played, in order.
  std::vector<std::string> played() {
    std::vector<std::string> ids;
    for (const auto& f : h.rec().of("buffer.play")) ids.push_back(f.at(0));
    return ids;
  }

  // The folder must stand before the harness, which is built on it and is destroyed first.
  GameFolder folder;
  Harness h{folder, seeded()};
};

TEST_F(SoundBank, StartFillsEverySlotWithTheArrowSound) {
  ASSERT_TRUE(h.form().startsound());
  const auto made = h.rec().of("buffer.create");
  // One buffer for each slot, made in slot order: slot n holds buffer n until something else is
  // loaded there. The later tests read buffer ids as slot numbers on this ground.
  ASSERT_EQ(made.size(), 50u);
  for (const auto& f : made) {
    EXPECT_EQ(f.at(1), h.form().apppath + "\\sounds\\menu\\arrows.wav");
    EXPECT_EQ(f.at(2), "226");
    EXPECT_EQ(f.at(3), "ok");
  }
  EXPECT_EQ(h.rec().of("sounddevice.level").at(0).at(0), "2");
  for (const auto& slot : h.form().soundbank) EXPECT_NE(slot, nullptr);
  EXPECT_FALSE(folder.has("debuglog.txt"));
}

TEST_F(SoundBank, RotationHandsOutSlotsTwoToFortyNine) {
  start();
  // Slots 0 and 1 lie outside the rotation, so the same objects must still be there after two full
  // rounds.
  const platform::SoundBuffer* fixed0 = h.form().soundbank[0].get();
  const platform::SoundBuffer* fixed1 = h.form().soundbank[1].get();
  struct Case { int play; int slot; };
  // The rotation has 48 slots, so play p lands in slot 2 + (p - 1) % 48: play 48 gives 2 + 47 =
  // 49, and play 49 gives 2 + 0 and starts over. The plays add up from case to case, so the cases
  // must stay in rising order.
  const Case cases[] = {{1, 2}, {2, 3}, {48, 49}, {49, 2}, {96, 49}, {97, 2}};
  int done = 0;
  for (const Case& c : cases) {
    while (done < c.play) {
      h.form().makesound(at("sounds/bang.wav"));
      ++done;
    }
    EXPECT_EQ(h.form().rotationslot, c.slot) << "play " << c.play;
  }
  EXPECT_EQ(h.form().soundbank[0].get(), fixed0);
  EXPECT_EQ(h.form().soundbank[1].get(), fixed1);
  // The sound record names the file from the program folder on, not by its full path.
  EXPECT_EQ(h.rec().of("sound").size(), 97u);
  EXPECT_EQ(h.rec().of("sound").at(0).at(0), "/sounds/bang.wav");
}

TEST_F(SoundBank, EachPlayLoadsAFreshBufferAndSilencesTheOldOne) {
  start();
  h.form().makesound(at("sounds/bang.wav"));
  // Slot 2 held buffer 2 of the preload; it is released before the new one plays.
  const auto& all = h.rec().records();
  std::vector<std::string> order;
  for (const auto& r : all)
    if (r.kind.rfind("buffer.", 0) == 0) order.push_back(r.kind + " " + r.fields.at(0));
  // The new buffer is made first and the old one goes only once that has worked; a failed load can
  // therefore leave the old sound in place. Stop, volume and pan then go to the new buffer before
  // it plays.
  const std::vector<std::string> expected = {"buffer.create 50", "buffer.release 2",
                                             "buffer.stop 50",   "buffer.volume 50",
                                             "buffer.pan 50",    "buffer.play 50"};
  EXPECT_EQ(order, expected);
  EXPECT_EQ(h.rec().of("buffer.play").at(0).at(1), "0");
}

TEST_F(SoundBank, PlayFlagsReachTheBuffer) {
  start();
  // The fourth argument is the play flags, passed on as it is; left out, it is 0, as the test
  // before shows.
  h.form().makesound(at("sounds/bang.wav"), 0, 0, 1);
  EXPECT_EQ(h.rec().of("buffer.play").at(0).at(1), "1");
}

TEST_F(SoundBank, AMissingFileIsLoggedOncePerRunAndThePreviousSoundPlays) {
  start();
  const std::string path = at("sounds/gone.wav");
  const std::string other = at("sounds/lost.wav");
  // Three plays use slots 2, 3 and 4, since a failed load still moves the rotation on. The third
  // repeats the first name: nothing more is logged, but slot 4 is heard.
  h.form().makesound(path);
  h.form().makesound(other);
  h.form().makesound(path);
  EXPECT_EQ(logLines(folder), (std::vector<std::string>{"File is missing: " + path,
                                                        "File is missing: " + other}));
  // Slots 2 and 3 still hold buffers 2 and 3 of the preload: the arrow sound.
  EXPECT_EQ(played(), (std::vector<std::string>{"2", "3", "4"}));
  // No old buffer may be released, or there would be nothing left to play in its place.
  EXPECT_TRUE(h.rec().of("buffer.release").empty());
}

TEST_F(SoundBank, AFileThatIsNotAWavIsLoggedTwiceAndThePreviousSoundPlays) {
  start();
  const std::string path = at("notes.txt");
  h.form().makesound(path);
  const auto lines = logLines(folder);
  ASSERT_EQ(lines.size(), 2u);
  // The reason comes from the loader, so only its presence is checked, not its wording. The file
  // exists, so this is a load error and not a missing file.
  EXPECT_EQ(lines[0].rfind("error in setsound: ", 0), 0u) << lines[0];
  EXPECT_GT(lines[0].size(), std::string("error in setsound: ").size());
  EXPECT_EQ(lines[1], path + "   ");
  EXPECT_EQ(played(), (std::vector<std::string>{"2"}));
  EXPECT_TRUE(h.rec().of("buffer.release").empty());
}

TEST_F(SoundBank, AFailedLoadStopsTheOldBuffer) {
  start();
  // The stop follows the load, whatever came of it, and goes to the buffer the slot then holds.
  // Here that is still buffer 5 of the preload; after a load that works it is the new one.
  h.form().setsound(5, at("notes.txt"));
  const auto stops = h.rec().of("buffer.stop");
  ASSERT_EQ(stops.size(), 1u);
  EXPECT_EQ(stops[0].at(0), "5");
}

TEST_F(SoundBank, EmptyOrBlankPathDoesNothing) {
  start();
  // Nothing at all is recorded, not even the stop that follows a failed load, so the call must
  // return before it touches the slot.
  for (const char* path : {"", "   "}) {
    h.form().setsound(2, path);
    EXPECT_TRUE(h.rec().records().empty()) << "'" << path << "'";
  }
  EXPECT_FALSE(folder.has("debuglog.txt"));
}

TEST_F(SoundBank, BlanksAroundThePathAreDropped) {
  start();
  h.form().setsound(2, "  " + at("sounds/bang.wav") + "  ");
  const auto made = h.rec().of("buffer.create");
  ASSERT_EQ(made.size(), 1u);
  EXPECT_EQ(made[0].at(1), at("sounds/bang.wav"));
  EXPECT_EQ(made[0].at(3), "ok");
}

// Only spaces are trimmed: a tab is part of the name, so that file is missing.
TEST_F(SoundBank, TabsAroundThePathStayInIt) {
  start();
  // Trimming ends at the first character that is not a space. In the second name the last space
  // goes and the tab stays with the space before it; the third is not blank, because a tab is
  // left. The three names differ, so each gets its own log line.
  for (const std::string& path : {"\t" + at("sounds/bang.wav"), at("sounds/bang.wav") + " \t ",
                                  std::string(" \t ")}) {
    h.form().setsound(2, path);
    EXPECT_TRUE(h.rec().of("buffer.create").empty()) << path;
  }
  EXPECT_EQ(logLines(folder),
            (std::vector<std::string>{"File is missing: \t" + at("sounds/bang.wav"),
                                      "File is missing: " + at("sounds/bang.wav") + " \t",
                                      "File is missing: \t"}));
}

// Every file a game uses lives in its program folder (here game/, inside a
// folder that holds files beside it): a name leading out of it is a missing
// file, whatever lies there, and the backend is never asked to open it.
class OutsideTheFolder : public ::testing::Test {
 protected:
  OutsideTheFolder() {
    root.write("game/sounds/menu/arrows.wav", wavBytes());
    root.write("game/sounds/bang.wav", wavBytes());
    // These files really exist, so a name that leads to one is refused for where it lies and not
    // because nothing is there.
    for (const char* beside : {"beside.wav", "game2/x.wav", "x.wav"}) root.write(beside, wavBytes());
  }
  std::string at(const std::string& name) { return h.form().apppath + "/" + name; }

  GameFolder root;
  // The last argument places the program in game/, which makes that folder, not the root, the
  // program folder.
  Harness h{root, seeded(), "game/vantorel"};
};

TEST_F(OutsideTheFolder, ANameThatLeavesTheFolderIsAMissingFile) {
  ASSERT_TRUE(h.form().startsound());
  const std::string game = h.form().apppath;
  // Both slash directions count as separators. The fifth name leaves the folder and comes back to
  // a sound that exists, yet it counts as outside.
  const std::string names[] = {"../beside.wav",       "..\\beside.wav",
                               "sounds/../../beside.wav", "sounds\\..\\..\\beside.wav",
                               "../game/sounds/bang.wav", "/../x.wav",
                               "C:\\x.wav",            "c:x.wav"};
  for (const std::string& name : names) {
    // Cleared for each name, so the one sound record belongs to this name alone.
    h.clear();
    h.form().makesound(at(name));
    EXPECT_TRUE(h.rec().of("buffer.create").empty()) << name;
    EXPECT_EQ(h.rec().of("sound").size(), 1u) << name;  // heard as a missing file is
  }
  // A path the program did not form below its folder is outside too.
  h.form().makesound(root.path("beside.wav"));
  EXPECT_TRUE(h.rec().of("buffer.create").empty());
  std::vector<std::string> logged;
  for (const std::string& name : names) logged.push_back("File is missing: " + at(name));
  logged.push_back("File is missing: " + root.path("beside.wav"));
  // The log gives the names as they were asked for, dots and backslashes included. All nine
  // differ, so none is dropped as a repeat.
  EXPECT_EQ(logLines(root, "game/debuglog.txt"), logged);
}

// ".." that stays inside is folded before the file is opened, so the file
// system cannot take it through a link; a link itself is followed.
TEST_F(OutsideTheFolder, DotsAreFoldedAndALinkIsFollowed) {
  std::filesystem::create_directory(root.path("elsewhere"));
  // By way of this link the file system would take link/.. to the root, where beside.wav exists.
  // Folding the text first gives game/beside.wav, which does not.
  std::filesystem::create_directory_symlink(root.path("elsewhere"), root.path("game/link"));
  std::filesystem::create_symlink(root.path("beside.wav"), root.path("game/linked.wav"));
  ASSERT_TRUE(h.form().startsound());
  h.clear();
  h.form().makesound(at("sounds/../sounds/bang.wav"));
  h.form().makesound(at("link/../beside.wav"));  // beside.wav through the link, none in game/
  h.form().makesound(at("linked.wav"));
  const auto made = h.rec().of("buffer.create");
  // Three plays but two buffers: the name through the folder link never reaches the device. The
  // first buffer is asked for by its folded path, the second by the name of the link and not of
  // its target.
  ASSERT_EQ(made.size(), 2u);
  EXPECT_EQ(made[0].at(1), at("sounds/bang.wav"));
  EXPECT_EQ(made[1].at(1), at("linked.wav"));
  EXPECT_EQ(made[1].at(3), "ok");
  EXPECT_EQ(logLines(root, "game/debuglog.txt"),
            (std::vector<std::string>{"File is missing: " + at("link/../beside.wav")}));
}

TEST(SoundBankStart, MissingArrowSoundLeavesEverySlotEmpty) {
  GameFolder folder;
  folder.write("sounds/bang.wav", wavBytes());
  Harness h(folder, seeded());
  ASSERT_TRUE(h.form().startsound());
  // Fifty slots ask for the same file, but a missing name is logged once in a run, so one line
  // remains. The start still succeeds.
  EXPECT_EQ(logLines(folder), (std::vector<std::string>{
                                  "File is missing: " + h.form().apppath +
                                  "\\sounds\\menu\\arrows.wav"}));
  for (const auto& slot : h.form().soundbank) EXPECT_EQ(slot, nullptr);

  // An effect on an empty slot whose load fails plays nothing; one that loads plays.
  h.form().makesound(h.form().apppath + "/sounds/gone.wav");
  // This play took slot 2, which had no earlier sound to fall back on. The next one takes slot 3,
  // which is why that slot is checked below.
  EXPECT_TRUE(h.rec().of("buffer.play").empty());
  h.form().makesound(h.form().apppath + "/sounds/bang.wav");
  ASSERT_EQ(h.rec().of("buffer.play").size(), 1u);
  EXPECT_NE(h.form().soundbank[3], nullptr);
}

// The box keeps its text; what to check on this system goes to standard
// error and, where a speech server answers, is spoken: the own voice needs
// the device too.
TEST(SoundBankStart, NoDeviceShowsTheMessageAndEndsTheProgram) {
  const std::string box =
      "box\tVantorel\tUnable to start DirectSound. Check to see that your sound card is properly "
      "installed.  Try running Pelldrin.exe from your Brackmoor folder.  For some people, this "
      "can correct this issue.";
  for (bool reader : {false, true}) {
    SCOPED_TRACE(reader);
    GameFolder folder;
    auto options = seeded();
    options.soundDevice = false;
    options.screenReader = reader;
    Harness h(folder, options);
    // The screen reader must be made before the start fails, or the advice could not be spoken.
    h.form().loadjaws();
    EXPECT_THROW(h.form().startsound(), ProgramEnd);
    const std::vector<std::string> transcript = h.transcript();
    // The advice comes before the box, so it is out before the player has to answer.
    ASSERT_EQ(transcript.size(), 2u);
    const std::string why = transcript[0];
    EXPECT_EQ(why.rfind("problem\tNo sound output could be opened (no sound device)", 0), 0u) << why;
#ifndef _WIN32  // the Linux sound servers' advice
    for (const char* hint : {"PulseAudio", "PipeWire", "ALSOFT_DRIVERS"})
      EXPECT_NE(why.find(hint), std::string::npos) << hint;
#endif
    EXPECT_EQ(transcript[1], box);
    const auto said = h.rec().of("reader.say");
    if (reader) {
      ASSERT_EQ(said.size(), 1u);
      // The spoken text is the same as the printed one, without the kind in front of it.
      EXPECT_EQ("problem\t" + said[0].at(0), why);
    } else {
      EXPECT_TRUE(said.empty());
    }
    EXPECT_TRUE(h.rec().of("buffer.create").empty());
  }
}

TEST_F(SoundBank, OtherSlotNumbersAreIgnored) {
  start();
  // The bank ends at slot 49, so 50 is the first number past it. These calls neither load nor
  // play, and the rotation stays at 0, where it stands before its first play.
  for (int slot : {-2, 50, 1000}) h.form().makesound(at("sounds/bang.wav"), 0, 0, 0, slot);
  EXPECT_TRUE(h.rec().of("buffer.create").empty());
  EXPECT_TRUE(h.rec().of("buffer.play").empty());
  EXPECT_EQ(h.form().rotationslot, 0);
  // A slot named outright is used as it is, outside the rotation.
  h.form().makesound(at("sounds/bang.wav"), 0, 0, 0, 0);
  // Slot 0 is replaced like any other when it is named: its preload buffer goes, and the rotation
  // does not move.
  EXPECT_EQ(h.rec().of("buffer.release").at(0).at(0), "0");
  EXPECT_EQ(h.form().rotationslot, 0);
}

TEST_F(SoundBank, VolumeAndPanTakeTheNearestHundredthWithinRange) {
  start();
  struct Case { bool pan; double w; std::optional<int> set; };
  // An empty set means that no call may reach the buffer. The range is judged at two decimals:
  // 0.004 counts as 0.00 and passes, 0.006 as 0.01 and is above the volume limit of 0. What passes
  // becomes a whole number, with halves going to the even one: -2500.5 gives -2500 and -2501.5
  // gives -2502.
  const Case cases[] = {
      {false, 0, 0},           {false, -5000, -5000},     {false, 100, {}},
      {false, -6000, {}},      {false, 0.004, 0},         {false, 0.006, {}},
      {false, -5000.004, -5000}, {false, -5000.006, {}},  {false, -2500.5, -2500},
      {false, -2501.5, -2502}, {false, -0.5, 0},
      {true, -10000, -10000},  {true, 10000, 10000},      {true, 10000.01, {}},
      {true, 10000.004, 10000}, {true, -10000.006, {}},   {true, 2.5, 2},
      {true, 3.5, 4},          {true, -1234.49, -1234},
  };
  for (const Case& c : cases) {
    h.clear();
    if (c.pan) h.form().setpan(7, c.w);
    else h.form().setvol(7, c.w);
    const auto got = h.rec().of(c.pan ? "buffer.pan" : "buffer.volume");
    if (!c.set) {
      EXPECT_TRUE(got.empty()) << (c.pan ? "pan " : "volume ") << c.w;
      continue;
    }
    ASSERT_EQ(got.size(), 1u) << c.w;
    EXPECT_EQ(got[0].at(0), "7");
    EXPECT_EQ(got[0].at(1), std::to_string(*c.set)) << (c.pan ? "pan " : "volume ") << c.w;
  }
  // A value out of range is dropped without a log line.
  EXPECT_FALSE(folder.has("debuglog.txt"));
}

TEST(SoundBankStart, VolumeAndPanOfAnEmptySlotDoNothing) {
  GameFolder folder;
  Harness h(folder, seeded());
  // No arrow sound was written, so the start succeeds with every slot empty.
  ASSERT_TRUE(h.form().startsound());
  h.clear();
  h.form().setvol(2, -100);
  h.form().setpan(2, 100);
  EXPECT_TRUE(h.rec().of("buffer.volume").empty());
  EXPECT_TRUE(h.rec().of("buffer.pan").empty());
}

// ---- port failures

struct Failures {
  bool level = false, volume = false, pan = false, play = false, stop = false;
};

class FlakyBuffer : public platform::SoundBuffer {
 public:
  FlakyBuffer(std::unique_ptr<platform::SoundBuffer> inner, const Failures& fail)
      : inner_(std::move(inner)), fail_(fail) {}
  // A refused call does not reach the inner buffer, so it leaves no record; the failure test
  // counts on that.
  Status play(int flags) override { return fail_.play ? Status::failure("play refused") : inner_->play(flags); }
  Status setVolume(int v) override { return fail_.volume ? Status::failure("volume refused") : inner_->setVolume(v); }
  Status setPan(int p) override { return fail_.pan ? Status::failure("pan refused") : inner_->setPan(p); }
  Status stop() override { return fail_.stop ? Status::failure("stop refused") : inner_->stop(); }

 private:
  std::unique_ptr<platform::SoundBuffer> inner_;
  // A reference to the device's own set, not a copy: a change there also reaches the buffers
  // already made. The device must therefore outlive its buffers.
  const Failures& fail_;
};

// The headless device with the steps a test names failing.
class FlakySound : public platform::SoundDevice {
 public:
  explicit FlakySound(platform::SoundDevice& inner) : inner_(inner) {}
  Status open() override { return inner_.open(); }
  std::string openFailureAdvice() const override { return inner_.openFailureAdvice(); }
  Status setCooperativeLevel(int level) override {
    return fail.level ? Status::failure("level refused") : inner_.setCooperativeLevel(level);
  }
  Result<std::unique_ptr<platform::SoundBuffer>> createBuffer(const std::string& path,
                                                              int flags) override {
    auto made = inner_.createBuffer(path, flags);
    // A load that really fails is passed on as it is; only a buffer that was made gets wrapped.
    if (!made) return made;
    return std::make_unique<FlakyBuffer>(std::move(*made), fail);
  }
  Failures fail;

 private:
  platform::SoundDevice& inner_;
};

TEST(SoundBankFailures, EachFailingStepIsLoggedAndTheNextOneRuns) {
  struct Case { Failures fail; std::vector<std::string> log; };
  const Case cases[] = {
      {{.level = true}, {"error in startsound: level refused"}},
      {{.volume = true}, {"error in setvol: volume refused"}},
      {{.pan = true}, {"error in setpan: pan refused"}},
      {{.play = true}, {"error in makesound: play refused"}},
      {{.stop = true}, {"error in setsound: stop refused"}},
  };
  for (const Case& c : cases) {
    GameFolder folder;
    folder.write("sounds/menu/arrows.wav", wavBytes());
    folder.write("sounds/bang.wav", wavBytes());
    auto options = seeded();
    // The form is built here without the harness, so the program folder has to be set by hand.
    options.executable = folder.path("vantorel");
    platform::headless::HeadlessPlatform hp(options);
    FlakySound sound(hp.ports().sound);
    const platform::Platform& p = hp.ports();
    // The same ports as the headless platform gives, but for the sound device, which is wrapped.
    platform::Platform ports{p.window, p.files, p.clock, p.random, p.voice, p.screenReader,
                             p.keys, sound, p.music, p.trace};
    Form1 form(ports);
    // The level is set only while the device starts, so this failure must be in place before. The
    // others wait until after the start, so the preload runs without them and each is logged just
    // once.
    if (c.fail.level) sound.fail.level = true;
    ASSERT_TRUE(form.startsound());
    sound.fail = c.fail;
    if (!c.fail.level) form.makesound(form.apppath + "/sounds/bang.wav");

    EXPECT_EQ(logLines(folder), c.log);
    // The preload makes 50 buffers and the one play makes another. In the level case nothing is
    // played, so it stays at 50.
    EXPECT_EQ(hp.recorder().of("buffer.create").size(), c.fail.level ? 50u : 51u);
    const auto& rec = hp.recorder();
    if (!c.fail.level) {
      // The steps after the failing one still ran.
      EXPECT_EQ(rec.of("buffer.pan").size(), c.fail.pan ? 0u : 1u);
      EXPECT_EQ(rec.of("buffer.play").size(), c.fail.play ? 0u : 1u);
    }
  }
}

}  // namespace
}  // namespace vt::test
