#include "app/form1.h"

namespace vt {

void Form1::sayit(const std::string& tempm) { port.trace.said(tempm); }

}  // namespace vt
