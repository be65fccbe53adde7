#pragma once
#include <string>

#include "base/status.h"
#include "platform/keys.h"

namespace vt::platform {

// The program's own voice.
class Voice {
 public:
  virtual ~Voice() = default;
  virtual Status create() = 0;
  // Rate on the -10..10 scale of the original voice API; 0 is the default.
  virtual Status setRate(int rate) = 0;
  // Returns at once; with purge, speech in progress is dropped first. The
  // empty text silences.
  virtual Status speak(const std::string& text, bool purge) = 0;
  // A text is still being spoken or waits to be: what follows can wait for
  // it to be heard in full.
  virtual bool speaking() = 0;
};

// The screen reader's own speech.
class ScreenReader {
 public:
  virtual ~ScreenReader() = default;
  virtual Status create() = 0;
  // flush false: queue behind speech in progress; flush true drops it
  // first, and with the empty text only silences.
  virtual Status say(const std::string& text, bool flush) = 0;
};

// Ctrl+Shift+T, the screen reader's read-title command, in pressing order.
inline constexpr int kReadTitleChord[] = {keys::kCtrl, keys::kShift, keys::letter('T')};

// Synthesised key presses seen by the whole desktop (the read-title chord).
class KeyInjector {
 public:
  virtual ~KeyInjector() = default;
  virtual void press(int virtualKey) = 0;
  virtual void release(int virtualKey) = 0;
};

}  // namespace vt::platform
