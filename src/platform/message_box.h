#pragma once
#include <optional>
#include <string>
#include <vector>

#include "platform/keys.h"
#include "platform/window.h"

namespace vt::platform {

// A message box a backend draws itself and answers from the keyboard: what
// it says, which button has the focus, and what a key does to it.
class MessageBox {
 public:
  MessageBox(std::string title, std::string text, ButtonSet buttons);

  const std::string& title() const { return title_; }
  const std::string& text() const { return text_; }
  const std::vector<std::string>& buttons() const { return names_; }
  int focus() const { return focus_; }

  // Everything a listener needs on opening: title, text and the buttons.
  std::string announcement() const;

  struct Outcome {
    std::optional<BoxAnswer> answer;  // the box is answered and closes
    std::string speak;                // said when the focus moves
  };
  Outcome key(const VirtualKey& key);

 private:
  BoxAnswer answerOf(int button) const;

  std::string title_, text_;
  ButtonSet set_;
  std::vector<std::string> names_;
  int focus_ = 0;
};

}  // namespace vt::platform
