#include "app/form1.h"

namespace vt {

void Form1::Form_KeyDown(int, int) {}

}  // namespace vt
