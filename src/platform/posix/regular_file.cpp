#include "platform/posix/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace vt::platform::posix {

void closeDescriptor(int fd) { ::close(fd); }

Result<FileDescriptor> openRegularFile(const std::string& path) {
  // Without O_NONBLOCK the open itself waits for a FIFO's writer.
  FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  if (!fd) return Status::failure("cannot open " + path + ": " + std::strerror(errno));
  struct stat st;
  if (::fstat(fd.get(), &st) != 0)
    return Status::failure("cannot open " + path + ": " + std::strerror(errno));
  if (!S_ISREG(st.st_mode)) return Status::failure("cannot open " + path + ": not a regular file");
  // Reads of a regular file block as usual, which the decoders expect.
  const int flags = ::fcntl(fd.get(), F_GETFL);
  if (flags < 0 || ::fcntl(fd.get(), F_SETFL, flags & ~O_NONBLOCK) != 0)
    return Status::failure("cannot open " + path + ": " + std::strerror(errno));
  return fd;
}

}  // namespace vt::platform::posix
