// The key commands, in the order the handler tests them.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "fixture.h"
#include "platform/keys.h"

namespace vt::test {
namespace {

using platform::headless::Options;

std::string say(const std::string& text) { return "say\t" + text; }

// speechmode is left alone here; a test that needs a certain mode sets it on the form.
Options keyOptions(bool voice = true, bool screenReader = false) {
  Options o = seeded();
  o.voice = voice;
  o.screenReader = screenReader;
  return o;
}

// A game in play: card 1 on the table, card 2 next, a variable x = 5, the
// speech objects made.
struct KeyGame {
  // The form is filled in directly instead of loading a cards.txt, so the tests depend on the key
  // handling and not on the loader. The final clear() drops what the setup recorded, and the
  // transcript then starts with the first key of the test.
  explicit KeyGame(Options o = keyOptions()) : h(folder, std::move(o)) {
    folder.addMenuSounds();
    Form1& f = h.form();
    f.engineversion = "0.3b";
    f.game.cardcount = 2;
    f.game.cards[1].cardtext = "Card one";
    f.game.cards[1].cardoption[1] = "Go on";
    f.game.cards[2].cardtext = "Card two";
    f.game.varcount = 1;
    f.game.varname[1] = "x";
    f.game.varvalue[1] = 5;
    f.play.currentcard = 1;
    f.play.List1 = {2};
    f.play.menuid = 10;
    f.speech.sapirate = 2;
    f.setupsapi();
    f.loadjaws();
    h.clear();
  }
  // The count goes up first because the key tables are filled from slot 1: the first binding lands
  // in keycode[1], and slot 0 stays unused.
  void bind(int code, const std::string& text) {
    Form1& f = h.form();
    f.game.keycount += 1;
    f.game.keycode[f.game.keycount] = code;
    f.game.keytext[f.game.keycount] = text;
  }
  // The transcript without the key lines.
  std::vector<std::string> heard(const std::string& script) {
    // The result of play() is dropped, so a test that cares whether the script ended the game
    // calls h.play itself, as the Escape test does.
    h.play(script);
    std::vector<std::string> out;
    for (const std::string& l : h.transcript())
      if (l.rfind("key\t", 0) != 0 && l != "end") out.push_back(l);
    return out;
  }
  Form1& form() { return h.form(); }
  // folder must stay declared before h: members are built in this order, and the harness is
  // constructed from the folder.
  GameFolder folder;
  Harness h;
};

// The yes case compares the raw transcript, key line included, so nothing at all may follow the
// answer, and no progress.ini may be written on the way out. The no case goes on to press Down and
// must find the menu still working.
TEST(Keyboard, EscapeAsksAndOnlyYesEnds) {
  const std::string ask = "ask\tExit\tExit the game?  All progress will be lost.\t";
  {
    KeyGame g;
    EXPECT_TRUE(g.h.play("Esc yes"));
    EXPECT_EQ(g.h.transcript(), (std::vector<std::string>{"key\tEsc", ask + "yes"}));
    EXPECT_FALSE(g.folder.has("progress.ini"));
  }
  {
    KeyGame g;
    EXPECT_EQ(g.heard("Esc no Down"), (std::vector<std::string>{ask + "no", "sound\t/sounds/menu/arrows.wav",
                                                                 say("Card one")}));
  }
}

// The keys marked with a tilde arrive while the pause after Enter is still running. Escape gets
// its question even then, whereas Down is recorded as a drop. The second card must still come up
// with the menu at position 1.
TEST(Keyboard, EscapeWorksOverAPauseAndOtherKeysAreDropped) {
  KeyGame g;
  const auto lines = g.heard("Down Down Enter ~Esc no ~Down");
  EXPECT_NE(std::find(lines.begin(), lines.end(),
                      "ask\tExit\tExit the game?  All progress will be lost.\tno"),
            lines.end());
  EXPECT_NE(std::find(lines.begin(), lines.end(), "drop\tDown"), lines.end());
  // The pause ran on and the dropped key was not kept for later.
  EXPECT_EQ(lines.back(), say("Card two"));
  EXPECT_EQ(g.form().play.currentcard, 2);
  EXPECT_EQ(g.form().play.menupos, 1);
}

// Shift+Space compiles in phase 1 only. The other three cases fall through to the about text, so
// "No information" is said once exactly when no Output.exe appears.
TEST(Keyboard, ShiftAloneWithSpaceCompilesOnlyInTheTestingPhase) {
  struct Case {
    int testingphase;
    std::string token;
    bool compiles;
  };
  const Case cases[] = {
      {1, "Shift+Space", true},
      {0, "Shift+Space", false},
      {1, "Ctrl+Shift+Space", false},
      {1, "Space", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.token + " in phase " + std::to_string(c.testingphase));
    KeyGame g;
    g.folder.write("dd.dat", "runtime bytes");
    g.folder.cards({"CARD=one", "TEXT=Card one"});
    g.form().testingphase = c.testingphase;
    // The answer is scripted only where a question is expected.
    const auto lines = g.heard(c.compiles ? c.token + " yes" : c.token);  // the compile asks first
    EXPECT_EQ(g.folder.has("Output.exe"), c.compiles);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), say("No information")), c.compiles ? 0 : 1);
  }
}

