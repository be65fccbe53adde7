#include <gtest/gtest.h>

#include "platform/desktop/message_box.h"

namespace vt::platform::desktop {
namespace {

VirtualKey key(int code, int shift = 0) { return {code, shift}; }

TEST(MessageBox, AnnouncesTitleTextAndButtons) {
  EXPECT_EQ(MessageBox("Exit", "Exit the game?  All progress will be lost.", ButtonSet::YesNo).announcement(),
            "Exit.  Exit the game?  All progress will be lost.  Yes or No.");
  EXPECT_EQ(MessageBox("", "12 total cards loaded from cards.txt", ButtonSet::Ok).announcement(),
            "Vantorel.  12 total cards loaded from cards.txt.  OK.");
}

TEST(MessageBox, AnswersFromTheKeyboard) {
  struct Case { const char* name; ButtonSet set; std::vector<VirtualKey> keys; BoxAnswer answer; };
  const Case cases[] = {
      {"Enter takes Yes first", ButtonSet::YesNo, {key(13)}, BoxAnswer::Yes},
      {"Space takes Yes first", ButtonSet::YesNo, {key(32)}, BoxAnswer::Yes},
      {"Escape is No", ButtonSet::YesNo, {key(27)}, BoxAnswer::No},
      {"Y", ButtonSet::YesNo, {key(89)}, BoxAnswer::Yes},
      {"N", ButtonSet::YesNo, {key(78)}, BoxAnswer::No},
      {"Right then Enter", ButtonSet::YesNo, {key(39), key(13)}, BoxAnswer::No},
      {"Tab twice wraps to Yes", ButtonSet::YesNo, {key(9), key(9), key(32)}, BoxAnswer::Yes},
      {"Shift+Tab goes back", ButtonSet::YesNo, {key(9, 1), key(13)}, BoxAnswer::No},
      {"Left from Yes wraps to No", ButtonSet::YesNo, {key(37), key(13)}, BoxAnswer::No},
      {"OK box: Enter", ButtonSet::Ok, {key(13)}, BoxAnswer::Ok},
      {"OK box: Escape", ButtonSet::Ok, {key(27)}, BoxAnswer::Ok},
      {"OK box: Y and N do nothing", ButtonSet::Ok, {key(89), key(78), key(32)}, BoxAnswer::Ok},
  };
  for (const Case& c : cases) {
    MessageBox box("t", "x", c.set);
    std::optional<BoxAnswer> answer;
    for (std::size_t i = 0; i < c.keys.size(); ++i) {
      answer = box.key(c.keys[i]).answer;
      EXPECT_EQ(answer.has_value(), i + 1 == c.keys.size()) << c.name << " key " << i;
    }
    EXPECT_EQ(answer, c.answer) << c.name;
  }
}

TEST(MessageBox, MovingTheFocusSpeaksTheButton) {
  MessageBox box("Exit", "Sure?", ButtonSet::YesNo);
  EXPECT_EQ(box.key(key(39)).speak, "No");
  EXPECT_EQ(box.key(key(39)).speak, "Yes");
  EXPECT_EQ(box.key(key(9)).speak, "No");
  EXPECT_EQ(box.focus(), 1);
  EXPECT_EQ(box.key(key(40)).speak, "");  // other keys do nothing
  MessageBox ok("", "Done", ButtonSet::Ok);
  EXPECT_EQ(ok.key(key(37)).speak, "OK");
}

}  // namespace
}  // namespace vt::platform::desktop
