// The music player: opening by name, volumes, the two channels, a failed
// open, and the loop at the end of the track.
#include <gtest/gtest.h>

#include <filesystem>

#include "audio/mp3DX8directshow.h"
#include "fixture.h"

namespace vt::test {
namespace {

namespace fs = std::filesystem;

// One real MP3 supplies the bytes for each playable file in these tests, so a name can change
// while the content stays valid.
const fs::path kTrack = fs::path(VT_SOURCE_DIR) / "assets/sample/theme.mp3";

// Each test gets a fresh game folder and harness, drives the player directly or through the form,
// and then reads two views of the result: the music and loop lines of the transcript, and the
// backend's graph records. Call h.clear() before the step under test, or records from earlier
// opens are counted too.
class Music : public ::testing::Test {
 protected:
  Music() {
    // The last two names hold valid MP3 data under a wrong ending, one of them only by a trailing
    // space. A refusal of these can therefore come only from the name, not from the content or a
    // missing file.
    for (const char* name : {"theme.mp3", "other.mp3", "Loud.Mp3", "theme.wav", "theme.mp3 "})
      fs::copy_file(kTrack, folder.path(name));
    // The ending is right and the file exists, but the content is no audio, so the open gets as
    // far as rendering and fails there.
    folder.write("junk.mp3", std::string(4096, 'x'));
  }
  mp3DX8directshow& mp3() { return *h.form().mp3; }
  std::string at(const std::string& name) { return h.form().apppath + "/" + name; }
  std::vector<std::string> music() {
    std::vector<std::string> lines;
    for (const std::string& l : h.transcript())
      if (l.rfind("music\t", 0) == 0 || l.rfind("loop\t", 0) == 0) lines.push_back(l);
    return lines;
  }
  // Graph ids whose volume the backend was asked to set, with the value.
  std::vector<std::string> graphVolumes() {
    std::vector<std::string> out;
    for (const auto& f : h.rec().of("graph.volume")) out.push_back(f.at(0) + " " + f.at(1));
    return out;
  }
  // Measures the track on a graph of its own, outside the player's channels. The checks are EXPECT
  // because ASSERT cannot be used in a function that returns a value; a failure gives 0, which a
  // caller has to rule out before computing waits from it.
  double trackLength() {
    auto graph = h.hp().ports().music.createGraph();
    EXPECT_TRUE(graph->renderFile(kTrack.string()));
    const auto seconds = graph->stopTime();
    EXPECT_TRUE(seconds);
    return seconds ? *seconds : 0;
  }