// $x stays as written here, although the variable exists and a key binding would speak it as 5.
// "No information" is the text a form holds when no game has set one, and Alt does not change what
// Space does.
TEST(Keyboard, SpaceSpeaksTheAboutTextAsItIs) {
  KeyGame g;
  EXPECT_EQ(g.heard("Space"), std::vector<std::string>{say("No information")});
  EXPECT_EQ(g.form().game.gameabout, "No information");

  KeyGame withText;
  withText.form().game.gameabout = "About $x";
  EXPECT_EQ(withText.heard("Alt+Space"), std::vector<std::string>{say("About $x")});
}

// A bound text is spoken before the key's own work, and that work still follows. With "]" the
// binding enters the history as entry 1, and the review then steps from 0 to 1 and reads it back:
// "Rev 1, You have 5". Space is the exception: its binding is not spoken at all.
TEST(Keyboard, BindingsSpeakAndHandlingGoesOn) {
  struct Case {
    std::string name;
    int code;
    std::string script;
    int reviewposBefore;
    std::vector<std::string> said;
  };
  const Case cases[] = {
      {"plain key, modifiers ignored", keys::letter('T'), "T Shift+T", 0, {"You have 5", "You have 5"}},
      {"then the review runs", keys::kRightBracket, "]", 0, {"You have 5", "Rev 1, You have 5"}},
      {"then the menu runs", keys::kDown, "Down", 0, {"You have 5", "Card one"}},
      {"then the rate changes", keys::kPageUp, "PgUp", 0, {"You have 5", "Sapi rate changed to 3."}},
      {"during a review, not recorded", keys::letter('T'), "T", 2, {"You have 5"}},
      {"never on Space", keys::kSpace, "Space", 0, {"No information"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    KeyGame g;
    g.bind(c.code, "You have $x");
    g.form().speech.reviewpos = c.reviewposBefore;
    g.h.play(c.script);
    EXPECT_EQ(g.h.said(), c.said);
    // When the key is pressed during a review, the review ends, but the spoken text is kept out of
    // the history, so slot 1 is still empty.
    if (c.reviewposBefore > 0) {
      EXPECT_EQ(g.form().speech.reviewpos, 0);
      EXPECT_EQ(g.form().speech.reviewbuffer[1], "");
    }
  }
}

// A plain key moves by 1 and Shift by 5, held within 0 and 999: 997 + 5 stops at 999 and 3 - 5
// stops at 0. Position 0 means no review and speaks an empty text. With Ctrl held the position
// stays and the current entry is spoken again, whether or not Shift is held too.
TEST(Keyboard, ReviewStepsThroughTheHistoryWithinItsBounds) {
  struct Case {
    int from;
    std::string token;
    int to;
    std::string said;
  };
  const Case cases[] = {
      {0, "]", 1, "Rev 1, newest"},
      {1, ".", 2, "Rev 2, older"},
      {1, "[", 0, ""},
      {0, ",", 0, ""},
      {1, "Shift+.", 6, "Rev 6, "},
      {997, "Shift+]", 999, "Rev 999, oldest"},
      {3, "Shift+[", 0, ""},
      {999, "]", 999, "Rev 999, oldest"},
      {2, "Ctrl+]", 2, "Rev 2, older"},
      {2, "Ctrl+Shift+[", 2, "Rev 2, older"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.from) + " " + c.token);
    KeyGame g;
    Form1& f = g.form();
    f.speech.reviewbuffer[1] = "newest";
    f.speech.reviewbuffer[2] = "older";
    f.speech.reviewbuffer[999] = "oldest";
    f.speech.reviewpos = c.from;
    EXPECT_EQ(g.heard(c.token), std::vector<std::string>{say(c.said)});
    EXPECT_EQ(f.speech.reviewpos, c.to);
    EXPECT_EQ(f.speech.reviewbuffer[1], "newest") << "review texts stay out of the history";
  }
}

// Down leaves the review at once and still does its own work. The text it speaks goes into slot 1
// and pushes "newest" to slot 2, in contrast to review texts, which are not recorded.
TEST(Keyboard, AnyOtherKeyEndsTheReview) {
  KeyGame g;
  g.form().speech.reviewbuffer[1] = "newest";
  g.form().speech.reviewpos = 3;
  g.h.play("Down");
  EXPECT_EQ(g.form().speech.reviewpos, 0);
  EXPECT_EQ(g.form().speech.reviewbuffer[1], "Card one");
  EXPECT_EQ(g.form().speech.reviewbuffer[2], "newest");
}

// A menuid of 0 means that no menu is up, so the keys must neither speak nor move menupos.
TEST(Keyboard, MenuKeysDoNothingWithoutAMenu) {
  KeyGame g;
  g.form().play.menuid = 0;
  EXPECT_TRUE(g.heard("Down Enter R Backspace Equals NumMinus").empty());
  EXPECT_EQ(g.form().play.menupos, 0);
}

// The rate moves by 1 and is held between 1 and 10: 10 stays 10, 1 stays 1, and 0 comes up to 1. A
// key that changes nothing still speaks and saves. A fraction is kept, spoken and saved, but the
// voice itself gets a whole number, 4 for 4.5. Without a voice no rate is sent, yet the rest
// happens as usual.
TEST(Keyboard, PageKeysChangeTheRateSpeakItAndSave) {
  struct Case {
    double from;
    bool voice;
    std::string token;
    double to;
    std::string said;
    std::vector<std::string> voiceRates;
    std::string saved;
  };
  const Case cases[] = {
      {2, true, "PgUp", 3, "Sapi rate changed to 3.", {"3"}, "\r\n 3 \r\n\r\n"},
      {2, true, "PgDn", 1, "Sapi rate changed to 1.", {"1"}, "\r\n 1 \r\n\r\n"},
      {10, true, "Shift+PgUp", 10, "Sapi rate changed to 10.", {"10"}, "\r\n 10 \r\n\r\n"},
      {1, true, "PgDn", 1, "Sapi rate changed to 1.", {"1"}, "\r\n 1 \r\n\r\n"},
      {3.5, true, "PgUp", 4.5, "Sapi rate changed to 4.5.", {"4"}, "\r\n 4.5 \r\n\r\n"},
      {0, true, "PgUp", 1, "Sapi rate changed to 1.", {"1"}, "\r\n 1 \r\n\r\n"},
      {2, false, "PgUp", 3, "Sapi rate changed to 3.", {}, "\r\n 3 \r\n\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.token + " from " + std::to_string(c.from));
    KeyGame g(keyOptions(c.voice));
    g.form().speech.sapirate = c.from;
    g.h.play(c.token);
    EXPECT_EQ(g.form().speech.sapirate, c.to);
    EXPECT_EQ(g.h.said(), std::vector<std::string>{c.said});
    std::vector<std::string> rates;
    for (const auto& r : g.h.rec().of("voice.rate")) rates.push_back(r.at(0));
    EXPECT_EQ(rates, c.voiceRates);
    // The rate is the second line of progress.ini, with a space on either side. The first line is
    // the speech mode, empty here because these games have not set one.
    EXPECT_EQ(g.folder.read("progress.ini"), c.saved);
  }
}

// Tab goes 0, 1, 2, 3 and back to 0, and a mode that was not set yet counts as 0. Mode 3 needs a
// screen reader; without one, Tab from 2 lands on 0 with a spoken message in place of a menu
// sound. Values outside the range, 7 or -5, also lead to 0. The lines are compared in order, so
// the caption must come before the sound.
TEST(Keyboard, TabCyclesTheSpeechModes) {
  const std::string title = "caption\tVantorel (v0.3b)";
  const std::string menu = "sound\t/sounds/Menu/";
  struct Case {
    std::string name;
    bool reader;
    std::optional<int> from;
    std::vector<std::string> lines;
    int to;
  };
  const Case cases[] = {
      {"to the caption modes", false, std::nullopt, {menu + "NVDA.wav"}, 1},
      {"to the chord mode", false, 1, {menu + "WE.wav"}, 2},
      {"to the screen reader", true, 2, {title, menu + "JAWS.wav"}, 3},
      {"back to the voice", true, 3, {title, menu + "SAPI.wav"}, 0},
      {"no screen reader: back to the voice with a message", false, 2,
       {title, say("Jaws does not seem to be responding, Sapi on.")}, 0},
      {"a mode from outside the range starts over", false, 7, {title, menu + "SAPI.wav"}, 0},
      {"a negative mode too", false, -5, {title, menu + "SAPI.wav"}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    KeyGame g(keyOptions(true, c.reader));
    g.form().speech.speechmode = c.from;
    EXPECT_EQ(g.heard("Tab"), c.lines);
    EXPECT_EQ(g.form().speech.speechmode, c.to);
    EXPECT_EQ(g.folder.read("progress.ini"), " " + std::to_string(c.to) + " \r\n 2 \r\n\r\n");
  }
}

// The screen reader was not there at the start (or stopped answering since);
// reaching its mode tries it again.
TEST(Keyboard, TabToTheScreenReaderConnectsAgain) {
  // The options offer a screen reader while jawsok says there is none, so mode 3 is reached only
  // if the key tries the connection again instead of trusting the flag.
  KeyGame g(keyOptions(true, true));
  g.form().speech.jawsok = 0;
  g.form().speech.speechmode = 2;
  EXPECT_EQ(g.heard("Tab"),
            (std::vector<std::string>{"caption\tVantorel (v0.3b)", "sound\t/sounds/Menu/JAWS.wav"}));
  EXPECT_EQ(g.form().speech.speechmode, 3);
  EXPECT_EQ(g.form().speech.jawsok, 1);
}

TEST(Keyboard, KeysAreIgnoredWhileTheChordIsSent) {
  KeyGame g;
  g.bind(keys::letter('T'), "Tee");
  g.form().speech.reviewpos = 2;
  g.form().speech.sendingchord = true;
  // Form_KeyDown is called directly, with sendingchord set by hand. Without that flag T would
  // speak its binding, Escape would ask its question, and either would end the review at position
  // 2.
  g.form().Form_KeyDown(keys::letter('T'), keys::kCtrlBit | keys::kShiftBit);
  g.form().Form_KeyDown(keys::kEscape, 0);
  EXPECT_TRUE(g.h.transcript().empty());
  EXPECT_EQ(g.form().speech.reviewpos, 2);
}

// Delivers the chord's T key to the window as the desktop would, while the
// chord is being sent. Once only: a handler that took it would send the
// chord again and again.
struct EchoingKeys : platform::KeyInjector {
  void press(int key) override {
    if (key == keys::letter('T') && !echoed) {
      // Set before the dispatch, not after: if the handler sent the chord again, press() would be
      // entered a second time from inside this call.
      echoed = true;
      form->dispatchkey(keys::letter('T'), keys::kCtrlBit | keys::kShiftBit);
    }
  }
  void release(int) override {}
  // Filled in after the harness is built, because the harness takes the injector in its
  // constructor. It must be set before the first T is pressed.
  Form1* form = nullptr;
  bool echoed = false;
};

TEST(Keyboard, TheChordsOwnKeysNeitherEndAReviewNorSpeakABinding) {
  GameFolder folder;
  // Declared before the harness, which holds on to its address, so that it is destroyed after it.
  EchoingKeys keys;
  Harness h(folder, keyOptions(), "vantorel", &keys);
  Form1& f = h.form();
  keys.form = &f;
  f.game.keycount = 1;
  f.game.keycode[1] = keys::letter('T');
  f.game.keytext[1] = "Tee";
  f.speech.speechmode = 2;
  f.speech.reviewbuffer[1] = "newest";
  f.dispatchkey(keys::kRightBracket, 0);  // the review speaks, and so sends the chord
  // Had the echoed Ctrl+Shift+T been handled as a normal key, the position would be back at 0 and
  // "Tee" would be among the spoken texts.
  EXPECT_EQ(f.speech.reviewpos, 1);
  EXPECT_EQ(h.said(), std::vector<std::string>{"Rev 1, newest"});
}

}  // namespace
}  // namespace vt::test
