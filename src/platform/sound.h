#pragma once
#include <memory>
#include <string>

#include "base/status.h"

namespace vt::platform {

class SoundBuffer {
 public:
  virtual ~SoundBuffer() = default;
  // flags: 0 once, 1 looping.
  virtual Status play(int flags) = 0;
  // Hundredths of a decibel, -10000..0.
  virtual Status setVolume(int volume) = 0;
  // -10000 full left .. 10000 full right.
  virtual Status setPan(int pan) = 0;
  virtual Status stop() = 0;
};

class SoundDevice {
 public:
  virtual ~SoundDevice() = default;
  // Opens the first device the system lists.
  virtual Status open() = 0;
  // What a player can check on this system when open() fails, in whole
  // sentences; empty when there is nothing to add.
  virtual std::string openFailureAdvice() const = 0;
  virtual Status setCooperativeLevel(int level) = 0;
  // Reads the WAV file into a new static buffer. Destroying the buffer
  // silences it at once.
  virtual Result<std::unique_ptr<SoundBuffer>> createBuffer(const std::string& path,
                                                            int flags) = 0;
};

// One playback chain for one music file.
class MusicGraph {
 public:
  virtual ~MusicGraph() = default;
  virtual Status renderFile(const std::string& path) = 0;
  virtual Status run() = 0;
  virtual Status stop() = 0;
  virtual Status setVolume(int volume) = 0;  // hundredths of a decibel
  virtual Status setBalance(int balance) = 0;
  virtual Status setRate(double rate) = 0;
  // Seconds from the start of the file.
  virtual Result<double> position() = 0;
  virtual Status setPosition(double seconds) = 0;
  virtual Result<double> stopTime() = 0;
};

class Music {
 public:
  virtual ~Music() = default;
  virtual std::unique_ptr<MusicGraph> createGraph() = 0;
};

}  // namespace vt::platform
