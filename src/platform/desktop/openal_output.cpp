#include "platform/desktop/openal_output.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <chrono>

#include "platform/desktop/latency_log.h"

namespace vt::platform::desktop {

namespace {

// How often the watcher looks for a device with nothing left to play, and
// how long that lasts before it rests: longer than the gap a looping track
// leaves between its end and its start over.
constexpr auto kRestCheck = std::chrono::milliseconds(250);
constexpr auto kRestAfter = std::chrono::milliseconds(500);
// How often the latency benchmark reads the device clock, and for how long.
constexpr auto kMarkPoll = std::chrono::microseconds(200);
constexpr double kMarkLongest = 2.0;

template <typename F>
F extension(ALCdevice* device, const char* name, const char* function) {
  if (!alcIsExtensionPresent(device, name)) return nullptr;
  return reinterpret_cast<F>(alcGetProcAddress(device, function));
}

// Older OpenAL Soft names every device "OpenAL Soft" but the full one.
bool isWaveWriter(ALCdevice* device) {
  for (ALCenum name : {ALC_DEVICE_SPECIFIER, ALC_ALL_DEVICES_SPECIFIER}) {
    const ALCchar* s = alcGetString(device, name);
    if (s && std::string(s) == "Wave File Writer") return true;
  }
  return false;
}

}  // namespace

void OpenAlOutput::release(ALCcontext* context) {
  alcMakeContextCurrent(nullptr);
  alcDestroyContext(context);
}

OpenAlOutput::~OpenAlOutput() {
  if (ahead_.valid()) ahead_.wait();
  {
    std::lock_guard lock(m_);
    quit_ = true;
  }
  cv_.notify_all();
  if (watcher_.joinable()) watcher_.join();
}

void OpenAlOutput::openAhead() {
  if (tried_) return;
  tried_ = true;
  ahead_ = std::async(std::launch::async, [this] { return openDevice(); });
}

// Takes the outcome of an opening ahead.
void OpenAlOutput::settle() {
  if (ahead_.valid()) outcome_ = ahead_.get();
}

bool OpenAlOutput::isOpen() {
  settle();
  return context_ != nullptr;
}

Status OpenAlOutput::open() {
  settle();
  if (tried_) return outcome_;
  tried_ = true;
  return outcome_ = openDevice();
}

Status OpenAlOutput::openDevice() {
  const ALCchar* list = alcGetString(nullptr, ALC_DEVICE_SPECIFIER);
  const std::string first = list ? list : "";
  if (first.empty()) return Status::failure("no sound device is listed");
  device_.reset(alcOpenDevice(first.c_str()));
  if (!device_) return Status::failure("cannot open the sound device " + first);
  context_.reset(alcCreateContext(device_.get(), nullptr));
  if (!context_ || !alcMakeContextCurrent(context_.get())) {
    context_.reset();
    device_.reset();
    return Status::failure("cannot start the sound device " + first);
  }
  log_ = LatencyLog::get();
  if (log_) {
    clock_ = extension<LPALCGETINTEGER64VSOFT>(device_.get(), "ALC_SOFT_device_clock", "alcGetInteger64vSOFT");
    ALCint refresh = 0;
    alcGetIntegerv(device_.get(), ALC_REFRESH, 1, &refresh);
    if (refresh > 0) log_->record("period_ms", 1000.0 / refresh);
  }
  // A wave-file capture keeps real time only while it runs: it never rests.
  if (!isWaveWriter(device_.get())) {
    pause_ = extension<LPALCDEVICEPAUSESOFT>(device_.get(), "ALC_SOFT_pause_device", "alcDevicePauseSOFT");
    resume_ = extension<LPALCDEVICERESUMESOFT>(device_.get(), "ALC_SOFT_pause_device", "alcDeviceResumeSOFT");
  }
  if ((pause_ && resume_) || (log_ && clock_)) watcher_ = std::thread([this] { watch(); });
  return Status::success();
}

void OpenAlOutput::play(const ALuint* sources, ALsizei count) {
  {
    std::lock_guard lock(m_);
    if (resting_) {
      resume_(device_.get());
      resting_ = false;
    }
    alSourcePlayv(count, sources);
    if (pause_ && resume_) {
      started_.insert(sources, sources + count);
      silentSince_.reset();
    }
  }
  cv_.notify_all();
}

std::optional<std::int64_t> OpenAlOutput::mixedNs() {
  if (!log_ || !clock_) return std::nullopt;
  ALCint64SOFT ns = 0;
  clock_(device_.get(), ALC_DEVICE_CLOCK_SOFT, 1, &ns);
  return ns;
}

void OpenAlOutput::recordWhenMixed(const std::string& event, std::int64_t ns) {
  if (!log_ || !clock_) return;
  {
    std::lock_guard lock(m_);
    marks_.push_back({event, ns, LatencyLog::now() + kMarkLongest});
  }
  cv_.notify_all();
}

// With the lock held: rests the device once nothing it started has played
// for a while. Sources deleted since they started no longer play.
void OpenAlOutput::restIfSilent() {
  if (!pause_ || !resume_ || resting_) return;
  std::erase_if(started_, [](ALuint s) {
    ALint state = AL_STOPPED;
    alGetSourcei(s, AL_SOURCE_STATE, &state);
    return state != AL_PLAYING;
  });
  if (!started_.empty()) {
    silentSince_.reset();
    return;
  }
  const auto now = std::chrono::steady_clock::now();
  if (!silentSince_) silentSince_ = now;
  if (now - *silentSince_ < kRestAfter) return;
  silentSince_.reset();
  pause_(device_.get());
  resting_ = true;
}

// With the lock held: the marks the device has mixed up to, or given up on.
void OpenAlOutput::recordMixed() {
  const std::optional<std::int64_t> ns = mixedNs();
  const double now = LatencyLog::now();
  std::erase_if(marks_, [&](const Mark& m) {
    if (ns && *ns >= m.ns) log_->record(m.event, now);
    return (ns && *ns >= m.ns) || now > m.deadline;
  });
}

void OpenAlOutput::watch() {
  std::unique_lock lock(m_);
  auto checked = std::chrono::steady_clock::now();
  while (!quit_) {
    if (!marks_.empty()) {
      cv_.wait_for(lock, kMarkPoll);
      recordMixed();
    } else if (resting_ || !pause_ || !resume_) {
      cv_.wait(lock);
    } else {
      cv_.wait_until(lock, checked + kRestCheck);
    }
    if (std::chrono::steady_clock::now() - checked >= kRestCheck) {
      checked = std::chrono::steady_clock::now();
      restIfSilent();
    }
  }
}

}  // namespace vt::platform::desktop
