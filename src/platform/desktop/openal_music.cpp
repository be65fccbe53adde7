/*
 * Streams an MP3 file through one OpenAL source, fed from a small set of buffers that are refilled
 * in turn. renderFile opens and measures the file and starts a streamer thread, which sleeps until
 * run. From then on the thread decodes blocks, queues them and restarts the source if it runs dry,
 * while the control methods change shared state under m_ and wake it through cv_ where it has to
 * act. Until renderFile has made the stream, the other controls fail with "nothing rendered".
 */
#include "platform/desktop/openal_music.h"

#include <AL/al.h>
#include <AL/alext.h>
#include <mpg123.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "platform/desktop/openal_objects.h"
#include "platform/posix/regular_file.h"
#include "platform/unique_handle.h"

namespace vt::platform::desktop {

namespace {

// Four buffers of 0.1 s keep about 0.4 s decoded ahead: more delays a balance change, less leaves
// the streamer a smaller margin before the sound breaks up.
constexpr int kBuffers = 4;            // queued ahead
constexpr double kBufferSeconds = 0.1;  // each

class OpenAlGraph : public MusicGraph {
 public:
  OpenAlGraph(OpenAlOutput& output, posix::PosixFiles& files) : output_(output), files_(files) {}

  // quit_ is set under the lock so the streamer cannot miss it between its check and its wait. The
  // join must finish before the members it uses are destroyed.
  ~OpenAlGraph() override {
    {
      std::lock_guard lock(m_);
      quit_ = true;
      if (stream_) alSourceStop(source());
    }
    cv_.notify_all();
    if (streamer_.joinable()) streamer_.join();
  }

  Status renderFile(const std::string& path) override {
    if (decoder_) return Status::failure("a file is rendered already");
    if (!output_.isOpen()) return Status::failure("no sound device");
    static std::once_flag init;
    std::call_once(init, [] { mpg123_init(); });
    int err = MPG123_OK;
    decoder_.reset(mpg123_new(nullptr, &err));
    mpg123_handle* d = decoder_.get();
    if (!d) return Status::failure("cannot start the MP3 decoder");
    mpg123_param(d, MPG123_FLAGS, MPG123_GAPLESS | MPG123_QUIET | MPG123_FORCE_STEREO, 0);
    // The decoder reads from this descriptor, which a FIFO never becomes.
    Result<posix::FileDescriptor> file = posix::openRegularFile(files_.resolve(path));
    if (!file) return file.status();
    file_ = std::move(*file);
    // The first getformat is needed for the file's own sample rate, which the fixed output format
    // below keeps.
    int channels = 0, encoding = 0;
    if (mpg123_open_fd(d, file_.get()) != MPG123_OK ||
        mpg123_getformat(d, &rate_, &channels, &encoding) != MPG123_OK || rate_ <= 0)
      return Status::failure("cannot render " + path);
    // Clears the accepted formats so that the next line leaves just one, 16-bit stereo. refill
    // counts on it: a frame is two shorts, even from a mono file.
    mpg123_format_none(d);
    mpg123_format(d, rate_, MPG123_STEREO, MPG123_ENC_SIGNED_16);
    // Scans the whole file for an exact length in frames, which bounds seeking and the reported
    // position.
    if (mpg123_scan(d) != MPG123_OK || (length_ = mpg123_length(d)) <= 0)
      return Status::failure("cannot render " + path);

    stream_.emplace();
    if (!stream_->source.made() || !stream_->buffers.made()) {
      stream_.reset();  // gives back whatever part of it was made
      return Status::failure("cannot create a music stream");
    }
    // Sends left and right straight to their outputs, without placing them as virtual speakers.
    alSourcei(source(), AL_DIRECT_CHANNELS_SOFT, AL_TRUE);
    free_.assign(stream_->buffers.begin(), stream_->buffers.end());
    // Started last, since the streamer uses the decoder, rate and buffers set above.
    streamer_ = std::thread([this] { stream(); });
    return Status::success();
  }

