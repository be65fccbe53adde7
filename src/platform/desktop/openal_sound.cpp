#include "platform/desktop/openal_sound.h"

#include <AL/al.h>
#include <AL/alext.h>

#include <sys/stat.h>

#include <cstdint>
#include <map>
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

// A file's samples in OpenAL, one side of it in each buffer, so that volume
// and pan are two gains that apply at once, even while the sound plays.
struct Sides {
  // OpenAL's error flag is shared with the music and voice threads, so
  // each step is checked by its result instead.
  Status load(const WavData& wav) {
    if (!buffers.made()) return Status::failure("cannot create a sound buffer");
    const auto bytes = static_cast<ALsizei>(wav.stereo.size() * sizeof(std::int16_t));
    rate = wav.rate;
    lead = silentLead(wav.stereo.data(), wav.stereo.size(), 2);
    for (int side = 0; side < 2; ++side) {
      std::vector<std::int16_t> one(wav.stereo);
      for (std::size_t i = 1 - side; i < one.size(); i += 2) one[i] = 0;
      alBufferData(buffers[side], AL_FORMAT_STEREO16, one.data(), bytes,
                   static_cast<ALsizei>(wav.rate));
      ALint size = 0;
      alGetBufferi(buffers[side], AL_SIZE, &size);
      if (size != bytes) return Status::failure("cannot fill a sound buffer");
    }
    return Status::success();
  }

  AlBuffers<2> buffers;
  std::int64_t rate = 1;
  std::size_t lead = 0;  // frames of silence before the sound begins
};

// One source for each side.
class OpenAlBuffer : public SoundBuffer {
 public:
  OpenAlBuffer(OpenAlOutput& output, std::shared_ptr<EffectFocus> focus,
               std::shared_ptr<const Sides> sides)
      : output_(output), focus_(std::move(focus)), sides_(std::move(sides)) {
    focus_->buffers.insert(this);
  }
  ~OpenAlBuffer() override {
    focus_->buffers.erase(this);
    alSourceStopv(2, sources_.data());
  }
  OpenAlBuffer(const OpenAlBuffer&) = delete;
  OpenAlBuffer& operator=(const OpenAlBuffer&) = delete;

  Status attach() {
    if (!sources_.made()) return Status::failure("cannot create a sound buffer");
    for (int side = 0; side < 2; ++side) {
      alSourcei(sources_[side], AL_BUFFER, static_cast<ALint>(sides_->buffers[side]));
      alSourcei(sources_[side], AL_DIRECT_CHANNELS_SOFT, AL_TRUE);
    }
    return applyGains();
  }

  Status play(int flags) override {
    for (ALuint s : sources_) alSourcei(s, AL_LOOPING, (flags & 1) ? AL_TRUE : AL_FALSE);
    output_.play(sources_.data(), 2);
    if (const std::optional<std::int64_t> mixed = output_.mixedNs())
      output_.recordWhenMixed("sound", *mixed + static_cast<std::int64_t>(sides_->lead) * 1'000'000'000 / sides_->rate);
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
  std::shared_ptr<const Sides> sides_;  // before the sources that hold them
  AlSources<2> sources_;
  int volume_ = 0;
  int pan_ = 0;
};

namespace {

// What tells a file's contents have changed, short of reading them.
struct FileStamp {
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = 0;
  std::int64_t changedNs = 0;
  bool operator==(const FileStamp&) const = default;
};

std::optional<FileStamp> stampOf(const std::string& path) {
  struct stat st;
  if (stat(path.c_str(), &st) != 0) return std::nullopt;
  return FileStamp{st.st_dev, st.st_ino, st.st_size,
                   std::int64_t{st.st_mtim.tv_sec} * 1'000'000'000 + st.st_mtim.tv_nsec};
}

}  // namespace

// The samples made from each file while a buffer still plays them, by the
// file's real path.
struct OpenAlSound::Samples {
  struct Made {
    FileStamp stamp;
    std::weak_ptr<const Sides> sides;
  };
  std::map<std::string, Made> byPath;

  std::shared_ptr<const Sides> find(const std::string& path, const std::optional<FileStamp>& stamp) {
    const auto it = byPath.find(path);
    if (!stamp || it == byPath.end() || it->second.stamp != *stamp) return nullptr;
    return it->second.sides.lock();
  }
  void keep(const std::string& path, const FileStamp& stamp, std::shared_ptr<const Sides> sides) {
    std::erase_if(byPath, [](const auto& entry) { return entry.second.sides.expired(); });
    byPath[path] = {stamp, std::move(sides)};
  }
};

OpenAlSound::OpenAlSound(OpenAlOutput& output, posix::PosixFiles& files)
    : output_(output), files_(files), focus_(std::make_shared<EffectFocus>()),
      samples_(std::make_unique<Samples>()) {}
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
  const std::string file = files_.resolve(path);
  // Stamped before reading: a change while it is read shows next time.
  const std::optional<FileStamp> stamp = stampOf(file);
  std::shared_ptr<const Sides> sides = samples_->find(file, stamp);
  if (!sides) {
    const Result<WavData> wav = loadWav(files_, path);
    if (!wav) return wav.status();
    auto loaded = std::make_shared<Sides>();
    if (Status s = loaded->load(*wav); !s) return s;
    if (stamp) samples_->keep(file, *stamp, loaded);
    sides = std::move(loaded);
  }
  auto made = std::make_unique<OpenAlBuffer>(output_, focus_, std::move(sides));
  if (Status s = made->attach(); !s) return s;
  return made;
}

}  // namespace vt::platform::desktop
