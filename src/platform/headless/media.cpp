// Headless sound and music: the files are read with the real decoders, so
// that what fails on the desktop fails here, but nothing is heard.
#include <mpg123.h>
#include <sndfile.h>

#include <algorithm>
#include <mutex>

#include "platform/headless/headless.h"
#include "platform/posix/regular_file.h"
#include "platform/unique_handle.h"

namespace vt::platform::headless {

namespace {

Status decodeWav(const std::string& path) {
  const Result<posix::FileDescriptor> fd = posix::openRegularFile(path);
  if (!fd) return fd.status();
  SF_INFO info{};
  const UniquePtr<SNDFILE, sf_close> f(sf_open_fd(fd->get(), SFM_READ, &info, SF_FALSE));
  if (!f) return Status::failure(std::string("cannot load ") + path + ": " + sf_strerror(nullptr));
  float block[1024];
  const sf_count_t frames = std::max<sf_count_t>(1, 1024 / std::max(1, info.channels));
  while (sf_readf_float(f.get(), block, frames) > 0) {
  }
  if (sf_error(f.get())) return Status::failure(std::string("cannot decode ") + path);
  return Status::success();
}

// Length in seconds of an MP3 file.
Result<double> mp3Length(const std::string& path) {
  static std::once_flag init;
  std::call_once(init, [] { mpg123_init(); });
  const Status failed = Status::failure("cannot render " + path);
  // Opened first, so that it outlives the decoder that reads it.
  const Result<posix::FileDescriptor> fd = posix::openRegularFile(path);
  if (!fd) return failed;
  int err = MPG123_OK;
  const UniquePtr<mpg123_handle, mpg123_delete> h(mpg123_new(nullptr, &err));
  if (!h) return Status::failure("cannot start the MP3 decoder");
  mpg123_param(h.get(), MPG123_FLAGS, MPG123_GAPLESS | MPG123_QUIET, 0);
  if (mpg123_open_fd(h.get(), fd->get()) != MPG123_OK) return failed;
  long rate = 0;
  int channels = 0, encoding = 0;
  if (mpg123_getformat(h.get(), &rate, &channels, &encoding) != MPG123_OK || rate <= 0 ||
      mpg123_scan(h.get()) != MPG123_OK)
    return failed;
  const off_t samples = mpg123_length(h.get());
  if (samples <= 0) return failed;
  return static_cast<double>(samples) / static_cast<double>(rate);
}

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

class Graph : public MusicGraph {
 public:
  Graph(Recorder& rec, posix::PosixFiles& files, VirtualClock& clock, bool decode, int id)
      : rec_(rec), files_(files), clock_(clock), decode_(decode), id_(std::to_string(id)) {}

  Status renderFile(const std::string& path) override {
    const std::string real = files_.resolve(path);
    Result<double> length = decode_ ? mp3Length(real) : Result<double>(60);
    if (!decode_ && !files_.exists(path)) length = Status::failure("cannot render " + path);
    rec_.add("graph.render", {id_, path, length ? "ok" : "failed"});
    if (!length) return length.status();
    stopTime_ = *length;
    rendered_ = true;
    return Status::success();
  }
  Status run() override {
    if (!rendered_) return Status::failure("nothing rendered");
    if (!running_) { base_ = currentPosition(); since_ = clock_.now(); running_ = true; }
    return Status::success();
  }
  Status stop() override {
    if (!rendered_) return Status::failure("nothing rendered");
    base_ = currentPosition();
    running_ = false;
    return Status::success();
  }
  Status setVolume(int v) override { rec_.add("graph.volume", {id_, std::to_string(v)}); return ok(); }
  Status setBalance(int b) override { rec_.add("graph.balance", {id_, std::to_string(b)}); return ok(); }
  Status setRate(double r) override { base_ = currentPosition(); since_ = clock_.now(); rate_ = r; return ok(); }
  Result<double> position() override {
    if (Status s = ok(); !s) return s;
    return currentPosition();
  }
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
    return std::min(p, stopTime_);
  }
  Recorder& rec_;
  posix::PosixFiles& files_;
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

Status HeadlessSound::setCooperativeLevel(int level) {
  rec_.add("sounddevice.level", {std::to_string(level)});
  return open_ ? Status::success() : Status::failure("no sound device");
}

Result<std::unique_ptr<SoundBuffer>> HeadlessSound::createBuffer(const std::string& path, int flags) {
  if (!open_) return Status::failure("Object variable not set: no sound device");
  const std::string real = files_.resolve(path);
  Status s = decode_ ? decodeWav(real) : Status::success();
  const int id = nextId_++;
  rec_.add("buffer.create", {std::to_string(id), path, std::to_string(flags), s ? "ok" : "failed"});
  if (!s) return s;
  return std::make_unique<Buffer>(rec_, id);
}

std::unique_ptr<MusicGraph> HeadlessMusic::createGraph() {
  return std::make_unique<Graph>(rec_, files_, clock_, decode_, nextId_++);
}

}  // namespace vt::platform::headless
