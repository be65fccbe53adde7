/*
 * Feeds keys straight to MessageBox, with no window, and checks what it says and answers. key()
 * returns both a text to speak and an optional answer: moving the focus fills the first, choosing
 * a button the second. The box keeps its focus between calls, so the order of keys matters.
 */
#include <gtest/gtest.h>

#include "platform/message_box.h"
#include "platform/keys.h"

namespace vt::platform::desktop {
namespace {

VirtualKey key(int code, int shift = 0) { return {code, shift}; }
// These are whole VirtualKey values without modifiers; the same names under keys:: are the bare
// codes.
const VirtualKey kEnter = key(keys::kEnter), kSpace = key(keys::kSpace), kEscape = key(keys::kEscape),
                 kY = key(keys::letter('Y')), kN = key(keys::letter('N')), kLeft = key(keys::kLeft),
                 kRight = key(keys::kRight), kTab = key(keys::kTab);

TEST(MessageBox, AnnouncesTitleTextAndButtons) {
  // A full stop and two spaces join the parts, but a text that ends in a full stop gets no second
  // one: "lost." stays as it is, "cards.txt" gains one.
  EXPECT_EQ(MessageBox("Exit", "Exit the game?  All progress will be lost.", ButtonSet::YesNo).announcement(),
            "Exit.  Exit the game?  All progress will be lost.  Yes or No.");
  EXPECT_EQ(MessageBox("Vantorel", "12 total cards loaded from cards.txt", ButtonSet::Ok).announcement(),
            "Vantorel.  12 total cards loaded from cards.txt.  OK.");
}

TEST(MessageBox, AnswersFromTheKeyboard) {
  struct Case { const char* name; ButtonSet set; std::vector<VirtualKey> keys; BoxAnswer answer; };
  const Case cases[] = {
      {"Enter takes Yes first", ButtonSet::YesNo, {kEnter}, BoxAnswer::Yes},
      {"Space takes Yes first", ButtonSet::YesNo, {kSpace}, BoxAnswer::Yes},
      {"Escape is No", ButtonSet::YesNo, {kEscape}, BoxAnswer::No},
      {"Y", ButtonSet::YesNo, {kY}, BoxAnswer::Yes},
      {"N", ButtonSet::YesNo, {kN}, BoxAnswer::No},
      {"Right then Enter", ButtonSet::YesNo, {kRight, kEnter}, BoxAnswer::No},
      {"Tab twice wraps to Yes", ButtonSet::YesNo, {kTab, kTab, kSpace}, BoxAnswer::Yes},
      {"Shift+Tab goes back", ButtonSet::YesNo, {key(keys::kTab, keys::kShiftBit), kEnter}, BoxAnswer::No},
      {"Left from Yes wraps to No", ButtonSet::YesNo, {kLeft, kEnter}, BoxAnswer::No},
      {"OK box: Enter", ButtonSet::Ok, {kEnter}, BoxAnswer::Ok},
      {"OK box: Escape", ButtonSet::Ok, {kEscape}, BoxAnswer::Ok},
      {"OK box: Y and N do nothing", ButtonSet::Ok, {kY, kN, kSpace}, BoxAnswer::Ok},
  };
  for (const Case& c : cases) {
    // A new box for each case starts with the focus on the first button.
    MessageBox box("t", "x", c.set);
    std::optional<BoxAnswer> answer;
    for (std::size_t i = 0; i < c.keys.size(); ++i) {
      answer = box.key(c.keys[i]).answer;
      // The answer must come with the last key and no sooner: for {kRight, kEnter}, i = 0 must
      // give none and i = 1 must give one.
      EXPECT_EQ(answer.has_value(), i + 1 == c.keys.size()) << c.name << " key " << i;
    }
    EXPECT_EQ(answer, c.answer) << c.name;
  }
}

TEST(MessageBox, MovingTheFocusSpeaksTheButton) {
  MessageBox box("Exit", "Sure?", ButtonSet::YesNo);
  EXPECT_EQ(box.key(kRight).speak, "No");
  EXPECT_EQ(box.key(kRight).speak, "Yes");
  EXPECT_EQ(box.key(kTab).speak, "No");
  // The three moves took the focus from 0 to 1, round to 0 and back to 1.
  EXPECT_EQ(box.focus(), 1);
  EXPECT_EQ(box.key(key(keys::kDown)).speak, "");  // other keys do nothing
  MessageBox ok("Vantorel", "Done", ButtonSet::Ok);
  // With a single button the focus wraps onto itself, and its name is still spoken.
  EXPECT_EQ(ok.key(kLeft).speak, "OK");
}

}  // namespace
}  // namespace vt::platform::desktop
