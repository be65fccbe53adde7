#pragma once
#include "platform/sound.h"
#include "platform/speech.h"

namespace vt::platform::win32 {

// Stand-ins for the voice, the screen reader, the effects and the music
// where this build has none yet: each fails with a reason, so the core
// takes its usual way without them (the caption modes, no sounds).
class UnavailableVoice : public Voice {
 public:
  Status create() override;
  Status setRate(int rate) override;
  Status speak(const std::string& text, bool purge) override;
  bool speaking() override { return false; }
};

class UnavailableReader : public ScreenReader {
 public:
  Status create() override;
  Status say(const std::string& text, bool flush) override;
};

// Opens, so the game plays on in silence; no buffer can be made.
class UnavailableSound : public SoundDevice {
 public:
  Status open() override { return Status::success(); }
  Status setCooperativeLevel(int) override { return Status::success(); }
  Result<std::unique_ptr<SoundBuffer>> createBuffer(const std::string& path, int flags) override;
};

class UnavailableMusic : public Music {
 public:
  std::unique_ptr<MusicGraph> createGraph() override;
};

}  // namespace vt::platform::win32
