#include "app/form1.h"

namespace vt {

// Both creations fail silently: the program goes on without that channel.
void Form1::setupsapi() {
  sapiok = 1;
  if (!port.voice.create()) sapiok = 0;
}

void Form1::loadjaws() {
  jawsok = -1;  // neither yes nor no while the object is being made
  jawsok = port.screenReader.create() ? 1 : 0;
}

}  // namespace vt
