#include "app/form1.h"

namespace vt {

void Form1::writelog(const std::string&) {}

}  // namespace vt
