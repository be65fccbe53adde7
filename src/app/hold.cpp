#include "app/form1.h"
#include "base/text.h"

namespace vt {

void Form1::hold(double Seconds) {
  port.trace.held(Seconds);
  auto& w = port.window;
  w.setInterval(holder, static_cast<int>(text::roundHalfEven(Seconds * 1000)));
  w.setEnabled(holder, true);
  // Blocks in the window's wait until holder's tick sets the interval to 0.
  while (w.interval(holder) > 0) runevent(platform::WaitMode::Pause);
  w.setEnabled(holder, false);
}

void Form1::holder_Timer() { port.window.setInterval(holder, 0); }

}  // namespace vt
