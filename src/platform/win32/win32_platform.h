#pragma once
#include <memory>

#include "platform/platform.h"

namespace vt::platform::win32 {

// Owns one of each Windows backend and hands them out as a bundle.
class Win32Platform {
 public:
  Win32Platform();
  ~Win32Platform();
  Win32Platform(const Win32Platform&) = delete;
  Win32Platform& operator=(const Win32Platform&) = delete;

  // Opens the window; a failure says why.
  Status open();
  Platform& ports();

 private:
  struct Parts;
  std::unique_ptr<Parts> parts_;
};

// Tells the player why the program cannot start, where a program without a
// console can: in a box, and on standard error when there is one.
void reportStartFailure(const std::string& text);

}  // namespace vt::platform::win32
