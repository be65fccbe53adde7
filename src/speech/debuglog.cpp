#include "app/form1.h"

namespace vt {

// A log that cannot be written must not stop play, so its failure is dropped.
void Form1::writelog(const std::string& line) {
  port.files.appendLine(apppath + "\\debuglog.txt", line).ignore("the log is the place a failure would go");
}

}  // namespace vt
