#include "app/form1.h"

namespace vt {

void Form1::Form_Load() {}
void Form1::startusout() {}

}  // namespace vt
