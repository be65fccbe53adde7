/*
 * Each test writes a game folder, starts the program on it in a harness that records boxes, speech
 * and music, and then checks those records and the state of the form. A load that returns true
 * means that start-up ended without a game, so tests of a running game assert false before they
 * look further. The tests of the pause, the timer table and the deck work on those pieces
 * directly, without a load. Results that depend on shuffling are either compared sorted or follow
 * from a rule that holds for the seeds tried.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <set>

#include "audio/mp3DX8directshow.h"
#include "fixture.h"
#include "gamefile/gamelines.h"
#include "platform/timer_table.h"

namespace vt::test {
namespace {

// Boxes are compared whole with these texts, so the double spaces between sentences count.
const std::string kTesting = "Testing phase.  Loading in data from the file cards.txt";
const std::string kNoCards = "No cards found or no cards.txt file is present.  Exiting program.";
const std::string kHowToCompile =
    "Testing phase allows you to test your design before compiling your game.  When you are "
    "ready to compile, hold Shift and press Spacebar.";
const std::string kNoStart =
    "No starting card found.  Mark at least one card with [Start] in its first action line.  "
    "Exiting program.";

std::string announcement(const std::string& title) {
  return title + ".  Using Orvath's Vantorel engine, version 0.3b.";
}

// A compiled game's bytes: a small fake runtime, the marker line, the lines.
std::string compiled(const std::vector<std::string>& lines) {
  // The literal is split after the first byte because a hex escape takes in every hex digit that
  // follows: written as one piece, the E of ELF would become part of the escape.
  std::string bytes = "\x7f" "ELF fake runtime\r\n" + gamefile::codeMarker() + "\r\n";
  for (const std::string& l : lines) bytes += l + "\r\n";
  return bytes;
}

// A box record holds its window title before its text, so the text is field 1; the other kinds
// asked for here carry theirs in field 0.
std::vector<std::string> texts(Harness& h, const std::string& kind) {
  std::vector<std::string> out;
  for (const auto& r : h.rec().of(kind)) out.push_back(r.at(kind == "box" ? 1 : 0));
  return out;
}

// The transcript lines of the given kinds, in order.
std::vector<std::string> lines(Harness& h, std::initializer_list<std::string> kinds) {
  std::vector<std::string> out;
  // Going through the transcript outside and the kinds inside keeps the order in which things
  // happened, whatever order the kinds are given in. The tab belongs to the comparison, so a kind
  // matches only as the whole first field and not as the beginning of a longer one.
  for (const std::string& l : h.transcript())
    for (const std::string& k : kinds)
      if (l.compare(0, k.size() + 1, k + "\t") == 0) out.push_back(l);
  return out;
}

// Every test gets a fresh fixture, and with it a folder of its own that already has the menu
// sounds when the test body begins.
class Startup : public ::testing::Test {
 protected:
  Startup() { folder.addMenuSounds(); }
  // Media is not decoded, which lets a test put a few arbitrary bytes in place of a music file and
  // still see it opened and run.
  static platform::headless::Options quiet(std::uint64_t seed = 1) {
    platform::headless::Options o = seeded(seed);
    o.decodeMedia = false;
    return o;
  }
  GameFolder folder;
};

TEST_F(Startup, TestingPhaseShowsItsMessagesAroundTheLoad) {
  folder.write("Map1.mp3", "fake");
  folder.cards({"Title=Gloamreach", "MP3=Map1.mp3", "Card=One", "Option1=Go", "Action1=[Start]", "Card=Two",
                "Card=Three", "Option1=Go", "Action1=[start][Add=One]"});
  Harness h(folder, quiet());
  ASSERT_FALSE(h.load());
  // The music lines stand between the first box and the count of cards, so this list also fixes
  // that the MP3 line takes effect during the load. That is why all three kinds are compared in
  // one sequence.
  const std::vector<std::string> expected = {
      "box\tVantorel\t" + kTesting,
      "music\topen\t0\t/Map1.mp3\t100",
      "music\tvolume\t0\t0",
      "music\trun\t0",
      "music\trun\t0",
      "box\tVantorel\t3 total cards loaded from cards.txt",
      "box\tVantorel\t" + kHowToCompile,
      "box\tVantorel\t2 cards in the starting deck",
      "say\t" + announcement("Gloamreach"),
  };
  EXPECT_EQ(lines(h, {"box", "music", "say"}), expected);
  Form1& f = h.form();
  EXPECT_EQ(f.testingphase, 1);
  EXPECT_EQ(f.engineversion, "0.3b");
  EXPECT_EQ(f.play.menuid, 10);
  EXPECT_EQ(f.play.menupos, 0);
  // Cards 1 and 3 carry the start mark, in either case of letters. The highest lies at the bottom,
  // so with two cards the order is fixed for any seed: 1 is drawn and 3 stays in the deck.
  EXPECT_EQ(f.play.currentcard, 1);
  EXPECT_EQ(f.play.List1.cards(), std::vector<int>{3});
}

TEST_F(Startup, EndsWhenThereIsNoGameToPlay) {
  struct Case {
    const char* what;
    std::optional<std::string> cards;  // bytes of cards.txt, none for no file
    std::vector<std::string> boxes;
  };
  // The boxes show how far start-up came. Without a card it stops right after the first message;
  // with one it goes on through the counts and stops only at the empty starting deck. In the last
  // case the mark stands in the second action, which does not count.
  const Case cases[] = {
      {"no cards.txt", std::nullopt, {kTesting, kNoCards}},
      {"empty cards.txt", "", {kTesting, kNoCards}},
      {"no CARD= line", "Title=T\r\nText=x\r\n", {kTesting, kNoCards}},
      {"no starting card", "Card=A\r\nOption1=Go\r\nAction2=[Start]\r\n",
       {kTesting, "1 total cards loaded from cards.txt", kHowToCompile,
        "0 cards in the starting deck", kNoStart}},
  };
  for (const Case& c : cases) {
    // A folder for each case keeps the cards.txt of one case from being found by the next, which
    // matters for the case that has none.
    GameFolder game;
    game.addMenuSounds();
    if (c.cards) game.write("cards.txt", *c.cards);
    Harness h(game, quiet());
    EXPECT_TRUE(h.load()) << c.what;
    EXPECT_EQ(texts(h, "box"), c.boxes) << c.what;
    EXPECT_TRUE(h.said().empty()) << c.what;
  }
}

TEST_F(Startup, CompiledGameStartsWithoutMessages) {
  folder.write("My Game", compiled({"Title=Packed", "Card=A", "Option1=Go", "Action1=[Start]"}));
  // A loose cards.txt lies beside the compiled game to show which of them wins: the title and the
  // card checked below both come from the compiled one.
  folder.cards({"Title=Loose", "Card=B", "Option1=Go", "Action1=[Start]"});
  Harness h(folder, quiet(), "My Game");
  ASSERT_FALSE(h.load());
  EXPECT_TRUE(texts(h, "box").empty());
  EXPECT_EQ(h.said(), std::vector<std::string>{announcement("Packed")});
  EXPECT_EQ(h.form().testingphase, 0);
  EXPECT_EQ(h.form().game.cards[h.form().play.currentcard].cardname, "A");
}

TEST_F(Startup, CompiledGameWithoutStartingCardEnds) {
  folder.write("game", compiled({"Card=A"}));
  Harness h(folder, quiet(), "game");
  EXPECT_TRUE(h.load());
  EXPECT_EQ(texts(h, "box"), std::vector<std::string>{kNoStart});
}

TEST_F(Startup, SectionWithoutCardsLeadsToTestingAndKeepsWhatItSet) {
  folder.write("Map1.mp3", "fake");
  // The section has settings but no card, so start-up goes on to cards.txt without undoing them.
  // The variable is declared only here and given its value only in cards.txt; the 3 found in slot
  // 1 therefore needs both readings to share one table.
  folder.write("game", compiled({"Title=From section", "MP3=Map1.mp3", "Good=4", "var=$b",
                                 "KEY A=key text"}));
  folder.cards({"Card=A", "Option1=Go", "Action1=[Start]", "$b=3"});
  Harness h(folder, quiet(), "game");
  ASSERT_FALSE(h.load());
  const auto heard = lines(h, {"box", "music"});
  ASSERT_GE(heard.size(), 2u);
  // Music comes before the first box because the section is read before the testing phase is
  // announced.
  EXPECT_EQ(heard[0], "music\topen\t0\t/Map1.mp3\t100");
  EXPECT_EQ(texts(h, "box").front(), kTesting);
  Form1& f = h.form();
  EXPECT_EQ(f.testingphase, 1);
  EXPECT_EQ(f.play.statgood, 4);
  EXPECT_EQ(f.game.varvalue[1], 3);
  EXPECT_EQ(f.game.keycount, 1);
  EXPECT_EQ(h.said(), std::vector<std::string>{announcement("From section")});
}

TEST_F(Startup, UntitledGame) {
  folder.cards({"Card=A", "Option1=Go", "Action1=[Start]"});
  Harness h(folder, quiet());
  ASSERT_FALSE(h.load());
  EXPECT_EQ(h.said(), std::vector<std::string>{"Untitled game.  Using Orvath's Vantorel engine, version 0.3b."});
}

TEST_F(Startup, StartingCardsComeFromTheFirstActionOnly) {
  // Card 1 has the mark in its second action only and card 4 has no action, so neither is dealt.
  // Card 2 counts although its mark has mixed case and text around it. That leaves 2 and 3, of
  // which 2 is drawn.
  folder.cards({"Card=A", "Option1=Go", "Action1=[Add=B]", "Action2=[Start]", "Card=B",
                "Option1=Go", "Action1=x[sTaRt]y", "Card=C", "Option1=Go", "Action1=[Start]",
                "Card=D"});
  Harness h(folder, quiet());
  ASSERT_FALSE(h.load());
  EXPECT_EQ(h.form().play.currentcard, 2);
  EXPECT_EQ(h.form().play.List1.cards(), std::vector<int>{3});
}

TEST_F(Startup, HighestStartingCardLiesAtTheBottom) {
  std::vector<std::string> lines;
  for (int i = 1; i <= 6; ++i)
    for (const char* l : {"Card=c", "Option1=Go", "Action1=[Start]"}) lines.push_back(l);
  folder.cards(lines);
  std::set<std::vector<int>> decks;
  for (std::uint64_t seed = 1; seed <= 12; ++seed) {
    Harness h(folder, quiet(seed));
    ASSERT_FALSE(h.load());
    std::vector<int> deck = h.form().play.List1.cards();
    ASSERT_EQ(deck.size(), 5u);
    EXPECT_EQ(deck.back(), 6) << "seed " << seed;
    // The drawn card goes back in front so that the whole order of six is compared; the five left
    // in the deck would hide which order they came from.
    deck.insert(deck.begin(), h.form().play.currentcard);
    decks.insert(deck);
  }
  EXPECT_GT(decks.size(), 1u);  // the rest is shuffled
}

TEST_F(Startup, ASingleStartingCardIsDrawnFirst) {
  folder.cards({"Card=A", "Card=B", "Option1=Go", "Action1=[Start]", "Card=C"});
  Harness h(folder, quiet());
  ASSERT_FALSE(h.load());
  EXPECT_EQ(h.form().play.currentcard, 2);
  EXPECT_TRUE(h.form().play.List1.empty());
}

TEST_F(Startup, OnlyNamelessCardsAtTheEndDropOut) {
  struct Case { std::vector<std::string> names; int cardcount; };
  const Case cases[] = {
      {{"A", "B", ""}, 2},
      {{"A", "", ""}, 1},
      {{"A", "", "B"}, 3},  // the named card after a nameless one stays in play
      {{"", "A"}, 2},
      {{"A"}, 1},
  };
  for (const Case& c : cases) {
    std::vector<std::string> lines;
    for (const std::string& n : c.names) {
      lines.push_back("Card=" + n);
      lines.push_back("Option1=Go");
      lines.push_back("Action1=[Start]");
    }
    GameFolder game;
    game.addMenuSounds();
    game.cards(lines);
    Harness h(game, quiet());
    ASSERT_FALSE(h.load());
    EXPECT_EQ(h.form().game.cardcount, c.cardcount) << c.names.size() << " cards";
    // Counted as loaded, before the nameless ones drop out.
    EXPECT_EQ(texts(h, "box").at(1), std::to_string(c.names.size()) + " total cards loaded from cards.txt");
    // The one added is the card already drawn. Nameless cards are dealt too when they carry the
    // mark: with A and two nameless ones the count is 1, yet three cards were dealt.
    EXPECT_EQ(h.form().play.List1.size() + 1, c.names.size());
  }
}

TEST_F(Startup, ResetsWhatItOwns) {
  folder.cards({"Card=A", "Option1=Go", "Action1=[Start]"});
  Harness h(folder, quiet());
  Form1& f = h.form();
  // The harness has not loaded anything yet, so these leftovers are in place when start-up runs,
  // and each must be gone or back at its default afterwards.
  f.play = {.statgood = 5,
            .statbad = 5,
            .statmoney = 5,
            .stathealth = 5,
            .statpower = 5,
            .nextcardtype = "Ruin"};
  f.game = {.keycount = 3, .varcount = 2};
  f.mp3->musicvolume = 10;
  f.speech.reviewpos = 4;
  // Two slots far apart show that the buffer is cleared well beyond its first entries.
  f.speech.reviewbuffer[2] = f.speech.reviewbuffer[999] = "old";
  ASSERT_FALSE(h.load());
  EXPECT_EQ(f.play.statgood, 0);
  EXPECT_EQ(f.play.statbad, 0);
  EXPECT_EQ(f.play.statmoney, 0);
  EXPECT_EQ(f.play.stathealth, 0);
  EXPECT_EQ(f.play.statpower, 0);
  EXPECT_EQ(f.play.nextcardtype, "");
  EXPECT_EQ(f.game.keycount, 0);
  EXPECT_EQ(f.game.varcount, 0);
  EXPECT_EQ(f.mp3->musicvolume, 100);
  EXPECT_EQ(f.speech.reviewpos, 0);
  EXPECT_EQ(f.speech.reviewbuffer[2], "");
  EXPECT_EQ(f.speech.reviewbuffer[999], "");
}

// What play changed, a fired and deleted marker included, is gone in a new
// game; the trigger scan reads the table of the new game.
TEST_F(Startup, ANewGameStartsFromTheGameAsLoaded) {
  folder.cards({"Var=$b", "Good=2", "Card=Gate", "Option1=Go", "Action1=[Start]", "Card=Bell",
                "Option1=Ring", "Action1=[When$b=1][Start]"});
  Harness h(folder, quiet());
  ASSERT_FALSE(h.load());
  Form1& f = h.form();
  // This copy is taken before any play and is what the new game is measured against.
  const CardTable atStart = f.game;
  std::vector<int> dealt = f.play.List1.cards();
  dealt.push_back(f.play.currentcard);
  std::sort(dealt.begin(), dealt.end());

  // Clearing comes first so that the bell, fired by the variable reaching 1, is the only card left
  // in the deck. Good goes from 2 to 5, which makes the 2 expected after the new game a real
  // reset.
  ASSERT_EQ(f.runaction("[Clear][$b=1][Good+3]").kind, ActionResult::Kind::Accepted);
  ASSERT_EQ(f.play.List1.cards(), std::vector<int>{2}) << "the bell fired";
  ASSERT_EQ(f.game.cards[2].cardaction[1], "[Start]") << "and its marker is gone";
  f.runaction("[$b=2]");  // the markers of $b read again, without the bell's

  f.newgame();
  EXPECT_EQ(f.game.varvalue, atStart.varvalue);
  EXPECT_EQ(f.game.cards[2].cardaction[1], "[When$b=1][Start]");
  EXPECT_EQ(f.play.statgood, 2);
  // A new game only prepares the deck; the first card is drawn by this separate call. Both deals
  // are compared sorted, with the drawn card added, since the shuffle may differ.
  ASSERT_TRUE(f.drawcard());
  std::vector<int> deck = f.play.List1.cards();
  deck.push_back(f.play.currentcard);
  std::sort(deck.begin(), deck.end());
  EXPECT_EQ(deck, dealt);
  f.play.List1.clear();
  f.runaction("[$b=1]");
  EXPECT_EQ(f.play.List1.cards(), std::vector<int>{2}) << "the bell fires again";

  // A table changed in place by anything but play is dealt afresh whole.
  f.game.cards[1].cardtext = "Rewritten";
  f.game.cards[1].cardoption[2] = "Rewritten";
  // The fields above were written directly, so the table has to be told of the change before the
  // new game. The second option was never in the file and must come back empty.
  f.game.rewritten();
  f.newgame();
  EXPECT_EQ(f.game.cards[1].cardtext, atStart.cards[1].cardtext);
  EXPECT_EQ(f.game.cards[1].cardoption[2], "");
}

TEST_F(Startup, VoiceRateIsSetOnlyWhenTheVoiceExists) {
  folder.cards({"Card=A", "Option1=Go", "Action1=[Start]"});
  for (const bool voice : {true, false}) {
    platform::headless::Options o = quiet();
    o.voice = voice;
    Harness h(folder, o);
    ASSERT_FALSE(h.load());
    EXPECT_EQ(h.form().speech.sapiok, voice ? 1 : 0);
    EXPECT_EQ(h.form().speech.sapirate, 2);
    const auto& records = h.rec().records();
    const auto rate = std::find_if(records.begin(), records.end(),
                                   [](const auto& r) { return r.kind == "voice.rate"; });
    // Asserting here keeps the code below from reading through an end iterator when no rate was
    // recorded.
    ASSERT_EQ(rate != records.end(), voice);
    if (voice) {
      EXPECT_EQ(rate->fields.at(0), "2");
      const auto created = std::find_if(records.begin(), records.end(),
                                        [](const auto& r) { return r.kind == "voice.create"; });
      EXPECT_LT(created - records.begin(), rate - records.begin());
    }
  }
}

TEST_F(Startup, ReadsTheSpeechSettingsOverTheDefaults) {
  folder.cards({"Card=A", "Option1=Go", "Action1=[Start]"});
  folder.write("progress.ini", "1\r\n5\r\n");
  Harness h(folder, quiet());
  ASSERT_FALSE(h.load());
  EXPECT_EQ(h.form().speech.speechmode.value_or(0), 1);
  EXPECT_EQ(h.form().speech.sapirate, 5);
  // Only the last rate counts, as an earlier one may have been set from the default.
  EXPECT_EQ(h.rec().of("voice.rate").back(), std::vector<std::string>{"5"});
}

// A saved screen-reader mode whose server is missing: the own voice from
// the first box on, the reason after the title, and the saved mode kept
// until the player changes a setting.
TEST_F(Startup, SavedScreenReaderModeWithoutItsServerUsesTheOwnVoice) {
  folder.cards({"Title=T", "Card=A", "Text=Here.", "Option1=Go", "Action1=[Start]"});
  // The first line is the speech mode and the second the rate, with spaces and line ends as they
  // are compared byte for byte below.
  const std::string saved = " 3 \r\n 2 \r\n\r\n";
  for (const bool reader : {false, true}) {
    SCOPED_TRACE(reader);
    // The pass without the reader changes the file at its end, so each pass writes it anew.
    folder.write("progress.ini", saved);
    platform::headless::Options o = quiet();
    o.screenReader = reader;
    o.speakBoxes = true;
    Harness h(folder, o);
    ASSERT_FALSE(h.load());
    std::vector<std::string> said = {announcement("T")};
    if (!reader) said.push_back(kJawsMissing);
    EXPECT_EQ(h.said(), said);
    EXPECT_EQ(h.form().speech.speechmode, reader ? 3 : 0);
    const auto spoken = texts(h, reader ? "reader.say" : "voice.speak");
    ASSERT_FALSE(spoken.empty());
    EXPECT_EQ(spoken.front(), kTesting);
    EXPECT_FALSE(folder.has("debuglog.txt"));
    EXPECT_EQ(folder.read("progress.ini"), saved);
    if (!reader) {
      // The key raises the rate from 2 to 3 and causes a save, which now also writes mode 0, the
      // one in use, over the saved 3.
      h.play("PgUp");
      EXPECT_EQ(folder.read("progress.ini"), " 0 \r\n 3 \r\n\r\n");
    }
  }
}

TEST_F(Startup, NoSoundDeviceEndsBeforeTheGameIsRead) {
  folder.cards({"Card=A", "Option1=Go", "Action1=[Start]"});
  platform::headless::Options o = quiet();
  o.soundDevice = false;
  Harness h(folder, o);
  EXPECT_TRUE(h.load());
  const auto boxes = texts(h, "box");
  ASSERT_EQ(boxes.size(), 1u);
  // Searching backwards from position 0 can match only at the very start, so this tests the prefix
  // and leaves the rest of the message open.
  EXPECT_EQ(boxes[0].rfind("Unable to start DirectSound.", 0), 0u);
}

TEST(Hold, WaitsItsTimeWhileTheMusicTimerTicks) {
  GameFolder folder;
  const auto track = std::filesystem::path(VT_SOURCE_DIR) / "assets/sample/theme.mp3";
  std::filesystem::copy_file(track, folder.path("theme.mp3"));
  Harness h(folder, seeded());
  Form1& f = h.form();
  // This graph serves only to learn the length of the track. The options here leave decoding on,
  // since the test needs a track with a real end.
  auto graph = h.hp().ports().music.createGraph();
  ASSERT_TRUE(graph->renderFile(track.string()));
  const auto stopTime = graph->stopTime();
  ASSERT_TRUE(stopTime);
  const double length = *stopTime;
  f.game.musicfile = "theme.mp3";
  ASSERT_TRUE(f.mp3->mp3open(0, folder.path("theme.mp3"), 100));
  // Playing stops half a second before the end of the track, so the pause of one second below must
  // cross it. The records are then cleared, leaving only what the pauses themselves cause.
  h.play("wait " + std::to_string(length - 0.5));
  h.clear();

  const double before = h.hp().clock().now();
  f.hold(0);
  EXPECT_EQ(h.hp().clock().now(), before);
  f.hold(1);
  EXPECT_NEAR(h.hp().clock().now() - before, 1.0, 1e-9);
  // The track ended inside the pause and was started again there.
  EXPECT_EQ(h.rec().of("loop").size(), 1u);
  EXPECT_FALSE(h.hp().window().enabled(f.holder));
  EXPECT_EQ(h.transcript().front(), "hold\t0");
}

// A quiet timer's ticks are passed over, and afterwards it ticks when it
// would have had every tick been delivered; ticks due together come in the
// order the timers were made.
TEST(TimerTable, AQuietTimerKeepsTheScheduleOfItsTicks) {
  struct Case { int music, pause; bool musicFirst; const char* what; };
  // With 100 and 250 the next music tick after the pause is at 300. With 125 and 500 both timers
  // fall due at 500: made first, the music has already ticked and comes next at 625; made second,
  // its tick at 500 is still to come.
  const Case cases[] = {
      {100, 250, true, "the pause ends between two ticks"},
      {125, 500, true, "the pause ends on a tick that comes before it"},
      {125, 500, false, "the pause ends on a tick that comes after it"},
      {30, 1000, true, "thirty ticks passed over"},
  };
  for (const Case& c : cases) {
    struct Run {
      platform::TimerTable table;
      int music = -1, pause = -1;
      double now = 0;
      // Moves the clock of this run to the next due time and takes one timer due then. Timers due
      // together need one call each, and the clock stands still between those calls.
      std::optional<int> next() {
        if (auto due = table.nextDue()) now = *due;
        return table.takeDue(now);
      }
    };
    Run ticked, quiet;
    for (Run* r : {&ticked, &quiet}) {
      if (c.musicFirst) r->music = r->table.create(c.music, true, 0);
      r->pause = r->table.create(c.pause, true, 0);
      if (!c.musicFirst) r->music = r->table.create(c.music, true, 0);
    }
    // The call in the condition does the work: it delivers every music tick up to and including
    // the pause.
    while (ticked.next() != ticked.pause) {
    }
    quiet.table.setQuiet(quiet.music, true);
    EXPECT_EQ(quiet.next(), quiet.pause) << c.what;
    EXPECT_EQ(quiet.now, ticked.now) << c.what;
    quiet.table.setQuiet(quiet.music, false);
    // With the pause switched off, only music ticks remain, so the two runs can be compared tick
    // by tick.
    for (Run* r : {&ticked, &quiet}) r->table.setEnabled(r->pause, false, r->now);
    for (int tick = 0; tick < 5; ++tick) {
      EXPECT_EQ(quiet.next(), ticked.next()) << c.what;
      EXPECT_EQ(quiet.now, ticked.now) << c.what << ", tick " << tick;
    }
  }
}

TEST(Deck, ShuffleInAndDraw) {
  GameFolder folder;
  Harness h(folder, seeded());
  Form1& f = h.form();
  // Placement is random, so the rule is tried over many draws from the same generator.
  for (int round = 0; round < 20; ++round) {
    vt::Deck deck = {7};
    f.shufflein(deck, 3);  // one card: the new one always goes on top
    EXPECT_EQ(deck.cards(), (std::vector<int>{3, 7}));
  }
  vt::Deck empty;
  f.shufflein(empty, 5);
  f.shufflein(empty, 5);
  EXPECT_EQ(empty.cards(), (std::vector<int>{5, 5}));

  // The front of the list is the top of the deck: 4 is drawn before 9. A draw from the empty deck
  // fails and leaves the current card as it was.
  f.play.List1 = {4, 9};
  EXPECT_TRUE(f.drawcard());
  EXPECT_EQ(f.play.currentcard, 4);
  EXPECT_TRUE(f.drawcard());
  EXPECT_EQ(f.play.currentcard, 9);
  EXPECT_FALSE(f.drawcard());
  EXPECT_EQ(f.play.currentcard, 9);
}

}  // namespace
}  // namespace vt::test
