#pragma once
#include <memory>
#include <string>

#include "platform/platform.h"

namespace vt::platform::desktop {

// Owns one of each desktop backend and hands them out as a bundle.
class DesktopPlatform {
 public:
  DesktopPlatform();
  ~DesktopPlatform();
  DesktopPlatform(const DesktopPlatform&) = delete;
  DesktopPlatform& operator=(const DesktopPlatform&) = delete;

  // Opens the window, with the sound device starting beside it; a failure
  // says why.
  Status open();
  Platform& ports();

 private:
  struct Parts;
  std::unique_ptr<Parts> parts_;
};

// Whether a window can be shown at all: a display to open it on, or a video
// driver chosen on purpose.
bool displayAvailable();

}  // namespace vt::platform::desktop
