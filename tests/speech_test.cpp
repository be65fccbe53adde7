// Speaking (history, echo, the four channels), the speech objects, the
// settings file and the error log.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "fixture.h"
#include "platform/keys.h"

namespace vt::test {
namespace {

using platform::headless::Options;
using platform::headless::Recorder;

// The records of the given kinds, as "kind<TAB>field..." lines.
std::vector<std::string> recordsOf(Harness& h, const std::vector<std::string>& kinds) {
  // The records lead the outer loop, so the lines keep the order in which things happened,
  // whatever the order of the kinds asked for.
  std::vector<std::string> out;
  for (const auto& r : h.rec().records())
    for (const auto& k : kinds)
      if (r.kind == k) out.push_back(Recorder::line(r));
  return out;
}

Options speechOptions(bool voice, bool screenReader, int width = 875) {
  // The default width of 875 leaves 47 characters to an echo line, so short texts stay on one
  // line.
  Options o;
  o.voice = voice;
  o.screenReader = screenReader;
  o.width = width;
  return o;
}

// A form with its speech objects made, as the start-up leaves them.
struct Speaking {
  explicit Speaking(Options o = speechOptions(true, false)) : h(folder, std::move(o)) {
    // Both objects are asked for whatever the options say; where one is not to be had, its flag
    // stays 0. The clear then drops the records of the start-up.
    h.form().setupsapi();
    h.form().loadjaws();
    h.clear();
  }
  Form1& form() { return h.form(); }
  // The folder is declared before the harness because members are built in that order and the
  // harness needs it.
  GameFolder folder;
  Harness h;
};

TEST(Sayit, HistoryKeepsNonEmptyTextsNewestFirst) {
  Speaking s;
  Form1& f = s.form();
  f.sayit("one");
  f.sayit("");
  f.sayit("two");
  // Place 1 is the newest text. The empty one took no place, so "one" moved down by one step only.
  EXPECT_EQ(f.speech.reviewbuffer[1], "two");
  EXPECT_EQ(f.speech.reviewbuffer[2], "one");
  EXPECT_EQ(f.speech.reviewbuffer[3], "");

  // With a review position set, the history stands still, so the texts the player is stepping
  // through do not shift under him. The new text is still spoken.
  f.speech.reviewpos = 2;
  f.sayit("spoken during a review");
  EXPECT_EQ(f.speech.reviewbuffer[1], "two");
  EXPECT_EQ(f.speech.reviewbuffer[2], "one");
  // Every call is in the transcript, the empty text too.
  EXPECT_EQ(s.h.said(), (std::vector<std::string>{"one", "", "two", "spoken during a review"}));
}

TEST(Sayit, HistoryLosesTheOldestBeyond999) {
  Speaking s;
  Form1& f = s.form();
  for (int i = 1; i <= 1000; ++i) f.sayit(std::to_string(i));
  EXPECT_EQ(f.speech.reviewbuffer[1], "1000");
  // Text 1000 pushes everything down: text 2 ends in the last place and text 1 falls out. Place 0
  // is never filled.
  EXPECT_EQ(f.speech.reviewbuffer[999], "2");
  EXPECT_EQ(f.speech.reviewbuffer[0], "");
}

TEST(Sayit, EchoCutsTheTextIntoLinesByWindowWidth) {
  struct Case {
    int width;
    std::string text;
    std::vector<std::string> lines;
  };
  const std::string fortySeven(47, 'a');
  // The number of characters on a line grows with the width: 28 gives 1.5, so 56 gives 3 and "abc"
  // just fits. The result is rounded with halves to the even number. An empty text still clears
  // the echo and draws nothing.
  const Case cases[] = {
      {875, fortySeven + "bc", {fortySeven, "bc"}},  // 46.875 -> 47
      {84, "abcdefghij", {"abcd", "efgh", "ij"}},     // 4.5 -> 4, halves to even
      {28, "abcde", {"ab", "cd", "e"}},               // 1.5 -> 2
      {56, "abc", {"abc"}},
      {875, "", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.width);
    Speaking s(speechOptions(true, false, c.width));
    s.form().sayit("an earlier text that the next one clears away");
    s.form().sayit(c.text);
    const auto& echo = s.h.hp().window().echo();
    ASSERT_EQ(echo.size(), c.lines.size());
    for (std::size_t i = 0; i < echo.size(); ++i) {
      EXPECT_EQ(echo[i].text, c.lines[i]);
      EXPECT_EQ(echo[i].x, 5);
      // Lines stand 40 apart from 15 on, so the three lines of "abcdefghij" lie at 15, 55 and 95.
      EXPECT_EQ(echo[i].y, 15 + 40 * static_cast<int>(i));
      EXPECT_EQ(echo[i].font, "Arial");
      EXPECT_EQ(echo[i].points, 28);
    }
  }
}

// A UTF-8 text is cut between characters, never inside one; any other text
// is one character a byte.
TEST(Sayit, EchoCountsUtf8CharactersNotBytes) {
  struct Case {
    std::string text;
    std::vector<std::string> lines;
  };
  // The first text has four characters in six bytes; cutting after two bytes would split the é.
  // The last is no valid UTF-8, so its four bytes count as four characters.
  const Case cases[] = {
      {"a\xc3\xa9\xc3\xa8z", {"a\xc3\xa9", "\xc3\xa8z"}},       // aéèz
      {"\xe2\x82\xac\xe2\x82\xac\xe2\x82\xac", {"\xe2\x82\xac\xe2\x82\xac", "\xe2\x82\xac"}},  // €€€
      {"a\xe9\xe8z", {"a\xe9", "\xe8z"}},                       // Windows-1252 aéèz
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Speaking s(speechOptions(true, false, 28));  // two characters a line
    s.form().sayit(c.text);
    std::vector<std::string> drawn;
    for (const auto& line : s.h.hp().window().echo()) drawn.push_back(line.text);
    EXPECT_EQ(drawn, c.lines);
  }
}

TEST(Sayit, NoRoomForTheEchoIsLoggedAndTheTextStillSpoken) {
  // Width 9 gives about 0.48, which rounds to 0 characters a line, the same as no width at all.
  // Such a line length could never use up the text, so the echo is given up.
  for (int width : {0, 9}) {
    SCOPED_TRACE(width);
    Speaking s(speechOptions(true, false, width));
    s.form().sayit("hello");
    EXPECT_TRUE(s.h.hp().window().echo().empty());
    EXPECT_EQ(recordsOf(s.h, {"voice.speak"}), (std::vector<std::string>{"voice.speak\thello\tpurge"}));
    const std::string log = s.folder.read("debuglog.txt");
    EXPECT_EQ(log.rfind("error in sayit: ", 0), 0u) << log;
    // The first line end must also be the last two bytes, which shows that the log holds a single
    // line.
    EXPECT_EQ(log.find("\r\n"), log.size() - 2) << "one CR LF line: " << log;
  }
}

// A screen reader that fails once hands over to the own voice for the rest
// of the run: that text and the reason are spoken, and the reader is not
// tried again. The saved mode stays until the player changes a setting.
TEST(Sayit, FailingScreenReaderHandsOverToTheOwnVoiceOnce) {
  Speaking s(speechOptions(true, false));
  // Screen reader mode, while the options provide no reader, so the first text is the one that
  // fails.
  s.form().speech.speechmode = 3;
  s.h.clear();
  s.form().sayit("hi");
  s.form().sayit("again");
  // The text goes out with purge and the reason with queue, so the reason waits behind the text
  // instead of cutting it off. The second text goes straight to the voice.
  EXPECT_EQ(recordsOf(s.h, {"voice.speak", "caption", "reader.say"}),
            (std::vector<std::string>{"voice.speak\thi\tpurge", std::string("voice.speak\t") + kJawsMissing + "\tqueue",
                                      "voice.speak\tagain\tpurge"}));
  EXPECT_EQ(s.h.said(), (std::vector<std::string>{"hi", kJawsMissing, "again"}));
  // The mode changes in memory only: the settings file must not appear. The single log line shows
  // that the second text did not try the reader again.
  EXPECT_EQ(s.form().speech.speechmode, 0);
  EXPECT_EQ(s.folder.read("debuglog.txt"), "error in sayit: Object required\r\n");
  EXPECT_FALSE(s.folder.has("progress.ini"));
}

TEST(Sayit, EachModeReachesItsChannel) {
  struct Case {
    const char* name;
    std::optional<int> mode;
    bool voice, reader;
    std::string captionBefore;
    std::vector<std::string> records;
    std::string log;
  };
  // The caption is written first, so the read-title chord finds the new text. Ctrl, Shift and T go
  // down in this order and come up in the same order.
  std::vector<std::string> chord = {"caption\thi"};
  for (const char* kind : {"inject.press\t", "inject.release\t"})
    for (int key : {keys::kCtrl, keys::kShift, keys::letter('T')})
      chord.push_back(kind + std::to_string(key));
  // A caption equal to the new text is first set with a space in front, since setting the same
  // title again would be no change to read out. A mode that no channel knows is no error: nothing
  // is logged.
  const Case cases[] = {
      {"never set counts as the voice", std::nullopt, true, false, "", {"voice.speak\thi\tpurge"}, ""},
      {"no voice writes the caption", 0, false, false, "", {"caption\thi"}, ""},
      {"caption mode", 1, true, false, "", {"caption\thi"}, ""},
      {"same text twice still changes the caption", 1, true, false, "hi",
       {"caption\t hi", "caption\thi"}, ""},
      {"caption and read-title chord", 2, true, false, "", chord, ""},
      {"screen reader", 3, true, true, "", {"reader.say\thi\tqueue"}, ""},
      {"unknown mode: history and echo only", 7, true, true, "", {}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Speaking s(speechOptions(c.voice, c.reader));
    s.form().speech.speechmode = c.mode;
    if (!c.captionBefore.empty()) s.h.hp().window().setCaption(c.captionBefore);
    // Cleared here so that setting the earlier caption is not taken for a record of sayit.
    s.h.clear();
    s.form().sayit("hi");
    EXPECT_EQ(recordsOf(s.h, {"voice.speak", "caption", "inject.press", "inject.release", "reader.say"}),
              c.records);
    EXPECT_EQ(s.form().speech.reviewbuffer[1], "hi");
    // Echo and history do not depend on the channel, so they are checked in each mode.
    ASSERT_EQ(s.h.hp().window().echo().size(), 1u);
    EXPECT_EQ(s.folder.read("debuglog.txt"), c.log);
  }
}

// Sees the form's chord flag at every synthesised key.
struct FlagWatcher : platform::KeyInjector {
  void press(int) override { seen.push_back(form->speech.sendingchord); }
  void release(int) override { seen.push_back(form->speech.sendingchord); }
  // Set by the test once the form exists. The form is built with this injector already in place,
  // so no key may be sent before then.
  Form1* form = nullptr;
  std::vector<bool> seen;
};

TEST(Sayit, ChordIsMarkedFromFirstPressToLastRelease) {
  GameFolder folder;
  // Declared before the harness so that it outlives the form that holds it.
  FlagWatcher watcher;
  Harness h(folder, {}, "vantorel", &watcher);
  Form1& f = h.form();
  watcher.form = &f;
  f.speech.speechmode = 2;
  f.sayit("hi");
  // Three presses and three releases make six looks at the flag, and it must be up at each, the
  // last release included.
  EXPECT_EQ(watcher.seen, std::vector<bool>(6, true));
  EXPECT_FALSE(f.speech.sendingchord);
}

// A box speaks through the channel in use, but is neither echoed nor kept
// for review; where the channel fails, the title carries it. Answered, it
// stops speaking.
TEST(Speakbox, EachModeReachesItsChannelPastHistoryAndEcho) {
  struct Case {
    const char* name;
    std::optional<int> mode;
    bool voice, reader;
    std::vector<std::string> records;
  };
  // A box puts its text in its own title and leaves the caption of the window alone.
  std::vector<std::string> chord = {"title\tDone"};
  for (const char* kind : {"inject.press\t", "inject.release\t"})
    for (int key : {keys::kCtrl, keys::kShift, keys::letter('T')})
      chord.push_back(kind + std::to_string(key));
  // The second record of a speaking channel is an empty text with purge or flush: sent when the
  // box is answered, it cuts off what is still being said. A title needs no such end.
  const Case cases[] = {
      {"never set counts as the voice", std::nullopt, true, false,
       {"voice.speak\tDone\tpurge", "voice.speak\t\tpurge"}},
      {"no voice: the title", 0, false, false, {"title\tDone"}},
      {"caption mode: the title", 1, true, false, {"title\tDone"}},
      {"title and read-title chord", 2, true, false, chord},
      {"screen reader", 3, true, true, {"reader.say\tDone\tqueue", "reader.say\t\tflush"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Options o = speechOptions(c.voice, c.reader);
    // Boxes are spoken only with this option, so each test of a spoken box turns it on.
    o.speakBoxes = true;
    Speaking s(o);
    s.form().speech.speechmode = c.mode;
    s.form().msgbox("Done");
    // The echo kinds are asked for though no case expects them, so a box that drew or cleared the
    // echo would fail here.
    EXPECT_EQ(recordsOf(s.h, {"voice.speak", "caption", "title", "inject.press", "inject.release",
                              "reader.say", "echo.clear", "echo.draw"}),
              c.records);
    // One announce line in each mode, whichever channel carried the text.
    EXPECT_EQ(s.h.transcript(), (std::vector<std::string>{"box\tVantorel\tDone", "announce\tDone"}));
    EXPECT_EQ(s.form().speech.reviewbuffer[1], "");
    EXPECT_FALSE(s.folder.has("debuglog.txt"));
  }
}

// As with sayit: the own voice says the box and why, and the title only
// when there is no voice either; the answer silences the voice.
TEST(Speakbox, FailingScreenReaderHandsOverToTheOwnVoice) {
  const std::string why = kJawsMissing;
  struct Case {
    const char* name;
    bool voice;
    std::vector<std::string> records;
  };
  // With a voice, the box text and the reason are two utterances, and the answer silences both. A
  // title can hold only one text, so there the reason is joined on after two spaces.
  const Case cases[] = {
      {"the own voice", true,
       {"voice.speak\tDone\tpurge", "voice.speak\t" + why + "\tqueue", "voice.speak\t\tpurge"}},
      {"no voice: the title", false, {"title\tDone  " + why}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Options o = speechOptions(c.voice, false);
    o.speakBoxes = true;
    Speaking s(o);
    s.form().speech.speechmode = 3;
    s.form().msgbox("Done");
    EXPECT_EQ(recordsOf(s.h, {"voice.speak", "title", "reader.say"}), c.records);
    EXPECT_EQ(s.h.transcript(), (std::vector<std::string>{"box\tVantorel\tDone", "announce\tDone", "announce\t" + why}));
    // The mode falls back to 0 even where there is no voice, so the next text does not try the
    // reader again. The log line names sayit for a box too.
    EXPECT_EQ(s.form().speech.speechmode, 0);
    EXPECT_EQ(s.folder.read("debuglog.txt"), "error in sayit: Object required\r\n");
  }
}

TEST(Speakbox, QuestionIsSpokenBeforeItIsAnswered) {
  Options o = speechOptions(true, false);
  o.speakBoxes = true;
  Speaking s(o);
  // The answer is fed in beforehand, since msgbox does not return until it has one.
  s.h.hp().window().feed(platform::headless::parseKeyScript("no"));
  EXPECT_EQ(s.form().msgbox("Sure?", "Exit", platform::ButtonSet::YesNo), platform::BoxAnswer::No);
  // The announcement stands first: a question answered before it was spoken would be no use to a
  // player who listens.
  EXPECT_EQ(s.h.transcript(), (std::vector<std::string>{"announce\tSure?", "ask\tExit\tSure?\tno"}));
}

TEST(SpeechObjects, CreationSetsTheFlagsSilently) {
  struct Case {
    bool voice, reader;
    int sapiok, jawsok;
  };
  for (const Case& c : {Case{true, true, 1, 1}, Case{false, false, 0, 0}, Case{true, false, 1, 0}}) {
    SCOPED_TRACE(testing::Message() << c.voice << c.reader);
    Speaking s(speechOptions(c.voice, c.reader));
    EXPECT_EQ(s.form().speech.sapiok, c.sapiok);
    EXPECT_EQ(s.form().speech.jawsok, c.jawsok);
    // A missing object is neither logged nor spoken of here. It shows only when a text is sent to
    // it, as in the tests of a failing reader.
    EXPECT_FALSE(s.folder.has("debuglog.txt"));
    EXPECT_TRUE(s.h.said().empty());
  }
}

TEST(Progress, ReadsEachValueByItsRulesAndWritesItBack) {
  struct Case {
    std::string file;
    std::optional<int> mode;
    double rate;
    std::vector<std::string> voiceRates;
    std::string rewritten;
  };
  // A bare value ends at a comma and the rest of its line is dropped, so " 4 , 7" reads as 4 and
  // the next value comes from the next line. The mode loses its fraction, 2.9 giving 2. The rate
  // keeps its own, but the voice gets the whole number below it: 3.5 gives 3 and -0.5 gives -1.
  // Numbers are written with a space or minus sign in front and a space behind, so 007 becomes 7
  // between two spaces.
  const Case cases[] = {
      {" 1 \r\n 2 \r\n\r\n", 1, 2, {"voice.rate\t2"}, " 1 \r\n 2 \r\n\r\n"},
      {"2.9\r\n3.5\r\n", 2, 3.5, {"voice.rate\t3"}, " 2 \r\n 3.5 \r\n\r\n"},
      {"\"1\"\r\n 4 , 7\r\n\"hello, world\"\r\n", 1, 4, {"voice.rate\t4"}, " 1 \r\n 4 \r\n\"hello, world\"\r\n"},
      {"-1\r\n+10\r\n-3.25\r\n", -1, 10, {"voice.rate\t10"}, "-1 \r\n 10 \r\n-3.25 \r\n"},
      {"2\r\n-0.5\r\n 007 \r\n", 2, -0.5, {"voice.rate\t-1"}, " 2 \r\n-0.5 \r\n 7 \r\n"},
      // Empty values count as 0; an empty mode stays empty.
      {"\r\n\r\n\r\n", std::nullopt, 0, {"voice.rate\t0"}, "\r\n 0 \r\n\r\n"},
      // Missing values keep their defaults.
      {"3", 3, 2, {}, " 3 \r\n 2 \r\n\r\n"},
      {"", std::nullopt, 2, {}, "\r\n 2 \r\n\r\n"},
      // No number, or none that fits: the default stays; the extra value is kept as text.
      {"abc\r\n1e5\r\nplain words \r\n", std::nullopt, 2, {}, "\r\n 2 \r\nplain words\r\n"},
      {"99999999999\r\ninf\r\nnan\r\n", std::nullopt, 2, {}, "\r\n 2 \r\nnan\r\n"},
      {"4\r\n3000000000\r\n", 4, 2, {}, " 4 \r\n 2 \r\n\r\n"},
      // Linux and lone-CR line ends keep every value.
      {"1\n4.5\nnote\n", 1, 4.5, {"voice.rate\t4"}, " 1 \r\n 4.5 \r\nnote\r\n"},
      {"2\r-3\rnote", 2, -3, {"voice.rate\t-3"}, " 2 \r\n-3 \r\nnote\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    Speaking s;
    s.folder.write("progress.ini", c.file);
    Form1& f = s.form();
    // A default other than 0, so that a value left alone can be told from an empty one, which
    // reads as 0.
    f.speech.sapirate = 2;
    f.loadprogress();
    EXPECT_EQ(f.speech.speechmode, c.mode);
    EXPECT_EQ(f.speech.sapirate, c.rate);
    // The voice is told the rate only when the file gave a usable one; a default that stays makes
    // no call.
    EXPECT_EQ(recordsOf(s.h, {"voice.rate"}), c.voiceRates);
    f.saveprogress();
    // Saving writes all three lines, even when the file held fewer, and with CR LF whatever line
    // ends it had.
    EXPECT_EQ(s.folder.read("progress.ini"), c.rewritten);
  }
}

// The third value reads back as it was after any number of saves.
TEST(Progress, TheThirdValueSurvivesEverySave) {
  // Quotes are written back only where a bare text would read differently: around a comma, outer
  // blanks or digits. An unclosed quote gets its closing one at the first save. The long number is
  // 2 to the 63rd less 1, which a double would round up by one, so its digits are kept.
  const struct {
    std::string line, saved;
  } cases[] = {
      {"\"Hello, world\"", "\"Hello, world\""},
      {"\"  padded  \"", "\"  padded  \""},
      {"\"007\"", "\"007\""},  // a text, though bare it would read as a number
      {"\"unclosed, still one value", "\"unclosed, still one value\""},
      {"plain words", "plain words"},
      {"a\"b, c", "a\"b"},      // bare: it ends at the comma, the quote stays
      {"\"a\"b\"", "a"},        // quoted: it ends at the next quote
      {" 007 ", " 7 "},          // a number
      {" 9223372036854775807 ", "9223372036854775807"},  // a number no double holds: as read
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    Speaking s;
    s.folder.write("progress.ini", " 1 \r\n 2 \r\n" + c.line + "\r\n");
    Form1& f = s.form();
    f.loadprogress();
    // The value of the first load is the measure for the later ones.
    const IniValue first = f.speech.progressextra;
    f.saveprogress();
    const std::string saved = s.folder.read("progress.ini");
    EXPECT_EQ(saved, " 1 \r\n 2 \r\n" + c.saved + "\r\n");
    // The first save may change the spelling, such as 007 to 7. From then on the bytes must not
    // change, or the value would drift a little with each run.
    for (int again = 0; again < 2; ++again) {
      f.loadprogress();
      EXPECT_EQ(f.speech.progressextra.kind, first.kind);
      if (first.kind == IniValue::Kind::Number) {
        EXPECT_EQ(f.speech.progressextra.number, first.number);
      } else {
        EXPECT_EQ(f.speech.progressextra.text, first.text);
      }
      f.saveprogress();
      EXPECT_EQ(s.folder.read("progress.ini"), saved);
    }
  }
}

// Only the start of a huge file is read; a line the limit cuts is not a value.
TEST(Progress, AHugeFileIsReadOnlyAsFarAsItsValues) {
  const struct {
    const char* what;
    std::string file;
    std::optional<int> mode;
    double rate;
    std::string extra;
  } cases[] = {
      {"values, then megabytes", "1\r\n5\r\nkept\r\n" + std::string(8 << 20, '\r'), 1, 5, "kept"},
      {"a third line longer than the limit", "1\r\n5\r\n" + std::string(5 << 20, 'y'), 1, 5, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Speaking s;
    s.folder.write("progress.ini", c.file);
    Form1& f = s.form();
    f.loadprogress();
    EXPECT_EQ(f.speech.speechmode, c.mode);
    EXPECT_EQ(f.speech.sapirate, c.rate);
    EXPECT_EQ(f.speech.progressextra.text, c.extra);
  }
}

TEST(Progress, RateWithoutAVoiceChangesOnlyTheSetting) {
  Speaking s(speechOptions(false, false));
  s.folder.write("progress.ini", "0\r\n3.5\r\n");
  s.form().loadprogress();
  // The setting takes the rate all the same, so a later save does not lose it.
  EXPECT_EQ(s.form().speech.sapirate, 3.5);
  EXPECT_TRUE(recordsOf(s.h, {"voice.rate"}).empty());
}

TEST(Progress, GarbageKeepsTheDefaults) {
  Speaking s;
  // The length is given because the text begins with a zero byte, where a plain C string would end
  // at once. The 13 counts the closing zero as well.
  std::string garbage("\x00\xff\xfe garbage\x7f", 13);
  // A million nines are digits only but fit no rate, so the default stays. The third value ends at
  // its comma, and the lines after it are not read as values.
  garbage += "\r\n" + std::string(1 << 20, '9') + "\r\n\x01\x02,\x03 and more\n\r\n";
  s.folder.write("progress.ini", garbage);
  Form1& f = s.form();
  f.speech.sapirate = 2;
  f.loadprogress();
  EXPECT_EQ(f.speech.speechmode, std::nullopt);
  EXPECT_EQ(f.speech.sapirate, 2);
  f.saveprogress();
  // The mode was never set, so its line is written empty rather than as 0, and the next load
  // leaves it unset again.
  EXPECT_EQ(s.folder.read("progress.ini"), "\r\n 2 \r\n\x01\x02\r\n");
}

TEST(Progress, MissingFileKeepsTheDefaults) {
  Speaking s;
  Form1& f = s.form();
  f.speech.sapirate = 2;
  f.loadprogress();
  EXPECT_EQ(f.speech.speechmode, std::nullopt);
  EXPECT_EQ(f.speech.sapirate, 2);
  EXPECT_EQ(f.speech.progressextra.kind, IniValue::Kind::Empty);
  // Loading alone does not create the file.
  EXPECT_FALSE(s.folder.has("progress.ini"));
}

TEST(Progress, FailedWriteIsLoggedAndPlayGoesOn) {
  Speaking s;
  // Writing a file below that name makes progress.ini a folder, which no save can replace with a
  // file.
  s.folder.write("progress.ini/blocker", "a folder where the file should be");
  s.form().saveprogress();
  const std::string log = s.folder.read("debuglog.txt");
  // The reason depends on the system, so only the start of the line is checked.
  EXPECT_EQ(log.rfind("error in saveprogress: ", 0), 0u) << log;
  EXPECT_EQ(s.folder.read("progress.ini/blocker"), "a folder where the file should be");
  // A failed save must not leave a half-made file beside the settings.
  for (const auto& e : std::filesystem::directory_iterator(s.folder.dir()))
    EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos) << "temporary file left";
}

TEST(DebugLog, AppendsCrLfLinesToWhatIsThere) {
  Speaking s;
  s.folder.write("debuglog.txt", "old line\r\n");
  s.form().writelog("first");
  s.form().writelog("second");
  // Each call adds at the end and closes its own line, so what earlier runs logged is kept.
  EXPECT_EQ(s.folder.read("debuglog.txt"), "old line\r\nfirst\r\nsecond\r\n");
}

TEST(DebugLog, UnwritableLogIsSkipped) {
  GameFolder folder;
  // The program folder does not exist, so the log cannot be opened there. The speech objects are
  // not made either, and mode 3 finds no reader.
  Harness h(folder, {}, "no such folder/vantorel");
  h.form().speech.speechmode = 3;  // the missing screen reader fails and is logged
  h.form().sayit("still spoken");
  // The failure to log must not stop the handover: both the text and the reason still come out.
  // The missing folder is not created for the sake of the log.
  EXPECT_EQ(h.said(), (std::vector<std::string>{"still spoken", kJawsMissing}));
  EXPECT_FALSE(folder.has("no such folder"));
}

}  // namespace
}  // namespace vt::test
