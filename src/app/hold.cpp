#include "app/form1.h"
#include "base/text.h"

namespace vt {

namespace {

// Quiet for as long as it lives, however the pause is left.
struct QuietTimer {
  QuietTimer(platform::Timers& timers, int timer, bool quiet)
      : timers_(timers), timer_(quiet ? timer : -1) {
    if (timer_ >= 0) timers_.setQuiet(timer_, true);
  }
  ~QuietTimer() {
    if (timer_ >= 0) timers_.setQuiet(timer_, false);
  }
  QuietTimer(const QuietTimer&) = delete;
  QuietTimer& operator=(const QuietTimer&) = delete;
  platform::Timers& timers_;
  int timer_;
};

}  // namespace

void Form1::hold(double Seconds) {
  port.trace.held(Seconds);
  auto& w = port.window;
  // Timer1 only looks after the music, and nothing in a pause starts any.
  const QuietTimer quiet(w, Timer1, game.musicfile.empty());
  w.setInterval(holder, static_cast<int>(text::roundHalfEven(Seconds * 1000)));
  w.setEnabled(holder, true);
  // Blocks in the window's wait until holder's tick sets the interval to 0.
  while (w.interval(holder) > 0) runevent(platform::WaitMode::Pause);
  w.setEnabled(holder, false);
}

// Steps of a pause, so a key is handled as in any pause; the bound lets
// play go on with a voice that never reports it is done.
void Form1::holduntilspoken() {
  constexpr double kStep = 0.05, kLongest = 60;
  if (speech.speechmode.value_or(0) != 0 || speech.sapiok != 1) return;
  for (double waited = 0; waited < kLongest && port.voice.speaking(); waited += kStep) hold(kStep);
}

void Form1::holder_Timer() { port.window.setInterval(holder, 0); }

}  // namespace vt
