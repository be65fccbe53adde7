#include "platform/desktop/openal_sound.h"

#include <AL/al.h>
#include <AL/alext.h>
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace vt::platform::desktop {

namespace {

// Interleaved stereo frames as 16-bit samples, or a failure.
Status readWav(const std::string& path, std::vector<short>& stereo, int& rate) {
  SF_INFO info{};
  SNDFILE* f = sf_open(path.c_str(), SFM_READ, &info);
  if (!f) return Status::failure("cannot load " + path + ": " + sf_strerror(nullptr));
  if ((info.format & SF_FORMAT_TYPEMASK) != SF_FORMAT_WAV &&
      (info.format & SF_FORMAT_TYPEMASK) != SF_FORMAT_WAVEX) {
    sf_close(f);
    return Status::failure("not a WAV file: " + path);
  }
  const int channels = std::max(1, info.channels);
  std::vector<float> block(4096 * channels);
  sf_count_t got;
  auto toShort = [](float v) {
    return static_cast<short>(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f));
  };
  while ((got = sf_readf_float(f, block.data(), 4096)) > 0) {
    for (sf_count_t i = 0; i < got; ++i) {
      const float left = block[i * channels];
      const float right = channels > 1 ? block[i * channels + 1] : left;
      stereo.push_back(toShort(left));
      stereo.push_back(toShort(right));
    }
  }
  const int err = sf_error(f);
  sf_close(f);
  if (err) return Status::failure("cannot decode " + path);
  if (stereo.empty()) return Status::failure("no sound in " + path);
  rate = info.samplerate;
  return Status::success();
}

// One side of the file on each source, so that volume and pan are two gains
// that apply at once, even while the sound plays.
class OpenAlBuffer : public SoundBuffer {
 public:
  ~OpenAlBuffer() override {
    alSourceStopv(2, sources_);
    alDeleteSources(2, sources_);
    alDeleteBuffers(2, buffers_);
  }

  // OpenAL's error flag is shared with the music and voice threads, so
  // each step is checked by its result instead.
  Status load(const std::vector<short>& stereo, int rate) {
    alGenBuffers(2, buffers_);
    alGenSources(2, sources_);
    for (int side = 0; side < 2; ++side)
      if (!alIsBuffer(buffers_[side]) || !alIsSource(sources_[side]))
        return Status::failure("cannot create a sound buffer");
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
    applyGains();
    return Status::success();
  }

  Status play(int flags) override {
    for (ALuint s : sources_) alSourcei(s, AL_LOOPING, (flags & 1) ? AL_TRUE : AL_FALSE);
    alSourcePlayv(2, sources_);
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
    alSourceStopv(2, sources_);
    return Status::success();
  }

 private:
  Status applyGains() {
    const float volume = gainOf(volume_);
    const SideGains sides = panGains(pan_);
    alSourcef(sources_[0], AL_GAIN, volume * sides.left);
    alSourcef(sources_[1], AL_GAIN, volume * sides.right);
    return Status::success();
  }

  ALuint buffers_[2] = {0, 0};
  ALuint sources_[2] = {0, 0};
  int volume_ = 0;
  int pan_ = 0;
};

}  // namespace

Status OpenAlSound::open() { return output_.open(); }

// Every program shares the device alike; there is no level to set.
Status OpenAlSound::setCooperativeLevel(int) {
  return output_.isOpen() ? Status::success() : Status::failure("no sound device");
}

Status OpenAlSound::createBuffer(const std::string& path, int,
                                 std::unique_ptr<SoundBuffer>& buffer) {
  if (!output_.isOpen()) return Status::failure("Object variable not set: no sound device");
  std::vector<short> stereo;
  int rate = 0;
  if (Status s = readWav(files_.resolve(path), stereo, rate); !s) return s;
  auto made = std::make_unique<OpenAlBuffer>();
  if (Status s = made->load(stereo, rate); !s) return s;
  buffer = std::move(made);
  return Status::success();
}

}  // namespace vt::platform::desktop
