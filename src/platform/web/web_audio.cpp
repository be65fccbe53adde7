/*
 * Plays effects and music through players that live in the page and are known here only by a
 * number. An effect buffer and a music graph each wrap one Player, which obtains that number on
 * loading, sends its gains and frees it on destruction. Loading must come first: the graph answers
 * with a failure until then, while the buffer does not check and relies on createBuffer handing
 * out loaded ones only. The file system is held by reference, so it must outlive the devices and
 * graphs.
 */
#include "platform/web/web_audio.h"

#include "platform/sound_levels.h"
#include "platform/web/page_calls.h"

namespace vt::platform::web {

namespace {

// One decoded file on its own gain and side gains.
class Player {
 public:
  Player() = default;
  // A copy would hold the same id, and the page's player would be freed twice.
  Player(const Player&) = delete;
  Player& operator=(const Player&) = delete;
  ~Player() {
    if (id_ >= 0) vt_page_player_free(id_);
  }

  // The caller's path goes into the failure texts, the resolved one to the page. Load an object
  // only once, since a new id replaces the old without freeing it.
  Status load(WebFiles& files, const std::string& path) {
    if (!files.exists(path)) return Status::failure("cannot find " + path);
    id_ = vt_page_player_make(files.resolve(path).c_str());
    if (id_ < 0) return Status::failure("cannot decode " + path);
    return applyGains();
  }
  bool loaded() const { return id_ >= 0; }
  int id() const { return id_; }
  Status setVolume(int volume) {
    volume_ = volume;
    return applyGains();
  }
  Status setPan(int pan) {
    pan_ = pan;
    return applyGains();
  }

 private:
  // The page takes volume and side gains in one call, so both settings are remembered: changing
  // the pan resends the current volume, and the reverse.
  Status applyGains() {
    const SideGains sides = panGains(pan_);
    vt_page_player_gains(id_, gainOf(volume_), sides.left, sides.right);
    return Status::success();
  }

  int id_ = -1;
  int volume_ = 0, pan_ = 0;
};

class WebBuffer : public SoundBuffer {
 public:
  Status load(WebFiles& files, const std::string& path) { return player_.load(files, path); }
  Status play(int flags) override {
    // Rewinding first makes a repeated play start from the beginning. Only the lowest bit of
    // `flags` asks for a loop: 5 loops, 4 plays once.
    vt_page_player_seek(player_.id(), 0);
    vt_page_player_run(player_.id(), flags & 1);
    return Status::success();
  }
  Status setVolume(int volume) override { return player_.setVolume(volume); }
  Status setPan(int pan) override { return player_.setPan(pan); }
  Status stop() override {
    vt_page_player_halt(player_.id());
    return Status::success();
  }

 private:
  Player player_;
};

// The track stops at its end; the core's timer starts it again from there.
class WebGraph : public MusicGraph {
 public:
  explicit WebGraph(WebFiles& files) : files_(files) {}

  Status renderFile(const std::string& path) override {
    // Keeps the first player's id from being overwritten.
    if (player_.loaded()) return Status::failure("a file is rendered already");
    return player_.load(files_, path);
  }
  Status run() override { return rendered([&] { vt_page_player_run(player_.id(), 0); }); }
  Status stop() override { return rendered([&] { vt_page_player_halt(player_.id()); }); }
  Status setVolume(int volume) override {
    if (!player_.loaded()) return Status::failure("nothing rendered");
    return player_.setVolume(volume);
  }
  Status setBalance(int balance) override {
    if (!player_.loaded()) return Status::failure("nothing rendered");
    return player_.setPan(balance);
  }
  Status setRate(double rate) override {
    // Checked before the loaded state, so a rate of 0 gets this failure even when nothing is
    // rendered.
    if (rate <= 0) return Status::failure("the rate must be above 0");
    return rendered([&] { vt_page_player_rate(player_.id(), rate); });
  }
  Result<double> position() override {
    if (!player_.loaded()) return Status::failure("nothing rendered");
    return vt_page_player_position(player_.id());
  }
  Status setPosition(double seconds) override {
    return rendered([&] { vt_page_player_seek(player_.id(), seconds); });
  }
  Result<double> stopTime() override {
    if (!player_.loaded()) return Status::failure("nothing rendered");
    return vt_page_player_length(player_.id());
  }

 private:
  // Runs `step` only when a file is loaded, so no page call gets the id -1.
  template <class Step>
  Status rendered(Step step) {
    if (!player_.loaded()) return Status::failure("nothing rendered");
    step();
    return Status::success();
  }

  WebFiles& files_;
  Player player_;
};

}  // namespace

Status WebSound::open() {
  if (!vt_page_audio_open()) return Status::failure("this browser has no Web Audio");
  return Status::success();
}

std::string WebSound::openFailureAdvice() const {
  return "Try another browser, or check that this one may play sound.";
}

Result<std::unique_ptr<SoundBuffer>> WebSound::createBuffer(const std::string& path, int) {
  auto buffer = std::make_unique<WebBuffer>();
  // On failure the buffer is destroyed here, so the caller never gets one without a player.
  if (Status s = buffer->load(files_, path); !s) return s;
  return std::unique_ptr<SoundBuffer>(std::move(buffer));
}

std::unique_ptr<MusicGraph> WebMusic::createGraph() { return std::make_unique<WebGraph>(files_); }

}  // namespace vt::platform::web
