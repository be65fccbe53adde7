#include "platform/desktop/openal_sound.h"

#include <AL/al.h>
#include <AL/alext.h>

#include <cstdint>
#include <optional>
#include <set>
#include <vector>

#include "platform/desktop/latency_log.h"
#include "platform/desktop/openal_objects.h"
#include "platform/posix/sound_advice.h"
#include "platform/wav_reader.h"

namespace vt::platform::desktop {

class OpenAlBuffer;

struct EffectFocus {
  bool focused = true;
  std::set<OpenAlBuffer*> buffers;
};

// One side of the file on each source, so that volume and pan are two gains
// that apply at once, even while the sound plays.
class OpenAlBuffer : public SoundBuffer {
 public:
  OpenAlBuffer(OpenAlOutput& output, std::shared_ptr<EffectFocus> focus)
      : output_(output), focus_(std::move(focus)) {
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
  Status load(const WavData& wav) {
    if (!buffers_.made() || !sources_.made()) return Status::failure("cannot create a sound buffer");
    const auto bytes = static_cast<ALsizei>(wav.stereo.size() * sizeof(std::int16_t));
    rate_ = wav.rate;
    silentLead_ = silentLead(wav.stereo.data(), wav.stereo.size(), 2);
    for (int side = 0; side < 2; ++side) {
      std::vector<std::int16_t> one(wav.stereo);
      for (std::size_t i = 1 - side; i < one.size(); i += 2) one[i] = 0;
      alBufferData(buffers_[side], AL_FORMAT_STEREO16, one.data(), bytes,
                   static_cast<ALsizei>(wav.rate));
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
    output_.play(sources_.data(), 2);
    if (const std::optional<std::int64_t> mixed = output_.mixedNs())
      output_.recordWhenMixed("sound", *mixed + static_cast<std::int64_t>(silentLead_) * 1'000'000'000 / rate_);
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
  OpenAlOutput& output_;
  std::shared_ptr<EffectFocus> focus_;
  AlBuffers<2> buffers_;
  AlSources<2> sources_;
  int volume_ = 0;
  int pan_ = 0;
  std::int64_t rate_ = 1;
  std::size_t silentLead_ = 0;  // frames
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

std::string OpenAlSound::openFailureAdvice() const { return posix::kSoundAdvice; }

// Every program shares the device alike; there is no level to set.
Status OpenAlSound::setCooperativeLevel(int) {
  return output_.isOpen() ? Status::success() : Status::failure("no sound device");
}

Result<std::unique_ptr<SoundBuffer>> OpenAlSound::createBuffer(const std::string& path, int) {
  if (!output_.isOpen()) return Status::failure("Object variable not set: no sound device");
  const Result<WavData> wav = loadWav(files_, path);
  if (!wav) return wav.status();
  auto made = std::make_unique<OpenAlBuffer>(output_, focus_);
  if (Status s = made->load(*wav); !s) return s;
  return made;
}

}  // namespace vt::platform::desktop
