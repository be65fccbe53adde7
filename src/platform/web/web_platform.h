#pragma once
#include <memory>

#include "platform/platform.h"

namespace vt::platform::web {

// The program's folder in the page's file system, where the page put the
// game; the program itself is the file `vantorel` there.
inline constexpr char kProgramPath[] = "/game/vantorel";

// Owns one of each web backend and hands them out as a bundle.
class WebPlatform {
 public:
  WebPlatform();
  ~WebPlatform();
  WebPlatform(const WebPlatform&) = delete;
  WebPlatform& operator=(const WebPlatform&) = delete;

  Platform& ports();
  // Tells the page the program has ended.
  void ended();

 private:
  struct Parts;
  std::unique_ptr<Parts> parts_;
};

}  // namespace vt::platform::web
