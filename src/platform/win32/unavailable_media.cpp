/*
 * Refuses speech, effects and music with a failed Status that names the lacking service. The text
 * comes from missing(), and methods that return a Result pass the same Status on as their error.
 */
#include "platform/win32/unavailable_media.h"

namespace vt::platform::win32 {

namespace {

// The argument starts the sentence: "music (a.mid)" becomes "music (a.mid) is not part of this
// build".
Status missing(const std::string& what) {
  return Status::failure(what + " is not part of this build");
}

class UnavailableGraph : public MusicGraph {
 public:
  Status renderFile(const std::string& path) override { return missing("music (" + path + ")"); }
  Status run() override { return missing("music"); }
  Status stop() override { return missing("music"); }
  Status setVolume(int) override { return missing("music"); }
  Status setBalance(int) override { return missing("music"); }
  Status setRate(double) override { return missing("music"); }
  Result<double> position() override { return missing("music"); }
  Status setPosition(double) override { return missing("music"); }
  Result<double> stopTime() override { return missing("music"); }
};

}  // namespace

Status UnavailableVoice::create() { return missing("the own voice"); }
Status UnavailableVoice::setRate(int) { return missing("the own voice"); }
Status UnavailableVoice::speak(const std::string&, bool) { return missing("the own voice"); }

Status UnavailableReader::create() { return missing("the screen reader's speech"); }
Status UnavailableReader::say(const std::string&, bool) { return missing("the screen reader's speech"); }

Result<std::unique_ptr<SoundBuffer>> UnavailableSound::createBuffer(const std::string& path, int) {
  return missing("sound (" + path + ")");
}

// Hands out a real graph, not null, so callers can use it unchecked; the failure appears at their
// first call on it, and only renderFile names the path.
std::unique_ptr<MusicGraph> UnavailableMusic::createGraph() {
  return std::make_unique<UnavailableGraph>();
}

}  // namespace vt::platform::win32
