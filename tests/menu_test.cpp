// The game menu: moving through the card text and its options, and taking
// an option.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <new>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include "fixture.h"
#include "platform/keys.h"

namespace vt::test {
namespace {

const std::string kArrows = "sound\t/sounds/menu/arrows.wav";
const std::string kEnter = "sound\t/sounds/menu/enter.wav";

std::string say(const std::string& text) { return "say\t" + text; }

// Card 1 has options 1 and 4 (5 items, two of them empty); card 2 waits on
// top of the deck.
struct MenuGame {
  MenuGame() : h(folder, seeded()) {
    folder.addMenuSounds();
    Form1& f = h.form();
    f.game = {
        .cards = cardSlots({{.cardtext = "Gold $x",
                             .cardoption = {"", "Go on", "", "", "Try luck"},
                             .cardaction = {"", "", "", "", "[IfBad>5]"}},  // refused at statbad 0
                            {.cardtext = "Card two"},
                            {.cardtext = "Card three"}}),
        .cardcount = 3,
        .varcount = 1,
        .varname = {"", "x"},
        .varvalue = {0, 5}};
    f.play = {.List1 = {2, 3}, .currentcard = 1, .menuid = 10, .menupos = 0};
  }
  // The menu's own lines of the transcript: speech, sounds and pauses.
  std::vector<std::string> menuLines(const std::string& script) {
    h.play(script);
    std::vector<std::string> out;
    for (const std::string& l : h.transcript())
      if (l.rfind("say\t", 0) == 0 || l.rfind("sound\t", 0) == 0 || l.rfind("hold\t", 0) == 0)
        out.push_back(l);
    return out;
  }
  Form1& form() { return h.form(); }
  GameFolder folder;
  Harness h;
};

TEST(Menu, KeysMoveTheCursorAndSpeakTheItem) {
  struct Case {
    std::string script;
    std::vector<std::string> lines;
    int menupos;
  };
  const Case cases[] = {
      // From rest: forward keys and Enter give the card text, Enter with no Enter sound.
      {"Down", {kArrows, say("Gold 5")}, 1},
      {"Right", {kArrows, say("Gold 5")}, 1},
      {"Enter", {kArrows, say("Gold 5")}, 1},
      // Backward keys, and the keys that do not move, wrap to the last item.
      {"Up", {kArrows, say("Try luck")}, 5},
      {"Left", {kArrows, say("Try luck")}, 5},
      {"R", {say("Try luck")}, 5},
      {"Minus", {say("Try luck")}, 5},
      {"NumPlus", {say("Try luck")}, 5},
      // Empty options before the last one are items of empty text.
      {"Down Down", {kArrows, say("Gold 5"), kArrows, say("Go on")}, 2},
      {"Down Down Down", {kArrows, say("Gold 5"), kArrows, say("Go on"), kArrows, say("")}, 3},
      // Keys that do not move speak the item again; Enter on the card text too.
      {"Down Delete", {kArrows, say("Gold 5"), say("Gold 5")}, 1},
      {"Down Enter", {kArrows, say("Gold 5"), say("Gold 5")}, 1},
      // Wrapping at both ends.
      {"Down Up", {kArrows, say("Gold 5"), kArrows, say("Try luck")}, 5},
      {"Up Down", {kArrows, say("Try luck"), kArrows, say("Gold 5")}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    MenuGame g;
    EXPECT_EQ(g.menuLines(c.script), c.lines);
    EXPECT_EQ(g.form().play.menupos, c.menupos);
    EXPECT_EQ(g.form().play.currentcard, 1);
  }
}

TEST(Menu, CardWithOnlyTheFirstOptionHasTwoItems) {
  MenuGame g;
  g.form().game.cards[1].cardoption = {};
  EXPECT_EQ(g.menuLines("Up Up Up"),
            (std::vector<std::string>{kArrows, say(""), kArrows, say("Gold 5"), kArrows, say("")}));
  EXPECT_EQ(g.form().play.menupos, 2);
}

// The lines from the Enter sound on; the engine's own announcement may
// stand between the sound and the menu's pause.
std::vector<std::string> fromEnter(const std::vector<std::string>& lines) {
  auto enter = std::find(lines.begin(), lines.end(), kEnter);
  return {enter, lines.end()};
}

TEST(Menu, AcceptedOptionDrawsTheNextCardAfterAPause) {
  struct Case {
    std::string script;
    std::string option;
  };
  for (const Case& c : {Case{"Down Down Enter", "Go on"}, Case{"Down Down Down Enter", ""}}) {
    SCOPED_TRACE(c.script);
    MenuGame g;
    const auto lines = g.menuLines(c.script);
    const auto taken = fromEnter(lines);
    ASSERT_GE(taken.size(), 3u);
    EXPECT_EQ(lines[lines.size() - taken.size() - 1], say(c.option)) << "the Enter sound follows the option";
    EXPECT_EQ(std::count(taken.begin(), taken.end(), say(c.option)), 0) << "the option is not spoken again";
    EXPECT_EQ(std::vector<std::string>(taken.end() - 2, taken.end()),
              (std::vector<std::string>{"hold\t1", say("Card two")}));
    EXPECT_EQ(g.form().play.currentcard, 2);
    EXPECT_EQ(g.form().play.List1.cards(), std::vector<int>{3});
    EXPECT_EQ(g.form().play.menupos, 1);
  }
}

TEST(Menu, AcceptedOptionWithAnEmptyDeckKeepsTheCard) {
  MenuGame g;
  g.form().play.List1.clear();
  const auto taken = fromEnter(g.menuLines("Down Down Enter"));
  ASSERT_GE(taken.size(), 3u);
  EXPECT_EQ(std::vector<std::string>(taken.end() - 2, taken.end()),
            (std::vector<std::string>{"hold\t1", say("Gold 5")}));
  EXPECT_EQ(g.form().play.currentcard, 1);
  EXPECT_EQ(g.form().play.menupos, 1);
}

TEST(Menu, RefusedOptionSaysNotPossibleAndStays) {
  MenuGame g;
  EXPECT_EQ(fromEnter(g.menuLines("Up Enter")), (std::vector<std::string>{kEnter, say("Not possible")}));
  EXPECT_EQ(g.form().play.currentcard, 1);
  EXPECT_EQ(g.form().play.menupos, 5);
  EXPECT_EQ(g.form().play.List1.cards(), (std::vector<int>{2, 3}));
  g.h.clear();
  EXPECT_EQ(g.menuLines("R"), std::vector<std::string>{say("Try luck")});
}

TEST(Menu, FailingStepIsSkippedAndTheNextOneRuns) {
  MenuGame g;
  g.form().play.currentcard = 5000;  // no such slot: every read of the card fails
  EXPECT_EQ(g.menuLines("Down Down Down"), (std::vector<std::string>{kArrows, kArrows, kArrows}));
  EXPECT_EQ(g.form().play.menupos, 1) << "two items when the options cannot be read";
}

// Throws from the Enter sound, a step of its own; the rest goes on to the
// headless trace.
class ThrowingTrace : public platform::Trace {
 public:
  ThrowingTrace(platform::Trace& inner, std::function<void()> raise)
      : inner_(inner), raise_(std::move(raise)) {}
  void said(const std::string& text) override { inner_.said(text); }
  void soundPlayed(const std::string& path) override {
    if (path.ends_with("enter.wav")) raise_();
    inner_.soundPlayed(path);
  }

 private:
  platform::Trace& inner_;
  std::function<void()> raise_;
};

TEST(Menu, OnlyDesignedFailuresOfAStepAreSkipped) {
  const struct {
    std::string what;
    std::function<void()> raise;
    bool skipped;
  } cases[] = {
      {"memory runs out", [] { throw std::bad_alloc(); }, true},
      {"a backend fails", [] { throw std::runtime_error("device lost"); }, true},
      {"a lock cannot be had",
       [] {
         throw std::system_error(std::make_error_code(std::errc::resource_deadlock_would_occur));
       },
       true},
      {"an index out of range", [] { throw std::out_of_range("vector"); }, false},
      {"another logic error", [] { throw std::logic_error("broken"); }, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    GameFolder folder;
    folder.addMenuSounds();
    platform::headless::HeadlessPlatform hp(seeded());
    ThrowingTrace trace(hp.ports().trace, c.raise);
    platform::Platform ports = hp.ports();
    platform::Platform throwing{
        ports.window,       ports.files, ports.clock, ports.random, ports.voice,
        ports.screenReader, ports.keys,  ports.sound, ports.music,  trace};
    Form1 f(throwing);
    f.game = {.cards = cardSlots(
                  {{.cardoption = {"", "Wait", "Climb"}, .cardaction = {"", "", "[IfBad>5]"}}}),
              .cardcount = 1};
    f.play = {.currentcard = 1, .menuid = 10, .menupos = 3};
    if (c.skipped) {
      f.menus(keys::kEnter, 0);
      EXPECT_EQ(hp.recorder().of("say").back().at(0), "Not possible") << "the next step ran";
    } else {
      EXPECT_ANY_THROW(f.menus(keys::kEnter, 0));
      EXPECT_TRUE(hp.recorder().of("say").empty());
    }
  }
}

// A voice that is still speaking for so many questions after each text.
class SlowVoice : public platform::Voice {
 public:
  SlowVoice(platform::Voice& inner, int questions) : inner_(inner), questions_(questions) {}
  Status create() override { return inner_.create(); }
  Status setRate(int rate) override { return inner_.setRate(rate); }
  Status speak(const std::string& text, bool purge) override {
    left_ = text.empty() ? 0 : questions_;
    return inner_.speak(text, purge);
  }
  bool speaking() override { return left_ > 0 && left_-- > 0; }

 private:
  platform::Voice& inner_;
  int questions_, left_ = 0;
};

// What an action said is heard to its end before the next card: the pause
// goes on in steps, in the own voice only, and only when the action spoke.
TEST(Menu, NextCardWaitsForWhatTheActionSaidInTheOwnVoice) {
  struct Case {
    const char* name;
    std::string action;
    int mode;
    int steps;  // pauses after the one second
  };
  const Case cases[] = {
      {"announcement in the own voice", "[Add=Two]", 0, 3},
      {"nothing said", "", 0, 0},
      {"caption mode", "[Add=Two]", 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameFolder folder;
    folder.addMenuSounds();
    platform::headless::HeadlessPlatform hp(seeded());
    platform::Platform ports = hp.ports();
    SlowVoice voice(ports.voice, 3);
    platform::Platform slow{ports.window, ports.files, ports.clock, ports.random, voice,
                            ports.screenReader, ports.keys, ports.sound, ports.music, ports.trace};
    Form1 f(slow);
    f.apppath = folder.dir();
    f.setupsapi();
    f.speech.speechmode = c.mode;
    f.game = {.cards = cardSlots({{.cardname = "One", .cardtext = "Card one", .cardoption = {"", "Go on"},
                                   .cardaction = {"", c.action}},
                                  {.cardname = "Two", .cardtext = "Card two"}}),
              .cardcount = 2};
    f.play = {.List1 = {2}, .currentcard = 1, .menuid = 10, .menupos = 2};
    hp.recorder().clear();
    f.menus(keys::kEnter, 0);
    std::vector<std::string> holds;
    for (const auto& r : hp.recorder().of("hold")) holds.push_back(r.at(0));
    std::vector<std::string> expected;
    if (!c.action.empty()) expected = {"0.25", "0.5"};
    expected.push_back("1");
    expected.insert(expected.end(), c.steps, "0.05");
    EXPECT_EQ(holds, expected);
    EXPECT_EQ(hp.recorder().of("say").back().at(0), "Card two");
  }
}

TEST(Menu, NoMenuNoMenuKeys) {
  MenuGame g;
  g.form().play.menuid = 0;
  EXPECT_TRUE(g.menuLines("Down Enter Up").empty());
  EXPECT_EQ(g.form().play.menupos, 0);
}

}  // namespace
}  // namespace vt::test
