#include "app/form1.h"

namespace vt {

void Form1::loadcards(const std::string&) {}

}  // namespace vt
