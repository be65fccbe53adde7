#include "audio/mp3DX8directshow.h"

#include "app/form1.h"

namespace vt {

mp3DX8directshow::mp3DX8directshow(Form1& form) : form_(form) {}
mp3DX8directshow::~mp3DX8directshow() = default;

bool mp3DX8directshow::mp3open(int, const std::string&, double) { return false; }
bool mp3DX8directshow::mp3run(int) { return false; }
bool mp3DX8directshow::mp3stop(int) { return false; }
bool mp3DX8directshow::mp3volume(int, double) { return false; }
bool mp3DX8directshow::mp3loop(int) { return false; }

}  // namespace vt
