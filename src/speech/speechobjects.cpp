#include "app/form1.h"

namespace vt {

void Form1::setupsapi() {}
void Form1::loadjaws() {}

}  // namespace vt
