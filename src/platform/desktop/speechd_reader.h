#pragma once
#include <chrono>
#include <memory>
#include <string>

#include "platform/speech.h"

namespace vt::platform::desktop {

// The screen reader's speech: speech-dispatcher, the speech server that
// Linux screen readers speak through.
//
// A server can accept the connection and then never answer, and libspeechd
// waits for an answer without end. So each connection lives on a worker
// thread of its own, and the caller waits for its answers no longer than
// kAnswerBound; a server that takes longer is treated as gone.
class SpeechdReader : public ScreenReader {
 public:
  // Far above a local server's answer (well under a millisecond, a first
  // connection a few), short enough that a key is not felt to stick.
  static constexpr std::chrono::milliseconds kAnswerBound{250};

  SpeechdReader() = default;
  ~SpeechdReader() override;
  SpeechdReader(const SpeechdReader&) = delete;
  SpeechdReader& operator=(const SpeechdReader&) = delete;

  // Starts connecting, so that create() finds the connection made or
  // under way; the caller goes on at once. Fails only when no thread starts.
  Status connectAhead();
  // After a failure, connects anew; a connection still being made is
  // waited for again rather than started twice.
  Status create() override;
  Status say(const std::string& text, bool flush) override;

 private:
  struct Link;
  static void serve(std::shared_ptr<Link> link);

  std::shared_ptr<Link> link_;
  // create() succeeded on link_: texts go to it.
  bool created_ = false;
};

}  // namespace vt::platform::desktop
