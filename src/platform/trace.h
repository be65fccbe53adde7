#pragma once
#include <string>

namespace vt::platform {

// What the core reports of itself so that a run can be watched (the scripted
// player's transcript). The desktop ignores it, problems aside. Paths are full paths.
class Trace {
 public:
  virtual ~Trace() = default;
  virtual void said(const std::string& /*text*/) {}
  virtual void announced(const std::string& /*text*/) {}  // a box spoke
  virtual void held(double /*seconds*/) {}
  // Why the program cannot work as it should, for whoever started it
  // (the desktop writes it to standard error).
  virtual void problem(const std::string& /*text*/) {}
  virtual void keyDropped(int /*keyCode*/, int /*shift*/) {}
  virtual void soundPlayed(const std::string& /*path*/) {}
  virtual void musicOpened(int /*channel*/, const std::string& /*path*/,
                           double /*volume*/) {}
  virtual void musicRun(int /*channel*/) {}
  virtual void musicStopped(int /*channel*/) {}
  virtual void musicVolume(int /*channel*/, int /*hundredthsDb*/) {}
  virtual void musicLooped(int /*channel*/) {}
};

}  // namespace vt::platform
