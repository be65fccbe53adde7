/*
 * Keeps the state of a keyboard-driven message box. Each key either answers the box, moves the
 * focus and returns the button name to speak, or does nothing.
 */
#include "platform/message_box.h"

#include "platform/box_announcement.h"
#include "platform/keys.h"

namespace vt::platform {

MessageBox::MessageBox(std::string title, std::string text, ButtonSet buttons)
    : title_(std::move(title)), text_(std::move(text)), set_(buttons) {
  if (set_ == ButtonSet::Ok) names_ = {"OK"};
  else names_ = {"Yes", "No"};
}

std::string MessageBox::announcement() const { return boxAnnouncement(title_, text_, set_); }

BoxAnswer MessageBox::answerOf(int button) const {
  if (set_ == ButtonSet::Ok) return BoxAnswer::Ok;
  // Relies on the constructor putting "Yes" first in names_.
  return button == 0 ? BoxAnswer::Yes : BoxAnswer::No;
}

MessageBox::Outcome MessageBox::key(const VirtualKey& key) {
  const int count = static_cast<int>(names_.size());
  const bool yesNo = set_ == ButtonSet::YesNo;
  switch (key.keyCode) {
    case keys::kEnter:
    case keys::kSpace:
      return {answerOf(focus_), ""};
    case keys::kEscape:
      // Escape ignores the focus: it means No even while Yes is focused.
      return {yesNo ? BoxAnswer::No : BoxAnswer::Ok, ""};
    case keys::letter('Y'):
      if (yesNo) return {BoxAnswer::Yes, ""};
      break;
    case keys::letter('N'):
      if (yesNo) return {BoxAnswer::No, ""};
      break;
    case keys::kLeft:
      // Adding count keeps the sum from going negative: from 0 of 2, (0 + 2 - 1) % 2 is 1. A
      // single button stays focused and is spoken again.
      focus_ = (focus_ + count - 1) % count;
      return {std::nullopt, names_[focus_]};
    case keys::kRight:
      focus_ = (focus_ + 1) % count;
      return {std::nullopt, names_[focus_]};
    case keys::kTab:  // Shift+Tab backwards
      focus_ = (key.shift & keys::kShiftBit) ? (focus_ + count - 1) % count : (focus_ + 1) % count;
      return {std::nullopt, names_[focus_]};
  }
  // No answer and nothing to say, so the box stays open.
  return {};
}

}  // namespace vt::platform
