#pragma once
#include <libspeechd.h>

#include <string>

#include "platform/speech.h"
#include "platform/unique_handle.h"

namespace vt::platform::desktop {

// The screen reader's speech: speech-dispatcher, the speech server that
// Linux screen readers speak through.
class SpeechdReader : public ScreenReader {
 public:
  SpeechdReader() = default;
  SpeechdReader(const SpeechdReader&) = delete;
  SpeechdReader& operator=(const SpeechdReader&) = delete;

  // Connects within a short bound, so that a missing or hanging server
  // cannot hold up the start.
  Status create() override;
  Status say(const std::string& text, bool flush) override;

 private:
  UniquePtr<SPDConnection, spd_close> connection_;
};

}  // namespace vt::platform::desktop
