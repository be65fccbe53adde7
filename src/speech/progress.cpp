#include "app/form1.h"

namespace vt {

void Form1::saveprogress() {}
void Form1::loadprogress() {}

}  // namespace vt
