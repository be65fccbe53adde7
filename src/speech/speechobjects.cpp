#include "app/form1.h"

namespace vt {

// Both creations fail silently: the program goes on without that channel.
void Form1::setupsapi() {
  speech.sapiok = 1;
  if (!port.voice.create()) speech.sapiok = 0;
}

void Form1::loadjaws() {
  speech.jawsok = -1;  // neither yes nor no while the object is being made
  speech.jawsok = port.screenReader.create() ? 1 : 0;
}

void Form1::jawsfallback() { speech.speechmode = 0; }

}  // namespace vt
