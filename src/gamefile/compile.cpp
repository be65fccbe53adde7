#include "app/form1.h"

namespace vt {

void Form1::compilegame() {}

}  // namespace vt