  Status run() override {
    if (!stream_) return Status::failure("nothing rendered");
    {
      std::lock_guard lock(m_);
      running_ = true;
      // Play on a playing source would start its queue over.
      ALint state = AL_STOPPED;
      alGetSourcei(source(), AL_SOURCE_STATE, &state);
      // Only a paused source is resumed here. A fresh or stopped one is started by refill once it
      // has buffers queued.
      if (state == AL_PAUSED) start();
    }
    cv_.notify_all();
    return Status::success();
  }

  Status stop() override {
    if (!stream_) return Status::failure("nothing rendered");
    std::lock_guard lock(m_);
    // Cleared under the lock, or a refill could start the source again. The pause keeps the queue,
    // so run goes on from the same frame.
    running_ = false;
    alSourcePause(source());
    return Status::success();
  }

  Status setVolume(int volume) override {
    if (!stream_) return Status::failure("nothing rendered");
    // Acts on the source, so audio already queued changes too, unlike with the balance.
    alSourcef(source(), AL_GAIN, gainOf(volume));
    return Status::success();
  }

  // Applies from the next decoded block on, a few tenths of a second later.
  Status setBalance(int balance) override {
    if (!stream_) return Status::failure("nothing rendered");
    std::lock_guard lock(m_);
    sides_ = panGains(balance);
    return Status::success();
  }

  Status setRate(double rate) override {
    if (!stream_) return Status::failure("nothing rendered");
    if (rate <= 0) return Status::failure("the rate must be above 0");
    // Changes speed and pitch together. Positions are counted in frames of the file and need no
    // correction.
    alSourcef(source(), AL_PITCH, static_cast<float>(rate));
    return Status::success();
  }

  Result<double> position() override {
    if (!stream_) return Status::failure("nothing rendered");
    std::lock_guard lock(m_);
    return static_cast<double>(playedFrames()) / static_cast<double>(rate_);
  }

  Status setPosition(double seconds) override {
    if (!stream_) return Status::failure("nothing rendered");
    {
      std::lock_guard lock(m_);
      // Out-of-range times are clamped: at 44100 Hz, 2.5 s is frame 110250, and a negative time is
      // frame 0.
      const off_t frame = std::clamp<off_t>(static_cast<off_t>(seconds * rate_), 0, length_);
      // Stopping marks every queued buffer as processed, without which OpenAL would not let them
      // be unqueued.
      alSourceStop(source());
      unqueue(static_cast<int>(queued_.size()));
      if (mpg123_seek(decoder_.get(), frame, SEEK_SET) < 0) return Status::failure("cannot seek");
      startFrame_ = frame;
      // Reset after unqueue, which has just added the discarded buffers to the count.
      doneFrames_ = 0;
      ended_ = false;
    }
    cv_.notify_all();
    return Status::success();
  }

  Result<double> stopTime() override {
    if (!stream_) return Status::failure("nothing rendered");
    return static_cast<double>(length_) / static_cast<double>(rate_);
  }

 private:
  // Frames heard since the start of the file.
  off_t playedFrames() {
    ALint state = AL_STOPPED, offset = 0;
    alGetSourcei(source(), AL_SOURCE_STATE, &state);
    off_t inQueue = 0;
    if (state == AL_STOPPED || state == AL_INITIAL) {
      // A stopped source has played all it holds (or nothing yet).
      if (state == AL_STOPPED) for (int f : queued_) inQueue += f;
    } else {
      // The offset counts from the start of the queue, including processed buffers still in it, so
      // nothing is counted twice. After a seek to frame 441000, with 8820 frames unqueued and an
      // offset of 1000, the position is frame 450820, about 10.22 s at 44100 Hz.
      alGetSourcei(source(), AL_SAMPLE_OFFSET, &offset);
      inQueue = offset;
    }
    return std::min(length_, startFrame_ + doneFrames_ + inQueue);
  }

