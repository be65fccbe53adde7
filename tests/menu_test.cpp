// The game menu: moving through the card text and its options, and taking
// an option.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "fixture.h"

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
    f.game.cardcount = 3;
    f.game.cards[1].cardtext = "Gold $x";
    f.game.cards[1].cardoption[1] = "Go on";
    f.game.cards[1].cardoption[4] = "Try luck";
    f.game.cards[1].cardaction[4] = "[IfBad>5]";  // refused at statbad 0
    f.game.cards[2].cardtext = "Card two";
    f.game.cards[3].cardtext = "Card three";
    f.game.varcount = 1;
    f.game.varname[1] = "x";
    f.game.varvalue[1] = 5;
    f.play.currentcard = 1;
    f.play.List1 = {2, 3};
    f.play.menuid = 10;
    f.play.menupos = 0;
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
    EXPECT_EQ(g.form().play.List1, std::vector<int>{3});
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
  EXPECT_EQ(g.form().play.List1, (std::vector<int>{2, 3}));
  g.h.clear();
  EXPECT_EQ(g.menuLines("R"), std::vector<std::string>{say("Try luck")});
}

TEST(Menu, FailingStepIsSkippedAndTheNextOneRuns) {
  MenuGame g;
  g.form().play.currentcard = 5000;  // no such slot: every read of the card fails
  EXPECT_EQ(g.menuLines("Down Down Down"), (std::vector<std::string>{kArrows, kArrows, kArrows}));
  EXPECT_EQ(g.form().play.menupos, 1) << "two items when the options cannot be read";
}

TEST(Menu, NoMenuNoMenuKeys) {
  MenuGame g;
  g.form().play.menuid = 0;
  EXPECT_TRUE(g.menuLines("Down Enter Up").empty());
  EXPECT_EQ(g.form().play.menupos, 0);
}

}  // namespace
}  // namespace vt::test
