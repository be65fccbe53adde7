#include "app/form1.h"

namespace vt {

void Form1::MP3load(int, const std::string&, double) {}
bool Form1::mp3play(int) { return false; }
void Form1::Timer1_Timer() {}

}  // namespace vt
