#pragma once
#include <optional>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/message_box.h"
#include "platform/timer_table.h"
#include "platform/window.h"

namespace vt::platform::web {

// The page as the program's window: the caption is the document's title,
// the echo a line of large text, keys come from the game's region and a box
// is a modal alert dialog the player's screen reader reads by itself.
class WebWindow : public TableTimedWindow {
 public:
  explicit WebWindow(Clock& clock) : TableTimedWindow(clock), clock_(clock) {}

  std::string caption() const override { return caption_; }
  void setCaption(const std::string& text) override;
  int clientWidth() const override;
  void clear() override;
  Status drawText(int x, int y, const std::string& font, int points,
                  const std::string& text) override;
  Event waitEvent(WaitMode mode) override;
  void openBox(const std::string& title, const std::string& text, ButtonSet buttons) override;
  void showInTitle(const std::string& text) override;
  bool boxesReadBySystem() const override { return true; }

 private:
  std::optional<Event> boxKey(const VirtualKey& key);
  void showTitle(const std::string& text);
  void showEcho();

  Clock& clock_;
  std::string caption_ = kProgramTitle;
  std::vector<std::string> echo_;
  bool echoChanged_ = false;
  std::optional<MessageBox> box_;
  std::optional<std::string> opening_;  // the announcement of the box just opened
};

}  // namespace vt::platform::web
