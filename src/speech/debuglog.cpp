#include "app/form1.h"
#include "base/text.h"

namespace vt {

// A log that cannot be written must not stop play: each line it would have
// held goes to whoever started the program instead, and play goes on. A
// line break inside a logged name (a file name from the game) is shown, not
// written, so that a game cannot add lines of its own choosing.
void Form1::writelog(const std::string& line) {
  const std::string entry = text::markLineBreaks(line);
  const Status written = port.files.appendLine(apppath + "\\debuglog.txt", entry);
  if (!written) port.trace.problem("The error log cannot be written (" + written.error + "): " + entry);
}

}  // namespace vt
