#include "platform/desktop/openal_music.h"

#include <AL/al.h>
#include <AL/alext.h>
#include <mpg123.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

namespace vt::platform::desktop {

namespace {

constexpr int kBuffers = 4;            // queued ahead
constexpr double kBufferSeconds = 0.1;  // each

class OpenAlGraph : public MusicGraph {
 public:
  OpenAlGraph(OpenAlOutput& output, posix::PosixFiles& files) : output_(output), files_(files) {}

  ~OpenAlGraph() override {
    {
      std::lock_guard lock(m_);
      quit_ = true;
      if (source_) alSourceStop(source_);
    }
    cv_.notify_all();
    if (streamer_.joinable()) streamer_.join();
    if (source_) {
      alDeleteSources(1, &source_);
      alDeleteBuffers(kBuffers, buffers_);
    }
    if (decoder_) mpg123_delete(decoder_);
  }

  Status renderFile(const std::string& path) override {
    if (decoder_) return Status::failure("a file is rendered already");
    if (!output_.isOpen()) return Status::failure("no sound device");
    static std::once_flag init;
    std::call_once(init, [] { mpg123_init(); });
    int err = MPG123_OK;
    decoder_ = mpg123_new(nullptr, &err);
    if (!decoder_) return Status::failure("cannot start the MP3 decoder");
    mpg123_param(decoder_, MPG123_FLAGS, MPG123_GAPLESS | MPG123_QUIET | MPG123_FORCE_STEREO, 0);
    const std::string real = files_.resolve(path);
    int channels = 0, encoding = 0;
    if (mpg123_open(decoder_, real.c_str()) != MPG123_OK ||
        mpg123_getformat(decoder_, &rate_, &channels, &encoding) != MPG123_OK || rate_ <= 0)
      return Status::failure("cannot render " + path);
    mpg123_format_none(decoder_);
    mpg123_format(decoder_, rate_, MPG123_STEREO, MPG123_ENC_SIGNED_16);
    if (mpg123_scan(decoder_) != MPG123_OK || (length_ = mpg123_length(decoder_)) <= 0)
      return Status::failure("cannot render " + path);

    alGenSources(1, &source_);
    alGenBuffers(kBuffers, buffers_);
    if (!alIsSource(source_) || !std::all_of(buffers_, buffers_ + kBuffers, alIsBuffer)) {
      // Give back whatever part of the stream was made.
      if (alIsSource(source_)) alDeleteSources(1, &source_);
      for (ALuint& b : buffers_)
        if (alIsBuffer(b)) alDeleteBuffers(1, &b);
      source_ = 0;
      return Status::failure("cannot create a music stream");
    }
    alSourcei(source_, AL_DIRECT_CHANNELS_SOFT, AL_TRUE);
    free_.assign(buffers_, buffers_ + kBuffers);
    streamer_ = std::thread([this] { stream(); });
    return Status::success();
  }

  Status run() override {
    if (!source_) return Status::failure("nothing rendered");
    {
      std::lock_guard lock(m_);
      running_ = true;
      // Play on a playing source would start its queue over.
      ALint state = AL_STOPPED;
      alGetSourcei(source_, AL_SOURCE_STATE, &state);
      if (state == AL_PAUSED) alSourcePlay(source_);
    }
    cv_.notify_all();
    return Status::success();
  }

  Status stop() override {
    if (!source_) return Status::failure("nothing rendered");
    std::lock_guard lock(m_);
    running_ = false;
    alSourcePause(source_);
    return Status::success();
  }

  Status setVolume(int volume) override {
    if (!source_) return Status::failure("nothing rendered");
    alSourcef(source_, AL_GAIN, gainOf(volume));
    return Status::success();
  }

  // Applies from the next decoded block on, a few tenths of a second later.
  Status setBalance(int balance) override {
    if (!source_) return Status::failure("nothing rendered");
    std::lock_guard lock(m_);
    sides_ = panGains(balance);
    return Status::success();
  }

  Status setRate(double rate) override {
    if (!source_) return Status::failure("nothing rendered");
    if (rate <= 0) return Status::failure("the rate must be above 0");
    alSourcef(source_, AL_PITCH, static_cast<float>(rate));
    return Status::success();
  }

  Status position(double& seconds) override {
    if (!source_) return Status::failure("nothing rendered");
    std::lock_guard lock(m_);
    seconds = static_cast<double>(playedFrames()) / static_cast<double>(rate_);
    return Status::success();
  }

