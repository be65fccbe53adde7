// Headless sound and music: the files are read as the desktop reads them, so
// that what fails on the desktop fails here, but nothing is heard.
#include <algorithm>

#include "platform/headless/headless.h"
#include "platform/headless/mp3_length.h"
#ifndef _WIN32
#include "platform/posix/sound_advice.h"
#endif
#include "platform/wav_reader.h"

namespace vt::platform::headless {

namespace {

// Stands for one sound buffer by writing each call to the recorder under the buffer's id, the
// release included. It keeps a reference, so the recorder must outlive it.
class Buffer : public SoundBuffer {
 public:
  Buffer(Recorder& rec, int id) : rec_(rec), id_(std::to_string(id)) {}
  ~Buffer() override { rec_.add("buffer.release", {id_}); }
  Status play(int flags) override { rec_.add("buffer.play", {id_, std::to_string(flags)}); return Status::success(); }
  Status setVolume(int v) override { rec_.add("buffer.volume", {id_, std::to_string(v)}); return Status::success(); }
  Status setPan(int p) override { rec_.add("buffer.pan", {id_, std::to_string(p)}); return Status::success(); }
  Status stop() override { rec_.add("buffer.stop", {id_}); return Status::success(); }

 private:
  Recorder& rec_;
  std::string id_;
};

// Plays music as arithmetic on the virtual clock: base_ is the position at clock time since_, and
// while running the position grows by the time passed times rate_. A change of rate or position
// must therefore set both again. Started at clock 10 with rate 2, it stands at 6 when the clock
// shows 13; setRate(1) then stores 6 and 13, so clock 15 gives 8.
class Graph : public MusicGraph {
 public:
  Graph(Recorder& rec, HostFiles& files, VirtualClock& clock, bool decode, int id)
      : rec_(rec), files_(files), clock_(clock), decode_(decode), id_(std::to_string(id)) {}

  Status renderFile(const std::string& path) override {
    const std::string real = files_.resolve(path);
    // Without decoding, a file only has to exist and counts as 60 seconds long.
    Result<double> length = decode_ ? mp3FileLength(real) : Result<double>(60);
    if (!length || (!decode_ && !files_.exists(path)))
      length = Status::failure("cannot render " + path);
    // Recorded before the early return, so a failed render shows up as well.
    rec_.add("graph.render", {id_, path, length ? "ok" : "failed"});
    if (!length) return length.status();
    stopTime_ = *length;
    rendered_ = true;
    return Status::success();
  }
  Status run() override {
    if (!rendered_) return Status::failure("nothing rendered");
    // since_ restarts here, or the time spent stopped would count as played.
    if (!running_) { base_ = currentPosition(); since_ = clock_.now(); running_ = true; }
    return Status::success();
  }
  Status stop() override {
    if (!rendered_) return Status::failure("nothing rendered");
    // Must come before running_ is cleared, since currentPosition ignores the elapsed time of a
    // stopped graph.
    base_ = currentPosition();
    running_ = false;
    return Status::success();
  }
  Status setVolume(int v) override { rec_.add("graph.volume", {id_, std::to_string(v)}); return ok(); }
  Status setBalance(int b) override { rec_.add("graph.balance", {id_, std::to_string(b)}); return ok(); }
  // The time so far is settled at the old rate before the new one applies.
  Status setRate(double r) override { base_ = currentPosition(); since_ = clock_.now(); rate_ = r; return ok(); }
  Result<double> position() override {
    if (Status s = ok(); !s) return s;
    return currentPosition();
  }
  // The value is stored and recorded uncapped; currentPosition limits it on reading, so 70 in a 60
  // second file reads as 60.
  Status setPosition(double seconds) override {
    base_ = seconds;
    since_ = clock_.now();
    rec_.add("graph.position", {id_, shortNumber(seconds)});
    return ok();
  }
  Result<double> stopTime() override {
    if (Status s = ok(); !s) return s;
    return stopTime_;
  }

 private:
  Status ok() const { return rendered_ ? Status::success() : Status::failure("nothing rendered"); }
  double currentPosition() const {
    const double p = running_ ? base_ + (clock_.now() - since_) * rate_ : base_;
    // Reaching the end holds the position at stopTime_ but leaves running_ set.
    return std::min(p, stopTime_);
  }
  Recorder& rec_;
  HostFiles& files_;
  VirtualClock& clock_;
  bool decode_;
  std::string id_;
  bool rendered_ = false, running_ = false;
  double base_ = 0, since_ = 0, rate_ = 1, stopTime_ = 0;
};

}  // namespace

Status HeadlessSound::open() {
  rec_.add("sounddevice.open", {available_ ? "ok" : "failed"});
  if (!available_) return Status::failure("no sound device");
  open_ = true;
  return Status::success();
}

// The host's advice, as the player's program would give it; the Windows
// build of this backend only serves the unit tests, which give none.
std::string HeadlessSound::openFailureAdvice() const {
#ifdef _WIN32
  return "";
#else
  return posix::kSoundAdvice;
#endif
}

// Recorded even when the device is not open and the call fails.
Status HeadlessSound::setCooperativeLevel(int level) {
  rec_.add("sounddevice.level", {std::to_string(level)});
  return open_ ? Status::success() : Status::failure("no sound device");
}

Result<std::unique_ptr<SoundBuffer>> HeadlessSound::createBuffer(const std::string& path, int flags) {
  // Refused before an id is taken or anything is recorded.
  if (!open_) return Status::failure("Object variable not set: no sound device");
  // Without decoding the file is not looked at, so even a missing one gets a buffer;
  // Graph::renderFile does check that it exists.
  const Status s = decode_ ? loadWav(files_, path).status() : Status::success();
  // A failed load uses up its id too, so an id in the record never stands for two attempts.
  const int id = nextId_++;
  rec_.add("buffer.create", {std::to_string(id), path, std::to_string(flags), s ? "ok" : "failed"});
  if (!s) return s;
  return std::make_unique<Buffer>(rec_, id);
}

// Creating a graph records nothing; its id first appears with a later call.
std::unique_ptr<MusicGraph> HeadlessMusic::createGraph() {
  return std::make_unique<Graph>(rec_, files_, clock_, decode_, nextId_++);
}

}  // namespace vt::platform::headless