  // The folder must stay declared before the harness, which takes it at construction. Both exist
  // before the constructor body runs, so the tracks are copied in after the form has been created.
  GameFolder folder;
  Harness h{folder, seeded()};
};

TEST_F(Music, OpenStartsTheTrackAtTheGivenVolume) {
  EXPECT_TRUE(mp3().mp3open(0, at("theme.mp3"), 95));
  EXPECT_EQ(music(), (std::vector<std::string>{"music\topen\t0\t/theme.mp3\t95",
                                               "music\tvolume\t0\t-250", "music\trun\t0"}));
  // Full first, then the game's volume; centred, from the start.
  EXPECT_EQ(graphVolumes(), (std::vector<std::string>{"0 0", "0 -250"}));
  EXPECT_EQ(h.rec().of("graph.balance").at(0).at(1), "0");
  EXPECT_EQ(h.rec().of("graph.position").at(0).at(1), "0");
}

TEST_F(Music, OnlyNamesEndingInMp3AreOpened) {
  struct Case { const char* name; bool opens; };
  // There is no file called "mp3", and the empty name leaves just the folder and a slash. A
  // refused name must leave neither a render record nor a music line, which places the check
  // before the open is announced.
  const Case cases[] = {{"theme.mp3", true}, {"Loud.Mp3", true},    {"theme.wav", false},
                        {"theme.mp3 ", false}, {"mp3", false},      {"", false}};
  for (const Case& c : cases) {
    h.clear();
    EXPECT_EQ(mp3().mp3open(1, at(c.name), 100), c.opens) << "'" << c.name << "'";
    EXPECT_EQ(h.rec().of("graph.render").size(), c.opens ? 1u : 0u) << "'" << c.name << "'";
    EXPECT_EQ(music().empty(), !c.opens) << "'" << c.name << "'";
  }
}

TEST_F(Music, VolumesMapToHundredthsOfADecibelAndAreClamped) {
  struct Case { double open; double musicvolume; int expected; };
  // The expected values fit 50 * volume - 5000 after clamping the volume to 0..100: 50 gives
  // -2500. An open volume of -1 means "use musicvolume", so 95 there gives -250, while -10 is
  // merely clamped to 0. At the top, 99.99 gives -0.5, which goes to the even neighbour 0, and
  // 99.989 gives -0.55, which goes to -1.
  const Case cases[] = {
      {100, 100, 0},  {50, 100, -2500}, {0, 100, -5000}, {150, 100, 0},
      {-10, 100, -5000}, {-1, 95, -250}, {-1, 0, -5000}, {99.99, 100, 0},
      {99.989, 100, -1},
  };
  for (const Case& c : cases) {
    h.clear();
    mp3().musicvolume = c.musicvolume;
    ASSERT_TRUE(mp3().mp3open(0, at("theme.mp3"), c.open));
    const auto volumes = h.rec().of("music");
    // Entry 0 is the open and entry 1 the volume, so the size has to be checked before indexing.
    ASSERT_GE(volumes.size(), 2u);
    EXPECT_EQ(volumes[1], (std::vector<std::string>{"volume", "0", std::to_string(c.expected)}))
        << "open " << c.open << " musicvolume " << c.musicvolume;
  }
}

TEST_F(Music, SetVolumeIsClampedToTheUsedRange) {
  ASSERT_TRUE(mp3().mp3open(0, at("theme.mp3"), 100));
  struct Case { double v; int set; };
  // Values outside -5000..0 are clamped and still count as success. Halves go to the even
  // neighbour: -2500.5 becomes -2500, but -2501.5 becomes -2502.
  const Case cases[] = {{2500, 0}, {0, 0}, {-250, -250}, {-5000, -5000}, {-6000, -5000},
                        {-0.5, 0}, {-2500.5, -2500}, {-2501.5, -2502}};
  for (const Case& c : cases) {
    h.clear();
    EXPECT_TRUE(mp3().mp3volume(0, c.v));
    EXPECT_EQ(music(), (std::vector<std::string>{"music\tvolume\t0\t" + std::to_string(c.set)}))
        << c.v;
  }
}

TEST_F(Music, VolumeLineBeforeAndAfterTheTrack) {
  // The loader's VOLUME= before MP3=: nothing is open yet, the open uses it.
  mp3().musicvolume = 95;
  // The call fails without leaving a line, as the full list below shows. The value survives only
  // in musicvolume, which MP3load falls back on when no volume is passed.
  EXPECT_FALSE(mp3().mp3volume(0, -250));
  h.form().MP3load(0, at("theme.mp3"));
  EXPECT_EQ(music(), (std::vector<std::string>{"music\topen\t0\t/theme.mp3\t95",
                                               "music\tvolume\t0\t-250", "music\trun\t0"}));

  // VOLUME= after MP3=: the open track changes at once.
  h.clear();
  mp3().musicvolume = 100;
  h.form().MP3load(0, at("other.mp3"));
  mp3().musicvolume = 95;
  EXPECT_TRUE(mp3().mp3volume(0, -250));
  EXPECT_EQ(music(), (std::vector<std::string>{"music\topen\t0\t/other.mp3\t100",
                                               "music\tvolume\t0\t0", "music\trun\t0",
                                               "music\tvolume\t0\t-250"}));
}

TEST_F(Music, ChannelOneStaysAtFullVolumeAndApart) {
  ASSERT_TRUE(mp3().mp3open(0, at("theme.mp3"), 100));
  h.clear();
  ASSERT_TRUE(mp3().mp3open(1, at("other.mp3"), 20));
  // The open line repeats the requested 20, yet no volume line follows and the graph is set to 0,
  // full volume. Only channel 0 applies the requested volume.
  EXPECT_EQ(music(), (std::vector<std::string>{"music\topen\t1\t/other.mp3\t20", "music\trun\t1"}));
  EXPECT_EQ(graphVolumes(), (std::vector<std::string>{"1 0"}));
  h.clear();
  EXPECT_TRUE(mp3().mp3stop(1));
  EXPECT_TRUE(mp3().mp3volume(0, -100));
  EXPECT_EQ(graphVolumes(), (std::vector<std::string>{"0 -100"}));
  // Stopping also rewinds, and the position record names graph 1, so the stop did not touch
  // channel 0's graph.
  EXPECT_EQ(h.rec().of("graph.position").at(0).at(0), "1");
}

TEST_F(Music, ANeverOpenedChannelFailsQuietly) {
  for (int z : {0, 1}) {
    EXPECT_FALSE(mp3().mp3run(z));
    EXPECT_FALSE(mp3().mp3stop(z));
    EXPECT_FALSE(mp3().mp3volume(z, -100));
    EXPECT_FALSE(mp3().mp3loop(z));
    EXPECT_FALSE(h.form().mp3play(z));
  }
  // Channel numbers other than 0 and 1 are refused before anything is recorded, even though the
  // track itself is fine.
  for (int z : {-1, 2}) EXPECT_FALSE(mp3().mp3open(z, at("theme.mp3"), 100));
  EXPECT_TRUE(h.rec().records().empty());
  EXPECT_FALSE(folder.has("debuglog.txt"));
}

TEST_F(Music, AFailedOpenKeepsThePreviousTrackAsItWas) {
  for (const char* bad : {"missing.mp3", "junk.mp3"}) {
    // A new harness for each bad name starts the graph ids at 0 again, so "0" below is the graph
    // of the good track in both rounds.
    Harness run(folder, seeded());
    mp3DX8directshow& player = *run.form().mp3;
    ASSERT_TRUE(player.mp3open(0, at("theme.mp3"), 100));
    run.clear();
    EXPECT_FALSE(player.mp3open(0, at(bad), 100)) << bad;
    // The open began (and shows), but the old graph 0 still answers.
    EXPECT_EQ(run.rec().of("music").at(0),
              (std::vector<std::string>{"open", "0", std::string("/") + bad, "100"}));
    EXPECT_EQ(run.rec().of("graph.render").at(0).at(2), "failed");
    // Volume, stop and play all succeed after the failed open, and the records name graph 0: the
    // new graph replaces the old one only once it has rendered.
    EXPECT_TRUE(player.mp3volume(0, -300));
    EXPECT_TRUE(player.mp3stop(0));
    EXPECT_TRUE(run.form().mp3play(0));
    EXPECT_EQ(run.rec().of("graph.volume").back(), (std::vector<std::string>{"0", "-300"})) << bad;
    EXPECT_EQ(run.rec().of("graph.position").back().at(0), "0") << bad;
  }
}

// A track whose name leads out of the program folder (game/ here) is a
// missing file: the open shows, is logged once, and no graph is built.
TEST(MusicOutsideTheFolder, IsAMissingFileAndTheTrackPlaysOn) {
  GameFolder root;
  fs::create_directory(root.path("game"));
  // A copy also lies in the parent folder, so "../theme.mp3" points at a real file and is refused
  // for where it lies, not because nothing is there.
  for (const char* name : {"game/theme.mp3", "theme.mp3"}) fs::copy_file(kTrack, root.path(name));
  Harness h(root, seeded(), "game/vantorel");
  const std::string game = h.form().apppath;
  ASSERT_TRUE(h.form().mp3->mp3open(0, game + "/theme.mp3", 100));
  h.clear();
  for (const char* name : {"../theme.mp3", "..\\theme.mp3", "/../theme.mp3", "D:\\theme.mp3"}) {
    // Asking twice separates the two counts: four names tried twice give eight open lines, but
    // just four lines in the log, each with the name as it was given.
    for (int again = 0; again < 2; ++again)
      EXPECT_FALSE(h.form().mp3->mp3open(0, game + "/" + name, 100)) << name;
  }
  EXPECT_TRUE(h.rec().of("graph.render").empty());
  EXPECT_EQ(h.rec().of("music").size(), 8u);
  EXPECT_EQ(root.read("game/debuglog.txt"),
            "File is missing: " + game + "/../theme.mp3\r\nFile is missing: " + game +
                "/..\\theme.mp3\r\nFile is missing: " + game + "//../theme.mp3\r\n" +
                "File is missing: " + game + "/D:\\theme.mp3\r\n");
  EXPECT_TRUE(h.form().mp3->mp3stop(0));  // the old track is still there
  // Dots that stay inside are folded before the backend sees them.
  EXPECT_TRUE(h.form().mp3->mp3open(1, game + "/x/../theme.mp3", 100));
  EXPECT_EQ(h.rec().of("graph.render").at(0).at(1), game + "/theme.mp3");
}

TEST_F(Music, ARefusedNameLeavesTheStoppedTrackToBeRunAgain) {
  ASSERT_TRUE(mp3().mp3open(0, at("theme.mp3"), 100));
  ASSERT_TRUE(mp3().mp3stop(0));
  h.clear();
  h.form().MP3load(0, at("theme.wav"), 100);
  EXPECT_TRUE(h.form().mp3play(0));
  // A lone run line shows that the refused name neither announced an open nor replaced the stopped
  // track.
  EXPECT_EQ(music(), (std::vector<std::string>{"music\trun\t0"}));
}

TEST_F(Music, TheTimerRestartsTheTrackOnceItHasEnded) {
  const double length = trackLength();
  // Keeps the waits below positive and catches the 0 that trackLength returns on failure.
  ASSERT_GT(length, 1);
  // The timer loops only when the game names a music file, so opening the track is not enough.
  h.form().game.musicfile = "theme.mp3";
  ASSERT_TRUE(mp3().mp3open(0, at("theme.mp3"), 100));
  h.clear();
  auto loops = [&] { return h.rec().of("loop").size(); };
  auto wait = [&](double seconds) { h.play("wait " + std::to_string(seconds)); };

  wait(length - 0.1);
  EXPECT_EQ(loops(), 0u);
  wait(0.2);  // the first tick at or after the end rewinds it
  EXPECT_EQ(loops(), 1u);
  EXPECT_EQ(h.rec().of("graph.position").back().at(1), "0");
  // The rewind came between length and length + 0.1. This wait ends at 2 * length - 0.2, before
  // the second pass can be over; the next one ends at 2 * length + 0.3, after it must be.
  wait(length - 0.3);
  EXPECT_EQ(loops(), 1u);
  wait(0.5);
  EXPECT_EQ(loops(), 2u);
}

TEST_F(Music, TheTimerDoesNothingWithoutAMusicFile) {
  ASSERT_TRUE(mp3().mp3open(0, at("theme.mp3"), 100));
  h.clear();
  // Three lengths would be time for more than one loop if the timer were acting.
  h.play("wait " + std::to_string(3 * trackLength()));
  EXPECT_TRUE(h.rec().of("loop").empty());
  EXPECT_TRUE(h.rec().of("graph.position").empty());
}

}  // namespace
}  // namespace vt::test
