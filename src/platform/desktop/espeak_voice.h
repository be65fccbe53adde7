#pragma once
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <future>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/desktop/openal_objects.h"
#include "platform/desktop/openal_output.h"
#include "platform/speech.h"

namespace vt::platform::desktop {

// The own voice: eSpeak NG in the process, synthesising on a thread of its
// own into an OpenAL stream of the program's output.
class EspeakVoice : public Voice {
 public:
  explicit EspeakVoice(OpenAlOutput& output) : output_(output) {}
  ~EspeakVoice() override;
  EspeakVoice(const EspeakVoice&) = delete;
  EspeakVoice& operator=(const EspeakVoice&) = delete;

  // Starts the synthesiser on its worker; create() then waits for it. Call
  // takeItsLocale() first, before other threads start.
  void startAhead();
  static void takeItsLocale();
  Status create() override;
  Status setRate(int rate) override;
  Status speak(const std::string& text, bool purge) override;
  // Until the last text's audio has played out through OpenAL.
  bool speaking() override;

  // Words per minute for a rate on the -10..10 scale: 3^(rate/10) times the
  // default, within what the synthesiser takes (80 to 1000).
  static int wordsPerMinute(int rate);
  // Called from the synthesiser; false stops the utterance.
  bool deliver(const short* samples, int count);

 private:
  static constexpr std::size_t kBuffers = 4;

  void work();
  bool cancelled() const { return generation_ != speaking_ || quit_; }
  void reclaim();
  void silence();

  OpenAlOutput& output_;
  std::thread worker_;
  std::mutex m_;
  std::condition_variable cv_;
  std::deque<std::string> texts_;  // UTF-8, waiting to be spoken
  unsigned generation_ = 0;        // bumped by every purge
  unsigned speaking_ = 0;          // the generation being spoken
  bool voicing_ = false;           // a text is being synthesised or played out
  bool quit_ = false;
  bool started_ = false;
  std::future<int> initialised_;  // the sample rate, or 0 when it failed
  int sampleRate_ = 0;
  std::atomic<int> rate_{0};
  // Made by the worker for the first text.
  struct Stream {
    AlBuffers<kBuffers> buffers;
    AlSources<1> source;
  };
  std::optional<Stream> stream_;
  ALuint source() const { return stream_->source[0]; }
  std::vector<ALuint> free_;
  int queued_ = 0;
  // The text being spoken, for the latency benchmark: frames handed over,
  // and the device clock at its first frame.
  std::int64_t framesNs(std::int64_t frames) const;
  std::int64_t textFrames_ = 0;
  std::optional<std::int64_t> textStartNs_;
  bool firstWordMarked_ = false;
};

}  // namespace vt::platform::desktop
