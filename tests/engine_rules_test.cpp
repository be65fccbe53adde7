// Counter and variable tags, condition tags and the trigger scan.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <vector>

#include "engine/rules.h"
#include "engine_fixture.h"

namespace vt::test {
namespace {

using Kind = ActionResult::Kind;
// The two ends of the 64-bit range; stepping exactly onto them is accepted and one past them
// fails.
constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();

TEST(EngineCounters, TagsChangeTheirCounterWithoutWrapAround) {
  struct Case {
    std::int64_t before;
    const char* action;
    Kind kind;
    std::int64_t after;
  };
  // An operand is rounded down to a whole number before the operator applies: [Bad+-1.5] adds -2,
  // while [Bad-1.5] subtracts 1. Starting at -1 and subtracting 9223372036854775807 lands exactly
  // on kMin.
  const Case cases[] = {
      {0, "[Bad+1.9]", Kind::Accepted, 1},
      {0, "[Bad+-1.5]", Kind::Accepted, -2},
      {0, "[Bad-1.5]", Kind::Accepted, -1},
      {5, "[Bad=3]", Kind::Accepted, 3},
      {5, "[bad+ 2 ]", Kind::Accepted, 7},
      {5, "[Bad?3]", Kind::Accepted, 5},
      {5, "[Bad?x]", Kind::Failed, 5},  // the number is read first
      {5, "[Bad]", Kind::Failed, 5},
      {5, "[Bad+]", Kind::Failed, 5},
      {5, "[Bad+1e3]", Kind::Failed, 5},
      {kMax - 1, "[Bad+1]", Kind::Accepted, kMax},
      {kMax, "[Bad+1]", Kind::Failed, kMax},
      {kMin, "[Bad-1]", Kind::Failed, kMin},
      {-1, "[Bad-9223372036854775807]", Kind::Accepted, kMin},
      {0, "[Bad+9223372036854775808]", Kind::Failed, 0},
      {0, "[Bad=-9223372036854775808]", Kind::Accepted, kMin},
      {0, "[Bad+2000000000][Bad+2000000000]", Kind::Accepted, 4000000000},
  };
  for (const Case& c : cases) {
    EngineTable t;
    t.f.play.statbad = c.before;
    EXPECT_EQ(t.run(c.action).kind, c.kind) << c.action;
    // A failed tag leaves the counter alone, so the Failed rows hold the same number before and
    // after.
    EXPECT_EQ(t.f.play.statbad, c.after) << c.action;
  }

  struct Field {
    const char* action;
    std::int64_t PlayState::*counter;
  };
  const Field fields[] = {{"[Good+1]", &PlayState::statgood},
                          {"[Money+1]", &PlayState::statmoney},
                          {"[Health+1]", &PlayState::stathealth},
                          {"[Power+1]", &PlayState::statpower},
                          {"[BAD+1]", &PlayState::statbad}};
  for (const Field& c : fields) {
    EngineTable t;
    t.run(c.action);
    EXPECT_EQ(t.f.play.*c.counter, 1) << c.action;
    // With the named counter at 1, a total of 1 means the other four add up to 0.
    EXPECT_EQ(t.f.play.statgood + t.f.play.statbad + t.f.play.statmoney + t.f.play.stathealth +
                  t.f.play.statpower,
              1);
  }
}

TEST(EngineVariables, TagsChangeTheNamedVariable) {
  struct Case {
    const char* action;
    Kind kind;
    std::int64_t b, g;
  };
  // An unknown variable does nothing as the target but fails the tag as the operand. The operand
  // is read even if the target is unknown, so [$x?bad] fails. In [$g=$b][$b-$b], g takes 3 and b
  // becomes 3 - 3 = 0. In the last row the first tag's result outlives the second's failure.
  const Case cases[] = {
      {"[$b+1]", Kind::Accepted, 4, -2},
      {"[$B+1]", Kind::Accepted, 4, -2},
      {"[$b+$g]", Kind::Accepted, 1, -2},
      {"[$b+$G]", Kind::Accepted, 1, -2},
      {"[$g=$b][$b-$b]", Kind::Accepted, 0, 3},
      {"[$b=2.7]", Kind::Accepted, 2, -2},
      {"[$x+1]", Kind::Accepted, 3, -2},  // no such variable: no effect
      {"[$z+1]", Kind::Accepted, 3, -2},  // "zz" is never reached by a letter
      {"[$b?1]", Kind::Accepted, 3, -2},
      {"[$b=$x]", Kind::Failed, 3, -2},
      {"[$b+$g ]", Kind::Failed, 3, -2},
      {"[$b+$]", Kind::Failed, 3, -2},
      {"[$b]", Kind::Failed, 3, -2},
      {"[$b+]", Kind::Failed, 3, -2},
      {"[$]", Kind::Failed, 3, -2},
      {"[$x?bad]", Kind::Failed, 3, -2},
      {"[$b=9223372036854775807][$b+1]", Kind::Failed, kMax, -2},
  };
  for (const Case& c : cases) {
    EngineTable t;
    t.variable("b", 3);
    t.variable("g", -2);
    t.variable("zz", 0);
    EXPECT_EQ(t.run(c.action).kind, c.kind) << c.action;
    // Values are stored from index 1 in the order of declaration: b, g, zz.
    EXPECT_EQ(t.f.game.varvalue[1], c.b) << c.action;
    EXPECT_EQ(t.f.game.varvalue[2], c.g) << c.action;
    EXPECT_EQ(t.f.game.varvalue[3], 0) << c.action;
  }
}

TEST(EngineConditions, RefuseOrPassByTheirOperator) {
  struct Case {
    std::int64_t bad;
    const char* action;
    Kind kind;
  };
  // A comparison that does not hold refuses, an unreadable operand fails, and an unknown operator
  // passes. The operand is read before the operator counts, so [IfBad?3] passes and [IfBad?x]
  // fails. Here too -1.5 rounds down to -2.
  const Case cases[] = {
      {3, "[IfBad>3]", Kind::Refused},   {4, "[IfBad>3]", Kind::Accepted},
      {3, "[IfBad<3]", Kind::Refused},   {2, "[ifbad<3]", Kind::Accepted},
      {3, "[IfBad=3]", Kind::Accepted},  {4, "[IfBad=3]", Kind::Refused},
      {3, "[IfBad!3]", Kind::Refused},   {4, "[IfBad!3]", Kind::Accepted},
      {3, "[IfBad?3]", Kind::Accepted},  {3, "[IfBad>2.9]", Kind::Accepted},
      {-2, "[IfBad=-1.5]", Kind::Accepted},
      {3, "[IfBad>x]", Kind::Failed},    {3, "[IfBad?x]", Kind::Failed},
      {3, "[IfBad]", Kind::Failed},      {3, "[IfBad>]", Kind::Failed},
      {3, "[IfBad>$b]", Kind::Failed},   // no variable operands here
      {kMin, "[IfBad<-9223372036854775807]", Kind::Accepted},
  };
  for (const Case& c : cases) {
    EngineTable t;
    // b exists here, so [IfBad>$b] fails because of the kind of operand and not because of an
    // unknown name.
    t.variable("b", 1);
    t.f.play.statbad = c.bad;
    EXPECT_EQ(t.run(c.action).kind, c.kind) << c.action << " at " << c.bad;
  }

  struct Field {
    const char* action;
    std::int64_t PlayState::*counter;
  };
  const Field fields[] = {{"[IfGood=1]", &PlayState::statgood},
                          {"[IfMoney=1]", &PlayState::statmoney},
                          {"[IfHealth=1]", &PlayState::stathealth},
                          {"[IfPower=1]", &PlayState::statpower}};
  for (const Field& c : fields) {
    EngineTable t;
    EXPECT_EQ(t.run(c.action).kind, Kind::Refused) << c.action;
    t.f.play.*c.counter = 1;
    EXPECT_EQ(t.run(c.action).kind, Kind::Accepted) << c.action;
  }
}

TEST(EngineConditions, VariableConditionsCompareWithValuesOrVariables) {
  struct Case {
    std::int64_t b;
    const char* action;
    Kind kind;
  };
  // An unknown variable on the left lets the condition pass, but the right side must still be
  // readable: [OnlyIf$z>1] passes, [OnlyIf$z>x] fails. On the right an unknown variable fails.
  // With g at -2, a b of -5 is refused as not greater.
  const Case cases[] = {
      {3, "[OnlyIf$b>$g]", Kind::Accepted}, {-5, "[OnlyIf$b>$g]", Kind::Refused},
      {-2, "[onlyif$B=$G]", Kind::Accepted}, {3, "[OnlyIf$b!3]", Kind::Refused},
      {3, "[OnlyIf$b<4]", Kind::Accepted},  {3, "[OnlyIf$b?4]", Kind::Accepted},
      {3, "[OnlyIf$z>1]", Kind::Accepted},  {3, "[OnlyIf$z>x]", Kind::Failed},
      {3, "[OnlyIf$b>$x]", Kind::Failed},   {3, "[OnlyIf$b>]", Kind::Failed},
      {3, "[OnlyIf$b]", Kind::Failed},      {3, "[OnlyIf$]", Kind::Failed},
  };
  for (const Case& c : cases) {
    EngineTable t;
    t.variable("b", c.b);
    t.variable("g", -2);
    EXPECT_EQ(t.run(c.action).kind, c.kind) << c.action << " at " << c.b;
  }
}

// Cards 1 to 4 carry markers in their first action; card 5 carries one in
// its second, which never counts.
struct Triggers : EngineTable {
  // Card 4's [WhenBad>0] brings nothing in: a greater-than marker with the number 0 does not fire,
  // so that card enters through its other two markers.
  Triggers() {
    variable("b", 0);
    card(1, "One", "", "[Start][When$b=1]");
    card(2, "Two", "", "[When$b>4][END]");
    card(3, "Three", "", "[WhenBad>2][WhenBad>3]");
    card(4, "Four", "", "[whenbad=2][WhenBad<3][WhenBad>0]");
    card(5, "Five");
    f.game.cards[5].cardaction[2] = "[WhenBad=2][When$b=1]";
  }
  // How often each card entered, by card number.
  std::vector<int> entered() const {
    // Slot 0 stays unused so that a card's number is its index, and at() throws on a number above
    // 5.
    std::vector<int> n(6, 0);
    for (int c : f.play.List1.cards()) n.at(c)++;
    return n;
  }
  // Empties the deck first, so entered() counts what this string brought in; counters, variables
  // and deleted markers carry over between steps.
  void step(const std::string& action) {
    f.play.List1.clear();
    EXPECT_EQ(run(action).kind, Kind::Accepted) << action;
  }
};

TEST(EngineTriggers, EqualMarkersFireOnceAndGoAway) {
  Triggers t;
  // b goes from 0 to 1, card 1 enters and its marker is cut out of its text, so reaching 1 again
  // below finds nothing to fire.
  t.step("[$b+1]");
  EXPECT_EQ(t.entered(), (std::vector<int>{0, 1, 0, 0, 0, 0}));
  EXPECT_EQ(t.f.game.cards[1].cardaction[1], "[Start]");
  t.step("[$b=0][$b+1]");
  EXPECT_EQ(t.entered(), (std::vector<int>{0, 0, 0, 0, 0, 0}));
  EXPECT_TRUE(t.spoken().empty());  // never announced
}

TEST(EngineTriggers, MarkersInOtherCaseFireEveryTimeAndStay) {
  Triggers t;
  t.f.play.statbad = 5;
  for (int i = 0; i < 3; ++i) {
    t.step("[Bad=2]");  // card 4: [whenbad=2] and [WhenBad<3]
    EXPECT_EQ(t.entered()[4], 2);
  }
  EXPECT_EQ(t.f.game.cards[4].cardaction[1], "[whenbad=2][WhenBad<3][WhenBad>0]");

  Triggers v;
  // Case is ignored for firing, so the three count as one marker, but the deletion takes the exact
  // spelling alone. The two left over fire again in the second step.
  v.f.game.cards[1].cardaction[1] = "[When$B=1][When$b=1][WHEN$b=1]";
  v.step("[$b=1]");
  EXPECT_EQ(v.entered()[1], 1);  // one marker, written three ways
  EXPECT_EQ(v.f.game.cards[1].cardaction[1], "[When$B=1][WHEN$b=1]");
  v.step("[$b=1]");
  EXPECT_EQ(v.entered()[1], 1);
}

TEST(EngineTriggers, GreaterAndLessMarkersFireOncePerDistinctMarker) {
  struct Case {
    const char* action;
    std::vector<int> entered;
  };
  // A scan follows each of these tags, even if the value stays the same: [$b=5][$b+0][$b?1] scans
  // three times at 5. In [$b=4][$b+1] the first scan sees 4, which is not above 4.
  const Case cases[] = {
      {"[Bad=5]", {0, 0, 0, 2, 0, 0}},     // >2 and >3
      {"[Bad=3]", {0, 0, 0, 1, 0, 0}},     // >2; <3 does not hold at 3
      {"[Bad=2]", {0, 0, 0, 0, 2, 0}},     // =2 and <3
      {"[Bad=-7]", {0, 0, 0, 0, 1, 0}},    // <3
      {"[Bad=2000000000]", {0, 0, 0, 2, 0, 0}},
      {"[Bad=9223372036854775807]", {0, 0, 0, 2, 0, 0}},
      {"[Bad=-9223372036854775808]", {0, 0, 0, 0, 1, 0}},
      {"[$b=5]", {0, 0, 1, 0, 0, 0}},
      {"[$b=4][$b+1]", {0, 0, 1, 0, 0, 0}},  // 4 to 5 by one tag: once
      {"[$b=5][$b+0][$b?1]", {0, 0, 3, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    Triggers t;
    t.step(c.action);
    EXPECT_EQ(t.entered(), c.entered) << c.action;
  }
}

TEST(EngineTriggers, OnlyCanonicalNumbersMatch) {
  struct Case {
    const char* marker;
    std::int64_t value;
    bool fires;
  };
  // A marker's number must be written as the value itself prints, so 02, +2 and 2.0 do not match.
  // The marker may begin at a later position: [WhenBad=[WhenBad=2] fires through the complete one
  // inside it.
  const Case cases[] = {
      {"[WhenBad=2]", 2, true},      {"[WhenBad=02]", 2, false},
      {"[WhenBad=+2]", 2, false},    {"[WhenBad= 2]", 2, false},
      {"[WhenBad=2 ]", 2, false},    {"[WhenBad=2.0]", 2, false},
      {"[WhenBad=-0]", 0, false},    {"[WhenBad=0]", 0, true},
      {"[WhenBad=-3]", -3, true},    {"[WhenBad=12]", 2, false},
      {"[WhenBad=2", 2, false},      {"[WhenBad>01]", 5, false},
      {"[WhenBad>0]", kMax, false},  {"[WhenBad>-3]", kMax, false},
      {"[WhenBad<3]", 3, false},     {"[WhenBad<9223372036854775807]", kMax - 1, true},
      {"[WhenBad<9223372036854775808]", 0, false},
      {"[WhenBad=-9223372036854775808]", kMin, true},
      {"[When Bad=2]", 2, false},    {"[WhenBad=[WhenBad=2]", 2, true},
  };
  for (const Case& c : cases) {
    EngineTable t;
    t.card(1, "One", "", c.marker);
    t.f.play.statbad = c.value;
    // The stem stops before the operator, since one scan covers =, > and <.
    engine::triggerScan(t.f, "[WhenBad", c.value);
    EXPECT_EQ(t.f.play.List1.size(), c.fires ? 1u : 0u) << c.marker << " at " << c.value;
  }
}

TEST(EngineTriggers, CardsEnterInAscendingOrderAndLaterTagsSeeThem) {
  EngineTable t;
  t.card(3, "X", "", "[WhenBad=1]");
  t.card(5, "X", "", "[WhenBad=1]");
  // Cards are visited by ascending number and go in above the bottom card, so 5 has no place but
  // on top of 3.
  engine::triggerScan(t.f, "[WhenBad", 1);
  EXPECT_EQ(t.f.play.List1.cards(), (std::vector<int>{5, 3}));  // 3 into the empty deck first

  EngineTable u;
  u.card(1, "X", "", "[WhenBad=1]");
  // The scan is part of [Bad+1], so the next tag already finds card 1. The removal is announced,
  // the entry by marker is not.
  EXPECT_EQ(u.run("[Bad+1][RemoveAll=X]").kind, Kind::Accepted);
  EXPECT_TRUE(u.f.play.List1.empty());
  EXPECT_EQ(u.h.said(), (std::vector<std::string>{"1 card has been removed from your deck."}));
}

TEST(EngineTriggers, ADeletionThatJoinsAnotherMarkerIsSeen) {
  EngineTable t;
  t.variable("b", 0);
  // Cutting out the inner [WhenBad=1] joins the halves around it to [When$b=1], a marker that did
  // not exist when $b was first scanned.
  t.card(1, "One", "", "[When$b[WhenBad=1]=1]");
  t.run("[$b=1]");  // reads the markers of $b before the join
  EXPECT_TRUE(t.f.play.List1.empty());
  t.run("[Bad=1]");
  EXPECT_EQ(t.f.game.cards[1].cardaction[1], "[When$b=1]");
  t.f.play.List1.clear();
  t.run("[$b=0][$b=1]");
  EXPECT_EQ(t.f.play.List1.cards(), (std::vector<int>{1}));
}

// A deletion has its own card read again for every stem; the other cards'
// markers stay as they were read.
TEST(EngineTriggers, AfterADeletionEachMarkerFiresAsItsTextSays) {
  EngineTable t;
  t.variable("b", 0);
  t.card(1, "One", "", "[WhenBad=1][WhenBad>2][When$b=4]");
  t.card(2, "Two", "", "[WhenBad>2][WhenBad=1]");
  t.card(3, "Three", "", "[When$b=4]");
  t.run("[$b=0]");  // reads the markers of $b before the deletions
  // Deletes [WhenBad=1] at the start of card 1's text and at the end of card 2's, so the markers
  // left over shift in the first and keep their place in the second.
  t.run("[Bad=1]");
  EXPECT_EQ(t.f.game.cards[1].cardaction[1], "[WhenBad>2][When$b=4]");
  EXPECT_EQ(t.f.game.cards[2].cardaction[1], "[WhenBad>2]");
  struct Step { const char* action; std::vector<int> entered; };
  const Step steps[] = {
      {"[Bad=1]", {}},  // both equal markers are gone
      {"[Bad=3]", {1, 2}},
      {"[$b=4]", {1, 3}},
  };
  for (const Step& step : steps) {
    t.f.play.List1.clear();
    t.run(step.action);
    std::vector<int> entered = t.f.play.List1.cards();
    // A card's place in the deck is drawn at random, so the order is evened out before comparing.
    std::sort(entered.begin(), entered.end());
    EXPECT_EQ(entered, step.entered) << step.action;
  }
}

TEST(EngineTriggers, ANewCardTableIsReadAfresh) {
  EngineTable t;
  t.card(1, "One", "", "[WhenBad<5]");
  // The less-than marker is not deleted and the deck is not cleared, so the sizes add up: 1 entry,
  // then 2 with both cards, then 1 once card 1 has lost its text, 4 in total. A scan still using
  // the earlier reading would end at 5.
  t.run("[Bad=1]");
  EXPECT_EQ(t.f.play.List1.size(), 1u);
  t.card(2, "Two", "", "[WhenBad<5]");  // a longer table
  t.run("[Bad=1]");
  EXPECT_EQ(t.f.play.List1.size(), 3u);
  CardTable next = t.f.game;  // same length, a new table
  next.cards[1].cardaction[1] = "";
  t.f.game = next;
  t.run("[Bad=1]");
  EXPECT_EQ(t.f.play.List1.size(), 4u);
}

TEST(EngineTriggers, HugeAndRepeatedMarkersDoNoHarm) {
  EngineTable t;
  // The 50000 equal markers count as one and bring card 1 in once. Card 2's number has 1048576
  // digits, far beyond 64 bits, and does not fire. In card 3 the marker begins at the last
  // bracket, so its deletion leaves one bracket fewer.
  std::string repeated;
  for (int i = 0; i < 50000; ++i) repeated += "[WhenBad>1]";
  t.card(1, "One", "", repeated);
  t.card(2, "Two", "", "[WhenBad<" + std::string(1 << 20, '9') + "]");
  t.card(3, "Three", "", std::string(1 << 20, '[') + "WhenBad=3]");
  t.run("[Bad=3]");
  EXPECT_EQ(t.f.play.List1.cards(), (std::vector<int>{3, 1}));
  EXPECT_EQ(t.f.game.cards[3].cardaction[1], std::string((1 << 20) - 1, '['));
}

}  // namespace
}  // namespace vt::test
