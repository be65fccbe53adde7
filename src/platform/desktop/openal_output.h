#pragma once
#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <future>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>

#include "base/status.h"
#include "platform/sound_levels.h"
#include "platform/unique_handle.h"

namespace vt::platform::desktop {

class LatencyLog;

// The program's one audio output: the first device OpenAL lists, shared by
// the effects, the music and the own voice. Opened once, by the window's
// thread or by openAhead's; OpenAL itself may then be used from any thread.
//
// While none of the sources started through play() plays, the device rests
// (its mixer no longer wakes), and play() wakes it before the sources start.
class OpenAlOutput {
 public:
  OpenAlOutput() = default;
  ~OpenAlOutput();
  OpenAlOutput(const OpenAlOutput&) = delete;
  OpenAlOutput& operator=(const OpenAlOutput&) = delete;

  // Starts opening the device on a thread of its own; open() and isOpen()
  // wait for it.
  void openAhead();
  // Opens the device the first time; later calls give the same outcome.
  Status open();
  bool isOpen();

  // alSourcePlayv, with the device awake.
  void play(const ALuint* sources, ALsizei count);

  // Latency benchmark only (null log: nothing): nanoseconds of audio the
  // device has mixed so far, where a source started now begins...
  std::optional<std::int64_t> mixedNs();
  // ... and EVENT logged once the device has mixed up to `ns`.
  void recordWhenMixed(const std::string& event, std::int64_t ns);

 private:
  static void release(ALCcontext* context);
  void settle();
  Status openDevice();
  void watch();
  void restIfSilent();
  void recordMixed();

  bool tried_ = false;
  Status outcome_;
  std::future<Status> ahead_;
  // Closing the device cleanly also completes a wave-file capture; the
  // context goes first.
  UniquePtr<ALCdevice, alcCloseDevice> device_;
  UniquePtr<ALCcontext, release> context_;
  LPALCDEVICEPAUSESOFT pause_ = nullptr;
  LPALCDEVICERESUMESOFT resume_ = nullptr;
  LPALCGETINTEGER64VSOFT clock_ = nullptr;
  LatencyLog* log_ = nullptr;

  // The watcher rests the device and writes the latency marks.
  std::mutex m_;
  std::condition_variable cv_;
  std::thread watcher_;
  std::set<ALuint> started_;  // may still play
  bool resting_ = false, quit_ = false;
  std::optional<std::chrono::steady_clock::time_point> silentSince_;
  struct Mark {
    std::string event;
    std::int64_t ns;
    double deadline;
  };
  std::deque<Mark> marks_;
};

}  // namespace vt::platform::desktop
