#pragma once
#include <string>

#include "platform/speech.h"

namespace vt::platform::web {

// The browser's own voice, in the page's language. Where the browser has
// none, the page says so once and the texts go to its live regions, where a
// screen reader still reads them.
class WebVoice : public Voice {
 public:
  Status create() override { return Status::success(); }
  Status setRate(int rate) override;
  Status speak(const std::string& text, bool purge) override;
  bool speaking() override;

 private:
  double rate_ = 1;
  bool toldNoVoice_ = false;
};

// The player's screen reader, through the page's live regions: a text that
// interrupts is assertive, one that queues polite.
class LiveRegions : public ScreenReader {
 public:
  Status create() override { return Status::success(); }
  Status say(const std::string& text, bool flush) override;
};

// The read-title chord has no use in a page: browsers let no page press
// keys for the screen reader, and the title is announced anyway.
class NoKeys : public KeyInjector {
 public:
  void press(int) override {}
  void release(int) override {}
};

}  // namespace vt::platform::web
