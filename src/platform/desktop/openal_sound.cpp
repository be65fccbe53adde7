#include "platform/desktop/openal_sound.h"

#include <AL/al.h>
#include <AL/alext.h>
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

#include "platform/desktop/openal_objects.h"
#include "platform/posix/regular_file.h"
#include "platform/unique_handle.h"

namespace vt::platform::desktop {

class OpenAlBuffer;

struct EffectFocus {
  bool focused = true;
  std::set<OpenAlBuffer*> buffers;
};

namespace {

// A WAV file as interleaved stereo frames of 16-bit samples.
struct Wav {
  std::vector<short> stereo;
  int rate = 0;
};

Result<Wav> readWav(const std::string& path) {
  const Result<posix::FileDescriptor> fd = posix::openRegularFile(path);
  if (!fd) return fd.status();
  SF_INFO info{};
  const UniquePtr<SNDFILE, sf_close> f(sf_open_fd(fd->get(), SFM_READ, &info, SF_FALSE));
  if (!f) return Status::failure("cannot load " + path + ": " + sf_strerror(nullptr));
  if ((info.format & SF_FORMAT_TYPEMASK) != SF_FORMAT_WAV &&
      (info.format & SF_FORMAT_TYPEMASK) != SF_FORMAT_WAVEX)
    return Status::failure("not a WAV file: " + path);
  Wav wav;
  std::vector<short>& stereo = wav.stereo;
  const int channels = std::max(1, info.channels);
  std::vector<float> block(4096 * channels);
  sf_count_t got;
  auto toShort = [](float v) {
    return static_cast<short>(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f));
  };
  while ((got = sf_readf_float(f.get(), block.data(), 4096)) > 0) {
    for (sf_count_t i = 0; i < got; ++i) {
      const float left = block[i * channels];
      const float right = channels > 1 ? block[i * channels + 1] : left;
      stereo.push_back(toShort(left));
      stereo.push_back(toShort(right));
    }
  }
  if (sf_error(f.get())) return Status::failure("cannot decode " + path);
  if (stereo.empty()) return Status::failure("no sound in " + path);
  wav.rate = info.samplerate;
  return wav;
}

}  // namespace

// One side of the file on each source, so that volume and pan are two gains
// that apply at once, even while the sound plays.
class OpenAlBuffer : public SoundBuffer {
 public:
  explicit OpenAlBuffer(std::shared_ptr<EffectFocus> focus) : focus_(std::move(focus)) {
    focus_->buffers.insert(this);
  }
  ~OpenAlBuffer() override {
    focus_->buffers.erase(this);
    alSourceStopv(2, sources_.data());
  }
  OpenAlBuffer(const OpenAlBuffer&) = delete;
  OpenAlBuffer& operator=(const OpenAlBuffer&) = delete;

  // OpenAL's error flag is shared with the music and voice threads, so
  // each step is checked by its result instead.
  Status load(const std::vector<short>& stereo, int rate) {
    if (!buffers_.made() || !sources_.made()) return Status::failure("cannot create a sound buffer");
    const auto bytes = static_cast<ALsizei>(stereo.size() * sizeof(short));
    for (int side = 0; side < 2; ++side) {
      std::vector<short> one(stereo);
      for (std::size_t i = 1 - side; i < one.size(); i += 2) one[i] = 0;
      alBufferData(buffers_[side], AL_FORMAT_STEREO16, one.data(), bytes, rate);
      ALint size = 0;
      alGetBufferi(buffers_[side], AL_SIZE, &size);
      if (size != bytes) return Status::failure("cannot fill a sound buffer");
      alSourcei(sources_[side], AL_BUFFER, static_cast<ALint>(buffers_[side]));
      alSourcei(sources_[side], AL_DIRECT_CHANNELS_SOFT, AL_TRUE);
    }
    return applyGains();
  }

  Status play(int flags) override {
    for (ALuint s : sources_) alSourcei(s, AL_LOOPING, (flags & 1) ? AL_TRUE : AL_FALSE);
    alSourcePlayv(2, sources_.data());
    ALint state = AL_STOPPED;
    alGetSourcei(sources_[0], AL_SOURCE_STATE, &state);
    if (state != AL_PLAYING) return Status::failure("the sound device did not play the sound");
    return Status::success();
  }
  Status setVolume(int volume) override {
    volume_ = volume;
    return applyGains();
  }
  Status setPan(int pan) override {
    pan_ = pan;
    return applyGains();
  }
  Status stop() override {
    alSourceStopv(2, sources_.data());
    return Status::success();
  }

  Status applyGains() {
    const float volume = focus_->focused ? gainOf(volume_) : 0.0f;
    const SideGains sides = panGains(pan_);
    alSourcef(sources_[0], AL_GAIN, volume * sides.left);
    alSourcef(sources_[1], AL_GAIN, volume * sides.right);
    return Status::success();
  }

 private:
  std::shared_ptr<EffectFocus> focus_;
  AlBuffers<2> buffers_;
  AlSources<2> sources_;
  int volume_ = 0;
  int pan_ = 0;
};

OpenAlSound::OpenAlSound(OpenAlOutput& output, posix::PosixFiles& files)
    : output_(output), files_(files), focus_(std::make_shared<EffectFocus>()) {}
OpenAlSound::~OpenAlSound() = default;

void OpenAlSound::setFocused(bool focused) {
  if (focus_->focused == focused) return;
  focus_->focused = focused;
  for (OpenAlBuffer* b : focus_->buffers) b->applyGains().ignore("gains are set, not checked");
}

Status OpenAlSound::open() { return output_.open(); }

// Every program shares the device alike; there is no level to set.
Status OpenAlSound::setCooperativeLevel(int) {
  return output_.isOpen() ? Status::success() : Status::failure("no sound device");
}

Result<std::unique_ptr<SoundBuffer>> OpenAlSound::createBuffer(const std::string& path, int) {
  if (!output_.isOpen()) return Status::failure("Object variable not set: no sound device");
  const Result<Wav> wav = readWav(files_.resolve(path));
  if (!wav) return wav.status();
  auto made = std::make_unique<OpenAlBuffer>(focus_);
  if (Status s = made->load(wav->stereo, wav->rate); !s) return s;
  return made;
}

}  // namespace vt::platform::desktop
