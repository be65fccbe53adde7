#include "platform/desktop/espeak_voice.h"

#include <AL/al.h>
#include <espeak-ng/speak_lib.h>

#include <algorithm>
#include <chrono>
#include <clocale>
#include <cmath>

#include "base/utf8.h"
#include "platform/desktop/latency_log.h"
#include "platform/desktop/worker_start.h"
#include "platform/speech_rate.h"

namespace vt::platform::desktop {

namespace {

constexpr int kChunkMs = 50;  // audio handed over per synthesiser callback
constexpr auto kPoll = std::chrono::milliseconds(kChunkMs / 2);

int onSynth(short* samples, int count, espeak_EVENT* events) {
  auto* voice = static_cast<EspeakVoice*>(events->user_data);
  return voice->deliver(samples, count) ? 0 : 1;
}

}  // namespace

EspeakVoice::~EspeakVoice() {
  {
    std::lock_guard lock(m_);
    quit_ = true;
    if (stream_) alSourceStop(source());
  }
  cv_.notify_all();
  if (worker_.joinable()) worker_.join();
}

int EspeakVoice::wordsPerMinute(int rate) {
  // eSpeak NG goes past espeakRATE_MAXIMUM (450) by speeding its output up
  // with sonic, up to 1000 words a minute: rates 9 and 10 stay faster than 8.
  constexpr int kSonicMaximum = 1000;
  const double wpm = espeakRATE_NORMAL * speechRateFactor(rate);
  return std::clamp(static_cast<int>(std::lround(wpm)), espeakRATE_MINIMUM, kSonicMaximum);
}

// eSpeak NG sets LC_CTYPE as it starts, to the first of these the system
// has. Set the same way first, before any thread runs, its own setting
// changes nothing while Xlib reads the locale as the window opens.
void EspeakVoice::takeItsLocale() {
  for (const char* name : {"C.UTF-8", "UTF-8", "en_US.UTF-8", ""})
    if (std::setlocale(LC_CTYPE, name)) return;
}

// The synthesiser is used only from the worker, which starts it here.
void EspeakVoice::startAhead() {
  if (started_ || initialised_.valid()) return;
  initialised_ = startWorker<int>(worker_, [this](std::promise<int>& initialised) {
    const int r = espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, kChunkMs, nullptr, espeakINITIALIZE_DONT_EXIT);
    if (r > 0) {
      espeak_SetSynthCallback(onSynth);
      // English by its file, which spares reading every voice installed;
      // by its name where the data are laid out otherwise.
      if (espeak_SetVoiceByName("gmw/en") != EE_OK) espeak_SetVoiceByName("en");
    }
    initialised.set_value(r);
    if (r > 0) work();
  });
}

Status EspeakVoice::create() {
  if (started_) return Status::success();
  startAhead();
  sampleRate_ = initialised_.get();
  if (sampleRate_ <= 0) {
    worker_.join();
    return Status::failure("the speech synthesiser cannot start");
  }
  started_ = true;
  return Status::success();
}

Status EspeakVoice::setRate(int rate) {
  if (!started_) return Status::failure("Object required");
  rate_ = rate;
  return Status::success();
}

Status EspeakVoice::speak(const std::string& text, bool purge) {
  if (!started_) return Status::failure("Object required");
  if (Status s = output_.open(); !s) return s;
  if (LatencyLog* log = LatencyLog::get()) log->record("speak");
  {
    std::lock_guard lock(m_);
    if (purge) {
      ++generation_;
      texts_.clear();
      // Cut off at once; the worker lets go of the rest when it wakes.
      if (stream_) alSourceStop(source());
    }
    if (!text.empty()) texts_.push_back(toUtf8(text));
  }
  cv_.notify_all();
  return Status::success();
}

bool EspeakVoice::speaking() {
  std::lock_guard lock(m_);
  return voicing_ || !texts_.empty();
}

void EspeakVoice::reclaim() {
  ALint processed = 0;
  alGetSourcei(source(), AL_BUFFERS_PROCESSED, &processed);
  for (; processed > 0; --processed, --queued_) {
    ALuint b = 0;
    alSourceUnqueueBuffers(source(), 1, &b);
    free_.push_back(b);
  }
}

std::int64_t EspeakVoice::framesNs(std::int64_t frames) const {
  return frames * 1'000'000'000 / sampleRate_;
}

void EspeakVoice::silence() {
  alSourceStop(source());
  reclaim();
}

bool EspeakVoice::deliver(const short* samples, int count) {
  std::unique_lock lock(m_);
  for (;;) {
    if (cancelled()) return false;
    if (count <= 0) return true;
    reclaim();
    if (!free_.empty()) break;
    cv_.wait_for(lock, kPoll);
  }
  const ALuint b = free_.back();
  free_.pop_back();
  alBufferData(b, AL_FORMAT_MONO16, samples, count * static_cast<ALsizei>(sizeof(short)), sampleRate_);
  alSourceQueueBuffers(source(), 1, &b);
  ++queued_;
  ALint state = AL_STOPPED;
  alGetSourcei(source(), AL_SOURCE_STATE, &state);
  if (state != AL_PLAYING) {
    output_.play(stream_->source.data(), 1);
    // Where this text's first frame is, for the latency benchmark.
    if (const std::optional<std::int64_t> mixed = output_.mixedNs())
      textStartNs_ = *mixed - framesNs(textFrames_);
  }
  if (!firstWordMarked_ && textStartNs_) {
    const std::size_t lead = silentLead(samples, static_cast<std::size_t>(count), 1);
    if (lead < static_cast<std::size_t>(count)) {
      output_.recordWhenMixed("voice", *textStartNs_ + framesNs(textFrames_ + static_cast<std::int64_t>(lead)));
      firstWordMarked_ = true;
    }
  }
  textFrames_ += count;
  return true;
}

void EspeakVoice::work() {
  std::unique_lock lock(m_);
  for (;;) {
    cv_.wait(lock, [this] { return quit_ || !texts_.empty(); });
    if (quit_) break;
    if (!stream_) {
      stream_.emplace();
      free_.assign(stream_->buffers.begin(), stream_->buffers.end());
    }
    const std::string text = texts_.front();
    texts_.pop_front();
    speaking_ = generation_;
    voicing_ = true;
    textFrames_ = 0;
    textStartNs_.reset();
    firstWordMarked_ = false;
    lock.unlock();
    espeak_SetParameter(espeakRATE, wordsPerMinute(rate_), 0);
    espeak_Synth(text.c_str(), text.size() + 1, 0, POS_CHARACTER, 0, espeakCHARS_UTF8, nullptr, this);
    lock.lock();
    // Let the end play out unless a purge came.
    while (!cancelled() && queued_ > 0) {
      reclaim();
      if (queued_ > 0) cv_.wait_for(lock, kPoll);
    }
    if (cancelled()) silence();
    voicing_ = false;
  }
  if (stream_) {
    silence();
    stream_.reset();
  }
  lock.unlock();
  espeak_Terminate();
}

}  // namespace vt::platform::desktop