  // The count must not exceed the processed buffers. queued_ follows the order of OpenAL's own
  // queue, so its front is the length of the buffer taken off; moving it to doneFrames_ makes up
  // for the drop in the sample offset.
  void unqueue(int count) {
    for (int i = 0; i < count && !queued_.empty(); ++i) {
      ALuint b = 0;
      alSourceUnqueueBuffers(source(), 1, &b);
      doneFrames_ += queued_.front();
      queued_.pop_front();
      free_.push_back(b);
    }
  }

  // Tops the queue up from the decoder and keeps the source playing.
  void refill() {
    ALint processed = 0;
    alGetSourcei(source(), AL_BUFFERS_PROCESSED, &processed);
    unqueue(processed);
    const std::size_t frames = static_cast<std::size_t>(rate_ * kBufferSeconds);
    std::vector<short> pcm(frames * 2);
    while (!free_.empty() && !ended_) {
      std::size_t bytes = 0;
      const int r = mpg123_read(decoder_.get(), reinterpret_cast<unsigned char*>(pcm.data()),
                                pcm.size() * sizeof(short), &bytes);
      const std::size_t got = bytes / (2 * sizeof(short));
      if (got == 0) {
        // A new-format notice may come without audio and only calls for another read. Any other
        // empty read, an error included, ends the track.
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
      alSourceQueueBuffers(source(), 1, &b);
      queued_.push_back(static_cast<int>(got));
    }
    ALint state = AL_STOPPED;
    alGetSourcei(source(), AL_SOURCE_STATE, &state);
    // Covers both the first start and a source that ran dry because decoding came too late.
    if (state != AL_PLAYING && !queued_.empty() && !drained()) start();
  }

  // At the end with everything heard: the graph waits at its stop time.
  bool drained() {
    if (!ended_) return false;
    ALint state = AL_STOPPED, processed = 0;
    alGetSourcei(source(), AL_SOURCE_STATE, &state);
    alGetSourcei(source(), AL_BUFFERS_PROCESSED, &processed);
    return state != AL_PLAYING && processed == static_cast<ALint>(queued_.size());
  }

  // Holds the lock except while waiting, so control methods get in only between refills.
  void stream() {
    std::unique_lock lock(m_);
    while (!quit_) {
      if (running_) refill();
      // A buffer's time: the three still queued carry the stream meanwhile.
      if (running_ && !drained())
        cv_.wait_for(lock, std::chrono::duration<double>(kBufferSeconds));
      else
        cv_.wait(lock);
    }
  }

  OpenAlOutput& output_;
  posix::PosixFiles& files_;
  ALuint source() const { return stream_->source[0]; }
  // Goes through the output, which wakes a resting device first. Its lock is taken while m_ is
  // held, so the output must never call back into a graph.
  void start() { output_.play(stream_->source.data(), 1); }

  // The file, the decoder and the stream live until the streamer is joined;
  // the file outlives the decoder that reads it.
  posix::FileDescriptor file_;
  UniquePtr<mpg123_handle, mpg123_delete> decoder_;
  long rate_ = 0;
  off_t length_ = 0;  // frames
  struct Stream {
    AlBuffers<kBuffers> buffers;
    AlSources<1> source;
  };
  std::optional<Stream> stream_;

  std::mutex m_;
  std::condition_variable cv_;
  std::thread streamer_;
  std::vector<ALuint> free_;
  std::deque<int> queued_;  // frames in each queued buffer
  off_t startFrame_ = 0;    // where the queue began
  off_t doneFrames_ = 0;    // frames of buffers unqueued since then
  // ended_ means the decoder has no more to give, while queued buffers may still be playing; only
  // a seek clears it.
  bool running_ = false, ended_ = false, quit_ = false;
  SideGains sides_;
};

}  // namespace

// The graph refers to the output and the files directly, so both must outlive it.
std::unique_ptr<MusicGraph> OpenAlMusic::createGraph() {
  return std::make_unique<OpenAlGraph>(output_, files_);
}

}  // namespace vt::platform::desktop