  Status setPosition(double seconds) override {
    if (!source_) return Status::failure("nothing rendered");
    {
      std::lock_guard lock(m_);
      const off_t frame = std::clamp<off_t>(static_cast<off_t>(seconds * rate_), 0, length_);
      alSourceStop(source_);
      unqueue(static_cast<int>(queued_.size()));
      if (mpg123_seek(decoder_, frame, SEEK_SET) < 0) return Status::failure("cannot seek");
      startFrame_ = frame;
      doneFrames_ = 0;
      ended_ = false;
    }
    cv_.notify_all();
    return Status::success();
  }

  Status stopTime(double& seconds) override {
    if (!source_) return Status::failure("nothing rendered");
    seconds = static_cast<double>(length_) / static_cast<double>(rate_);
    return Status::success();
  }

 private:
  // Frames heard since the start of the file.
  off_t playedFrames() {
    ALint state = AL_STOPPED, offset = 0;
    alGetSourcei(source_, AL_SOURCE_STATE, &state);
    off_t inQueue = 0;
    if (state == AL_STOPPED || state == AL_INITIAL) {
      // A stopped source has played all it holds (or nothing yet).
      if (state == AL_STOPPED) for (int f : queued_) inQueue += f;
    } else {
      alGetSourcei(source_, AL_SAMPLE_OFFSET, &offset);
      inQueue = offset;
    }
    return std::min(length_, startFrame_ + doneFrames_ + inQueue);
  }

  void unqueue(int count) {
    for (int i = 0; i < count && !queued_.empty(); ++i) {
      ALuint b = 0;
      alSourceUnqueueBuffers(source_, 1, &b);
      doneFrames_ += queued_.front();
      queued_.pop_front();
      free_.push_back(b);
    }
  }

  // Tops the queue up from the decoder and keeps the source playing.
  void refill() {
    ALint processed = 0;
    alGetSourcei(source_, AL_BUFFERS_PROCESSED, &processed);
    unqueue(processed);
    const std::size_t frames = static_cast<std::size_t>(rate_ * kBufferSeconds);
    std::vector<short> pcm(frames * 2);
    while (!free_.empty() && !ended_) {
      std::size_t bytes = 0;
      const int r = mpg123_read(decoder_, reinterpret_cast<unsigned char*>(pcm.data()),
                                pcm.size() * sizeof(short), &bytes);
      const std::size_t got = bytes / (2 * sizeof(short));
      if (got == 0) {
        if (r != MPG123_NEW_FORMAT) ended_ = true;
        continue;
      }
      for (std::size_t i = 0; i < got; ++i) {
        pcm[2 * i] = static_cast<short>(pcm[2 * i] * sides_.left);
        pcm[2 * i + 1] = static_cast<short>(pcm[2 * i + 1] * sides_.right);
      }
      const ALuint b = free_.back();
      free_.pop_back();
      alBufferData(b, AL_FORMAT_STEREO16, pcm.data(),
                   static_cast<ALsizei>(got * 2 * sizeof(short)), static_cast<ALsizei>(rate_));
      alSourceQueueBuffers(source_, 1, &b);
      queued_.push_back(static_cast<int>(got));
    }
    ALint state = AL_STOPPED;
    alGetSourcei(source_, AL_SOURCE_STATE, &state);
    if (state != AL_PLAYING && !queued_.empty() && !drained()) alSourcePlay(source_);
  }

  // At the end with everything heard: the graph waits at its stop time.
  bool drained() {
    if (!ended_) return false;
    ALint state = AL_STOPPED, processed = 0;
    alGetSourcei(source_, AL_SOURCE_STATE, &state);
    alGetSourcei(source_, AL_BUFFERS_PROCESSED, &processed);
    return state != AL_PLAYING && processed == static_cast<ALint>(queued_.size());
  }

  void stream() {
    std::unique_lock lock(m_);
    while (!quit_) {
      if (running_) refill();
      if (running_ && !drained())
        cv_.wait_for(lock, std::chrono::duration<double>(kBufferSeconds / 2));
      else
        cv_.wait(lock);
    }
  }

  OpenAlOutput& output_;
  posix::PosixFiles& files_;
  mpg123_handle* decoder_ = nullptr;
  long rate_ = 0;
  off_t length_ = 0;  // frames
  ALuint source_ = 0;
  ALuint buffers_[kBuffers] = {};

  std::mutex m_;
  std::condition_variable cv_;
  std::thread streamer_;
  std::vector<ALuint> free_;
  std::deque<int> queued_;  // frames in each queued buffer
  off_t startFrame_ = 0;    // where the queue began
  off_t doneFrames_ = 0;    // frames of buffers unqueued since then
  bool running_ = false, ended_ = false, quit_ = false;
  SideGains sides_;
};

}  // namespace

std::unique_ptr<MusicGraph> OpenAlMusic::createGraph() {
  return std::make_unique<OpenAlGraph>(output_, files_);
}

}  // namespace vt::platform::desktop
