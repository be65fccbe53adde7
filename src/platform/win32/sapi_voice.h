#pragma once
// sapi.h needs windows.h before it.
#include <windows.h>
#include <sapi.h>

#include "platform/speech.h"
#include "platform/win32/com.h"

namespace vt::platform::win32 {

// The own voice: the system's SAPI 5 voice, created by its ProgID.
class SapiVoice : public Voice {
 public:
  Status create() override;
  Status setRate(int rate) override;
  // Asynchronous; purge adds purge-before-speak, so the voice drops what it
  // was saying.
  Status speak(const std::string& text, bool purge) override;
  bool speaking() override;

 private:
  ComPtr<ISpVoice> voice_;
};

}  // namespace vt::platform::win32
