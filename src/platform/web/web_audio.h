#pragma once
#include <memory>
#include <string>

#include "platform/sound.h"
#include "platform/web/web_files.h"

namespace vt::platform::web {

// Effects and music on Web Audio, from the files the page decoded before
// the game started, so every call here is answered at once.
class WebSound : public SoundDevice {
 public:
  explicit WebSound(WebFiles& files) : files_(files) {}
  Status open() override;
  std::string openFailureAdvice() const override;
  Status setCooperativeLevel(int) override { return Status::success(); }
  Result<std::unique_ptr<SoundBuffer>> createBuffer(const std::string& path, int flags) override;

 private:
  WebFiles& files_;
};

class WebMusic : public Music {
 public:
  explicit WebMusic(WebFiles& files) : files_(files) {}
  std::unique_ptr<MusicGraph> createGraph() override;

 private:
  WebFiles& files_;
};

}  // namespace vt::platform::web
