#include "platform/web/web_window.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "base/utf8.h"
#include "platform/web/page_calls.h"

namespace vt::platform::web {

namespace {

// The desktop window's width: the core cuts the echo into lines by it, and
// the page scales those lines to the viewport.
constexpr int kEchoWidth = 875;

Event boxSpeech(std::string text) {
  Event e;
  e.kind = Event::Kind::BoxSpeech;
  e.text = std::move(text);
  return e;
}

}  // namespace

// Browsers do not read a change of the title, so it is also announced.
void WebWindow::showTitle(const std::string& text) {
  const std::string utf8 = toUtf8(text);
  vt_page_title(utf8.c_str());
  vt_page_announce(utf8.c_str(), 1);
}

void WebWindow::setCaption(const std::string& text) {
  caption_ = text;
  if (!box_) showTitle(text);
}

void WebWindow::showInTitle(const std::string& text) {
  if (box_) showTitle(text);
}

int WebWindow::clientWidth() const { return kEchoWidth; }

void WebWindow::clear() {
  echo_.clear();
  echoChanged_ = true;
}

Status WebWindow::drawText(int, int, const std::string&, int, const std::string& text) {
  echo_.push_back(text);
  echoChanged_ = true;
  return Status::success();
}

void WebWindow::showEcho() {
  if (!echoChanged_) return;
  echoChanged_ = false;
  std::string lines;
  for (const std::string& line : echo_) lines += (lines.empty() ? "" : "\n") + toUtf8(line);
  vt_page_echo(lines.c_str());
}

void WebWindow::openBox(const std::string& title, const std::string& text, ButtonSet buttons) {
  box_.emplace(title, text, buttons);
  opening_ = box_->announcement();
  const std::string utf8Title = toUtf8(title), utf8Text = toUtf8(text);
  vt_page_log("box", (utf8Title + "\t" + utf8Text).c_str());
  vt_page_open_box(utf8Title.c_str(), utf8Text.c_str(), buttons == ButtonSet::YesNo);
}

std::optional<Event> WebWindow::boxKey(const VirtualKey& key) {
  MessageBox::Outcome outcome = box_->key(key);
  if (outcome.answer) {
    box_.reset();
    vt_page_close_box();
    vt_page_title(toUtf8(caption_).c_str());
    Event e;
    e.kind = Event::Kind::BoxClosed;
    e.answer = *outcome.answer;
    return e;
  }
  if (outcome.speak.empty()) return std::nullopt;
  vt_page_focus_button(box_->focus());
  return boxSpeech(std::move(outcome.speak));
}

Event WebWindow::waitEvent(WaitMode mode) {
  for (;;) {
    showEcho();
    if (opening_) {
      Event e = boxSpeech(std::move(*opening_));
      opening_.reset();
      return e;
    }
    const double now = clock_.now();
    if (auto tick = dueTimerEvent(now)) return *tick;
    int fields[2] = {0, 0};
    if (vt_page_next_key(fields)) {
      const VirtualKey key{fields[0], fields[1]};
      if (!box_) {
        Event e;
        e.kind = Event::Kind::Key;
        e.keyCode = key.keyCode;
        e.shift = key.shift;
        return e;
      }
      if (auto e = boxKey(key)) return *e;
      continue;
    }
    if (mode == WaitMode::Pending) return {};
    // The page wakes the program at the next key or when the timer is due;
    // in between the browser runs everything else.
    const auto due = timers_.nextDue();
    vt_page_wait(due ? std::max(0, static_cast<int>(std::ceil((*due - now) * 1000))) : -1);
  }
}

}  // namespace vt::platform::web
