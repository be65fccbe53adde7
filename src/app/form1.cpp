/*
 * Ties the window object to its platform, music player and two timers.
 */
#include "app/form1.h"

#include "audio/mp3DX8directshow.h"

namespace vt {

Form1::Form1(platform::Platform& platform)
    : port(platform),
      apppath(platform.files.executableFolder()),
      mp3(std::make_unique<mp3DX8directshow>(*this)) {
  Timer1 = port.window.createTimer(100, true);
  holder = port.window.createTimer(0, false);
}

// Defined here, where mp3DX8directshow is a complete type, as unique_ptr's deletion needs.
Form1::~Form1() = default;

}  // namespace vt
