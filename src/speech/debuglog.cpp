#include "app/form1.h"

namespace vt {

// A log that cannot be written must not stop play, so its failure is dropped.
void Form1::writelog(const std::string& line) {
  (void)port.files.appendLine(apppath + "\\debuglog.txt", line);
}

}  // namespace vt
