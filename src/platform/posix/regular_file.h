#pragma once
#include <string>

#include "base/status.h"
#include "platform/unique_handle.h"

namespace vt::platform::posix {

void closeDescriptor(int fd);
using FileDescriptor = UniqueHandle<int, closeDescriptor, -1>;

// Opens `path` for reading when it is a regular file (a symbolic link to one
// is followed). The open never waits: a FIFO, a device or a folder is
// refused before anything could block on it, so a planted FIFO cannot hang
// the program.
Result<FileDescriptor> openRegularFile(const std::string& path);

}  // namespace vt::platform::posix
