#pragma once
#include <string>

#ifdef _WIN32
#include "platform/win32/win32_files.h"
#else
#include "platform/posix/files_posix.h"
#endif

namespace vt::platform::headless {

// The real files under the recording backend: the host's own file layer.
#ifdef _WIN32
class HostFiles : public win32::Win32Files {
 public:
  using Win32Files::Win32Files;
  // The Windows API takes the core's paths as they stand.
  std::string resolve(const std::string& path) { return path; }
};
#else
using HostFiles = posix::PosixFiles;
#endif

}  // namespace vt::platform::headless
