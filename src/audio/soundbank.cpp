#include "app/form1.h"

namespace vt {

void Form1::makesound(const std::string&, double, double, int, int) {}
void Form1::setsound(int, const std::string&) {}
void Form1::setvol(int, double) {}
void Form1::setpan(int, double) {}
bool Form1::startsound() { return true; }

}  // namespace vt
