#include "app/form1.h"

namespace vt {

void Form1::cycleme(int, int) {}
void Form1::menus(int, int) {}

}  // namespace vt
