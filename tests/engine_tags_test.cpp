// The action tag language: splitting, keywords, deck tags, announcements,
// music, sound and the end of the game.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>

#include "audio/mp3DX8directshow.h"
#include "engine/tags.h"
#include "engine_fixture.h"

namespace vt::test {
namespace {

using Kind = ActionResult::Kind;
using engine::TagRule;

TEST(EngineTags, KeywordsAreTriedInOrderOnTheirFirstCharacters) {
  struct Case {
    const char* tag;
    TagRule rule;
    const char* argument;
  };
  // Keywords match the beginning of a tag, so EndGame is End with the argument "Game" and Badge is
  // Bad with "ge". Remove= includes its equals sign and so cannot take RemoveAll=; NextCard
  // without one matches nothing. The argument keeps its case.
  const Case cases[] = {
      {"NextCard=Weapon", TagRule::NextCard, "Weapon"},
      {"add=What to build", TagRule::Add, "What to build"},
      {"Remove=X", TagRule::Remove, "X"},
      {"RemoveAll=Suicide", TagRule::RemoveAll, "Suicide"},
      {"MP3=a.mp3", TagRule::Mp3, "a.mp3"},
      {"wav=b.wav", TagRule::Wav, "b.wav"},
      {"$b+1", TagRule::Variable, "b+1"},
      {"Bad+1", TagRule::Bad, "+1"},
      {"GOOD-2", TagRule::Good, "-2"},
      {"money=3", TagRule::Money, "=3"},
      {"Health+1", TagRule::Health, "+1"},
      {"Power+1", TagRule::Power, "+1"},
      {"OnlyIf$b>$g", TagRule::OnlyIfVar, "b>$g"},
      {"IfBad>3", TagRule::IfBad, ">3"},
      {"IfGood<3", TagRule::IfGood, "<3"},
      {"IfMoney!0", TagRule::IfMoney, "!0"},
      {"IfHealth=1", TagRule::IfHealth, "=1"},
      {"IfPower>1", TagRule::IfPower, ">1"},
      {"EndGame", TagRule::End, "Game"},
      {"clear", TagRule::Clear, ""},
      // Nothing matches: markers, mistakes, the start mark, short tags.
      {"Start", TagRule::None, ""},
      {"When$b=3", TagRule::None, ""},
      {"[Add=a", TagRule::None, ""},
      {"", TagRule::None, ""},
      {"E", TagRule::None, ""},
      {"NextCard", TagRule::None, ""},
      {"Badge", TagRule::Bad, "ge"},
  };
  for (const Case& c : cases) {
    const engine::Recognised r = engine::recognise(c.tag);
    EXPECT_EQ(r.rule, c.rule) << c.tag;
    EXPECT_EQ(r.argument, c.argument) << c.tag;
  }
}

TEST(EngineTags, SplittingDropsTheFirstCharacterOfEachPiece) {
  std::string_view rest = "[Add=a] [Add=b]x";
  std::string_view tag;
  // Cuts up to the next "]" and drops one character, whatever it is. The second piece is "
  // [Add=b", so the blank goes and the bracket stays, which makes the tag an unknown one.
  ASSERT_EQ(engine::nextTag(rest, tag), engine::PieceError::None);
  EXPECT_EQ(tag, "Add=a");
  ASSERT_EQ(engine::nextTag(rest, tag), engine::PieceError::None);
  EXPECT_EQ(tag, "[Add=b");
  EXPECT_EQ(engine::nextTag(rest, tag), engine::PieceError::NoClosingBracket);

  // The first "]" has nothing before it, so there is no character to drop; "[]" in contrast gives
  // up its bracket and leaves an empty tag.
  rest = "]]";
  EXPECT_EQ(engine::nextTag(rest, tag), engine::PieceError::EmptyPiece);
  rest = "[]";
  ASSERT_EQ(engine::nextTag(rest, tag), engine::PieceError::None);
  EXPECT_EQ(tag, "");
  EXPECT_TRUE(rest.empty());
}

// Cards 1 Alpha (T), 2 Beta (T), 3 Gamma (U), 4 Beta (no type),
// 5 Police station (no type); the deck holds 1 and 3.
struct DeckTable : EngineTable {
  DeckTable() {
    card(1, "Alpha", "T");
    card(2, "Beta", "T");
    card(3, "Gamma", "U");
    card(4, "Beta");
    card(5, "Police station");
    f.play.List1 = {1, 3};
  }
};

std::vector<std::string> announced(const std::string& text) {
  // The pauses belong to an announcement: without text there are no holds either.
  if (text.empty()) return {};
  return {"hold\t0.25", "say\t" + text, "hold\t0.5"};
}

TEST(EngineTags, ActionStringsChangeTheDeckAndAnnounceTheCounts) {
  struct Case {
    std::string action;
    Kind kind;
    std::vector<int> deck;  // sorted
    std::string said;
  };
  // Names match whole and without regard to case, and a name shared by two cards adds both: Beta
  // is 2 and 4. Removals and additions are counted separately, not netted. A Remove that finds no
  // card counts nothing, and Clear empties the deck without counting.
  const Case cases[] = {
      {"", Kind::Accepted, {1, 3}, ""},
      {"[Start]", Kind::Accepted, {1, 3}, ""},
      {"[Add=Alpha]", Kind::Accepted, {1, 1, 3}, "1 card has been shuffled into your deck."},
      {"[add=beta]", Kind::Accepted, {1, 2, 3, 4}, "2 cards have been shuffled into your deck."},
      {"[ADD=BETA]", Kind::Accepted, {1, 2, 3, 4}, "2 cards have been shuffled into your deck."},
      {"[Add=Nobody]", Kind::Accepted, {1, 3}, ""},
      {"[Add=Alpha ]", Kind::Accepted, {1, 3}, ""},
      {"[Add=Alpha][Remove=Alpha]", Kind::Accepted, {1, 3},
       "1 card has been removed and 1 card has been shuffled into your deck."},
      {"[Remove=gamma]", Kind::Accepted, {1}, "1 card has been removed from your deck."},
      {"[Remove=Beta]", Kind::Accepted, {1, 3}, ""},
      {"[RemoveAll=Alpha][Remove=Gamma]", Kind::Accepted, {},
       "2 cards have been removed from your deck."},
      {"[Remove=Alpha][Remove=Gamma][Add=Alpha]", Kind::Accepted, {1},
       "2 cards have been removed and 1 card has been shuffled into your deck."},
      {"[Remove=Alpha][Remove=Alpha][Add=Beta]", Kind::Accepted, {2, 3, 4},
       "1 card has been removed and 2 cards have been shuffled into your deck."},
      {"[RemoveAll=Alpha][Remove=Gamma][Add=Beta]", Kind::Accepted, {2, 4},
       "2 cards have been removed and 2 cards have been shuffled into your deck."},
      {"[Clear][Add=Police station]", Kind::Accepted, {5}, "1 card has been shuffled into your deck."},
      {"[Clear]", Kind::Accepted, {}, ""},
      {"[ClearAll]", Kind::Accepted, {}, ""},
      // A blank before a tag hides it; a blank after the last "]" fails.
      {"[Add=Alpha] [Add=Gamma]", Kind::Accepted, {1, 1, 3}, "1 card has been shuffled into your deck."},
      {"[Add=Alpha] ", Kind::Failed, {1, 1, 3}, ""},
      {"[Add=Alpha]]", Kind::Failed, {1, 1, 3}, ""},
      {"[Add=Alpha", Kind::Failed, {1, 3}, ""},
      {"]", Kind::Failed, {1, 3}, ""},
      {"x", Kind::Failed, {1, 3}, ""},
      // Whatever stands first is dropped, "[" or not.
      {"XAdd=Alpha]", Kind::Accepted, {1, 1, 3}, "1 card has been shuffled into your deck."},
      {"Add=Alpha]", Kind::Accepted, {1, 3}, ""},
      {"[][When$b=3][Nonsense]", Kind::Accepted, {1, 3}, ""},
      // Refusals and failures keep what was done but announce nothing.
      {"[Add=Alpha][IfBad>0][Add=Gamma]", Kind::Refused, {1, 1, 3}, ""},
      {"[IfBad>0][Add=Alpha]", Kind::Refused, {1, 3}, ""},
      {"[Remove=Alpha][Bad+x][Add=Gamma]", Kind::Failed, {3}, ""},
  };
  for (const Case& c : cases) {
    DeckTable t;
    const ActionResult r = t.run(c.action);
    EXPECT_EQ(r.kind, c.kind) << c.action;
    EXPECT_EQ(t.sortedDeck(), c.deck) << c.action;
    EXPECT_EQ(t.spoken(), announced(c.said)) << c.action;
    // process() runs the string a second time, so it comes after the checks of deck and speech;
    // its 1 stands for Accepted alone.
    EXPECT_EQ(t.f.process(c.action) == 1, c.kind == Kind::Accepted) << c.action;
  }
}

TEST(EngineTags, FailuresNameTheTagAndWhy) {
  DeckTable t;
  EXPECT_EQ(t.run("[Add=Alpha][Bad+x]").reason, "tag \"Bad+x\": not a number after the operator");
  // An unclosed piece is quoted with its bracket, unlike the closed tags in the other reasons.
  EXPECT_EQ(t.run("[Add=Alpha").reason, "tag \"[Add=Alpha\": no \"]\" closes it");
  const std::string longTag = "[Bad+" + std::string(1 << 20, 'x') + "]";
  const ActionResult r = t.run(longTag);
  EXPECT_EQ(r.kind, Kind::Failed);
  // The tag is over 1 MiB long, so a reason under 200 characters can quote a part of it at most.
  EXPECT_LT(r.reason.size(), 200u);
  EXPECT_EQ(t.run("[IfBad>0]").reason, "tag \"IfBad>0\" does not hold");
}

TEST(EngineTags, ShuffleInNeverGoesBelowTheBottom) {
  DeckTable t;
  t.f.play.List1.clear();
  t.run("[Add=Alpha]");
  EXPECT_EQ(t.f.play.List1.cards(), (std::vector<int>{1}));
  t.f.play.List1 = {3};
  t.run("[Add=Alpha]");
  EXPECT_EQ(t.f.play.List1.cards(), (std::vector<int>{1, 3}));
  // The place is random, so one run proves little; twenty give a card below the bottom a chance to
  // show. With four cards, index 3 is the bottom.
  for (int i = 0; i < 20; ++i) {
    t.f.play.List1 = {3, 5, 2};
    t.run("[Add=Alpha]");
    EXPECT_EQ(t.f.play.List1.at(3), 2);
  }
  t.f.play.List1.clear();
  // Card 2 enters the empty deck, and 4 can then go nowhere but above it.
  t.run("[Add=Beta]");  // cards 2 and 4, in ascending order
  EXPECT_EQ(t.f.play.List1.cards(), (std::vector<int>{4, 2}));
}

TEST(EngineTags, ShuffleInPicksEveryPlaceAboveTheBottomAlike) {
  DeckTable t;
  const std::vector<int> deck = {3, 3, 3, 3};
  std::vector<int> landed(5, 0);
  const int trials = 4000;
  for (int i = 0; i < trials; ++i) {
    // Rebuilt for each trial so that exactly one Alpha lies in the deck and its index is the place
    // drawn.
    t.f.play.List1 = vt::Deck(deck);
    t.run("[Add=Alpha]");
    landed[*t.f.play.List1.findFirst([](int card) { return card == 1; })]++;
  }
  EXPECT_EQ(landed[4], 0);
  double chi = 0;
  // Each of the four places is expected 1000 times. Counts of 1050, 950, 1000 and 1000, for
  // instance, give 2.5 + 2.5 = 5, well under the limit.
  for (int p = 0; p < 4; ++p) chi += std::pow(landed[p] - trials / 4.0, 2) / (trials / 4.0);
  EXPECT_LT(chi, 25.0);  // 3 degrees of freedom
}

TEST(EngineTags, RemoveTakesTheTopmostAndRemoveAllEvery) {
  DeckTable t;
  // Index 0 is the top: of the three Alphas, the one at index 1 goes.
  t.f.play.List1 = {3, 1, 2, 1, 1};
  t.run("[Remove=Alpha]");
  EXPECT_EQ(t.f.play.List1.cards(), (std::vector<int>{3, 2, 1, 1}));
  t.f.play.List1 = {1, 3, 1, 2, 1};
  t.run("[RemoveAll=ALPHA]");
  EXPECT_EQ(t.f.play.List1.cards(), (std::vector<int>{3, 2}));
  EXPECT_EQ(t.h.said(), (std::vector<std::string>{"3 cards have been removed from your deck."}));
}

TEST(EngineTags, NextCardBringsACardOfTheTypeToTheTop) {
  struct Case {
    const char* action;
    std::vector<int> deck;
    std::vector<int> after;
  };
  // NextCard compares types, not names, and ignores case. An empty argument matches cards with an
  // empty type, here 5. With the same card twice it makes no difference which copy moves.
  const Case cases[] = {
      {"[NextCard=Nope]", {3, 1, 5, 2}, {3, 1, 5, 2}},
      {"[NextCard=u]", {1, 5, 3, 2}, {3, 1, 5, 2}},
      {"[NextCard=]", {3, 1, 5, 2}, {5, 3, 1, 2}},  // the cards with no type
      {"[NextCard=T]", {3, 1, 1}, {1, 3, 1}},        // the same card twice
  };
  for (const Case& c : cases) {
    DeckTable t;
    t.f.play.List1 = vt::Deck(c.deck);
    EXPECT_EQ(t.run(c.action).kind, Kind::Accepted);
    EXPECT_EQ(t.f.play.List1.cards(), c.after) << c.action;
    EXPECT_TRUE(t.f.play.List3.empty());
    EXPECT_TRUE(t.spoken().empty()) << c.action;
  }
  DeckTable t;
  t.run("[NextCard=u]");
  // The type is kept as the tag wrote it, not as the card spells it, which is U.
  EXPECT_EQ(t.f.play.nextcardtype, "u");
}

// Nameless cards at the end of the file drop out of cardcount at start-up
// but stay in the deck; the deck tags still find them by their number.
TEST(EngineTags, DeckTagsSeeTrailingNamelessCardsOfTheStartingDeck) {
  GameFolder folder;
  folder.addMenuSounds();
  folder.cards({"Card=A", "Option1=Go", "Action1=[Start]", "Card=", "Type=Ghost", "Option1=Go",
                "Action1=[Start]", "Card=", "Type=Ghost", "Option1=Go", "Action1=[Start]"});
  const struct {
    const char* action;
    std::vector<int> deck;
    std::vector<int> after;
  } cases[] = {
      {"[Remove=]", {1, 3, 2, 3}, {1, 2, 3}},
      {"[RemoveAll=]", {2, 1, 3, 2}, {1}},
      {"[NextCard=ghost]", {1, 1, 3}, {3, 1, 1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.action);
    Harness h(folder, seeded());
    ASSERT_FALSE(h.load());
    Form1& f = h.form();
    // Without this the cases would prove nothing: with a count of 3 the nameless cards would be
    // ordinary ones.
    ASSERT_EQ(f.game.cardcount, 1);
    // Set by hand so that the order is known: [Remove=] on 1, 3, 2, 3 takes the topmost nameless
    // card, the 3 at index 1.
    f.play.List1 = vt::Deck(c.deck);
    EXPECT_EQ(f.runaction(c.action).kind, Kind::Accepted);
    EXPECT_EQ(f.play.List1.cards(), c.after);
  }
}

TEST(EngineTags, NextCardNeverMovesTheTopmostMatchAndTheOthersAlike) {
  EngineTable t;
  for (int i = 1; i <= 10; ++i) t.card(i, "C" + std::to_string(i), i % 3 == 0 ? "T" : "U");
  // Type T: 3, 6 and 9, with 3 the topmost of them.
  const std::vector<int> deck = {1, 3, 2, 6, 4, 9, 5, 7, 8, 10};
  std::map<int, int> moved;
  const int trials = 3000;
  for (int i = 0; i < trials; ++i) {
    t.f.play.List1 = vt::Deck(deck);
    t.run("[NextCard=T]");
    const std::vector<int> after = t.f.play.List1.cards();
    const int top = after.front();
    moved[top]++;
    std::vector<int> rest(after.begin() + 1, after.end());
    std::vector<int> expected = deck;
    // The deck holds each number once, so taking out the moved card gives the order the rest must
    // have kept.
    expected.erase(std::find(expected.begin(), expected.end(), top));
    EXPECT_EQ(rest, expected);
  }
  EXPECT_EQ(moved.count(3), 0u);
  EXPECT_EQ(moved[6] + moved[9], trials);
  const double half = trials / 2.0;
  // Half is 1500. A split of 1560 to 1440, for instance, gives 2.4 + 2.4 = 4.8, under the limit of
  // 15.
  const double chi = std::pow(moved[6] - half, 2) / half + std::pow(moved[9] - half, 2) / half;
  EXPECT_LT(chi, 15.0);  // 1 degree of freedom
}

TEST(EngineTags, MusicTagRestartsChannelZeroAtFullVolume) {
  DeckTable t;
  namespace fs = std::filesystem;
  fs::copy_file(fs::path(VT_SOURCE_DIR) / "assets/sample/theme.mp3", t.folder.path("theme.mp3"));
  // A volume other than 100, so the 100 recorded on opening cannot be left over from before.
  t.f.mp3->musicvolume = 30;
  t.run("[MP3=theme.mp3]");
  t.run("[MP3=theme.mp3][Add=Nobody]");
  EXPECT_EQ(t.f.game.musicfile, "theme.mp3");
  std::vector<std::vector<std::string>> music = t.h.rec().of("music");
  ASSERT_GE(music.size(), 3u);
  // Stop comes before open on the same channel, and the run comes last.
  EXPECT_EQ(music[0], (std::vector<std::string>{"stop", "0"}));
  EXPECT_EQ(music[1], (std::vector<std::string>{"open", "0", "/theme.mp3", "100"}));
  EXPECT_EQ(music.back(), (std::vector<std::string>{"run", "0"}));
}

TEST(EngineTags, SoundTagPlaysTheFileFromTheProgramFolder) {
  DeckTable t;
  t.run("[Wav=sounds/door.wav][WAV=bell.wav]");
  EXPECT_EQ(t.h.rec().of("sound"),
            (std::vector<std::vector<std::string>>{{"/sounds/door.wav"}, {"/bell.wav"}}));
}

TEST(EngineTags, EndShowsGameOverAndStopsReading) {
  DeckTable t;
  // Clears what came before, so the transcript shows the box alone: the card added before [End]
  // stays in the deck but is not announced.
  t.h.clear();
  EXPECT_THROW(t.f.process("[Add=Alpha][End][Add=Gamma]"), ProgramEnd);
  EXPECT_EQ(t.sortedDeck(), (std::vector<int>{1, 1, 3}));
  EXPECT_EQ(t.h.transcript(), (std::vector<std::string>{"box\tVantorel\tGame over"}));
  EXPECT_THROW(t.f.process("[endgame]"), ProgramEnd);
}

TEST(EngineTags, ProcessWorksOnACopyOfItsString) {
  DeckTable t;
  // The scan deletes the fired marker from the very text being carried out.
  t.f.game.cards[1].cardaction[1] = "[Bad+1][WhenBad=1][Add=Gamma]";
  // Starts empty, so the deck shows both ways in: card 1 by its marker, card 3 by [Add=Gamma]. The
  // announcement counts the latter alone.
  t.f.play.List1.clear();
  // The argument is the card's own text, and the scan after [Bad+1] cuts [WhenBad=1] out of it.
  // Read in place, the rest of the string would shift under the reader; with the copy, [Add=Gamma]
  // is still carried out.
  EXPECT_EQ(t.f.process(t.f.game.cards[1].cardaction[1]), 1);
  EXPECT_EQ(t.f.game.cards[1].cardaction[1], "[Bad+1][Add=Gamma]");
  EXPECT_EQ(t.sortedDeck(), (std::vector<int>{1, 3}));
  EXPECT_EQ(t.h.said(), (std::vector<std::string>{"1 card has been shuffled into your deck."}));
}

TEST(EngineTags, HostileActionStringsGiveTheirDefinedResult) {
  struct Case {
    std::string action;
    Kind kind;
  };
  const std::string mega(1 << 20, 'a');
  std::string manyEmpty, manyAdds;
  for (int i = 0; i < 100000; ++i) manyEmpty += "[]";
  // Each pair adds one Gamma and takes the topmost one away, so the deck ends as it began after
  // 2000 rounds.
  for (int i = 0; i < 2000; ++i) manyAdds += "[Add=Gamma][Remove=Gamma]";
  // The string with \0 is built with its length, 7, because a plain literal would end at the NUL.
  // The one-letter tags match no keyword and pass as unknown ones.
  const Case cases[] = {
      {std::string(1 << 20, '['), Kind::Failed},
      {std::string(1 << 20, ']'), Kind::Failed},
      {manyEmpty, Kind::Accepted},
      {manyAdds, Kind::Accepted},
      {"[Add=" + mega + "]", Kind::Accepted},
      {"[NextCard=" + mega + "]", Kind::Accepted},
      {"[RemoveAll=" + mega + "][Remove=" + mega + "]", Kind::Accepted},
      {"[" + mega + "]", Kind::Accepted},
      {"[B][G][M][H][P][E][C][I][O][N][A][R][W][]", Kind::Accepted},
      {"[$]", Kind::Failed},
      {std::string("[Add=\0]", 7), Kind::Accepted},
      {"[$b+" + mega + "]", Kind::Failed},
      {"[Bad+" + std::string(1000, '9') + "]", Kind::Failed},
  };
  for (const Case& c : cases) {
    DeckTable t;
    // b exists, so the long [$b+aaa...] fails on its operand and not on its target.
    t.variable("b", 0);
    // Cuts the message short, as some strings are 1 MiB long.
    EXPECT_EQ(t.run(c.action).kind, c.kind) << c.action.substr(0, 40);
    EXPECT_EQ(t.sortedDeck(), (std::vector<int>{1, 3})) << c.action.substr(0, 40);
  }
}

TEST(EngineTags, NamesFoldWindows1252Letters) {
  EngineTable t;
  // The capital and small letter are 0xC9 and 0xE9 in this code page, one byte each. The t after
  // the escape is no hex digit, so the escape ends there.
  t.card(1, "\xC9t\xC9");  // Été in Windows-1252
  t.run("[Add=\xE9T\xE9]");
  EXPECT_EQ(t.f.play.List1.cards(), (std::vector<int>{1}));
}

TEST(EngineFillout, WritesValuesIntoExactCaseNamesInDeclarationOrder) {
  EngineTable t;
  t.variable("b", 3);
  t.variable("g", -2);
  // Unlike the tags, fillout() minds case: $B is not b.
  EXPECT_EQ(t.f.fillout("b is $b, g is $g, $B stays"), "b is 3, g is -2, $B stays");
  // Replaces $b wherever it stands, even at the start of a longer word: $bx gives 3x, and of $$b
  // the first dollar sign stays.
  EXPECT_EQ(t.f.fillout("$bx $b$b $$b"), "3x 33 $3");
  EXPECT_EQ(t.f.fillout(""), "");
  // The lowest value has no positive counterpart in 64 bits, so printing it by negating it first
  // would overflow.
  t.f.game.varvalue[1] = INT64_MIN;
  EXPECT_EQ(t.f.fillout("$b"), "-9223372036854775808");

  EngineTable longer;
  longer.variable("b", 1);
  longer.variable("bc", 2);  // $bc already became 1c through b
  EXPECT_EQ(longer.f.fillout("$bc"), "1c");
  const std::string big(1 << 20, 'x');
  EXPECT_EQ(longer.f.fillout(big + "$b"), big + "1");
}

}  // namespace
}  // namespace vt::test
