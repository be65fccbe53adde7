#include "platform/posix/files_posix.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

#include "platform/posix/paths.h"
#include "platform/unique_handle.h"

namespace vt::platform::posix {

namespace {

void closeDescriptor(int fd) { ::close(fd); }
using FileDescriptor = UniqueHandle<int, closeDescriptor, -1>;

std::string selfExecutable() {
  char buf[4096];
  const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return "./vantorel";
  return std::string(buf, static_cast<std::size_t>(n));
}

Status errnoFailure(const std::string& what, const std::string& path) {
  return Status::failure(what + " " + path + ": " + std::strerror(errno));
}

bool isRegularFile(const std::string& p) {
  struct stat st;
  return ::stat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

Status writeAll(int fd, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return Status::failure(std::strerror(errno));
    }
    done += static_cast<std::size_t>(n);
  }
  return Status::success();
}

// Writes a sibling temporary file and renames it over `target`; on any
// failure the temporary file goes and `target` is left as it was.
Status replaceFile(const std::string& target, const std::string& bytes, mode_t mode) {
  const std::string temp = target + ".tmp" + std::to_string(::getpid());
  FileDescriptor fd(::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, mode));
  if (!fd) return errnoFailure("cannot create", temp);
  Status s = writeAll(fd.get(), bytes);
  if (s && ::fsync(fd.get()) != 0) s = Status::failure(std::strerror(errno));
  // Closing may report a late write error, so it is done and checked here.
  if (::close(fd.release()) != 0 && s) s = Status::failure(std::strerror(errno));
  if (s) ::chmod(temp.c_str(), mode);
  if (s && ::rename(temp.c_str(), target.c_str()) != 0) s = errnoFailure("cannot replace", target);
  if (!s) {
    ::unlink(temp.c_str());
    return Status::failure("cannot write " + target + ": " + s.error);
  }
  return s;
}

}  // namespace

std::vector<std::string> splitTextLines(const std::string& bytes) {
  std::vector<std::string> lines;
  std::string line;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] == '\r' || bytes[i] == '\n') {
      lines.push_back(std::move(line));
      line.clear();
      if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
    } else {
      line += bytes[i];
    }
  }
  if (!line.empty()) lines.push_back(std::move(line));
  return lines;
}

PosixFiles::PosixFiles() : executable_(selfExecutable()) {}
PosixFiles::PosixFiles(std::string executable) : executable_(std::move(executable)) {}

std::string PosixFiles::resolve(const std::string& path) {
  return resolvePath(path, executableFolder());
}

bool PosixFiles::exists(const std::string& path) { return isRegularFile(resolve(path)); }

Result<std::string> PosixFiles::readBytes(const std::string& path) {
  const std::string p = resolve(path);
  std::ifstream in(p, std::ios::binary);
  if (!in || !isRegularFile(p)) return Status::failure("cannot open " + p);
  std::ostringstream all;
  all << in.rdbuf();
  if (in.bad()) return Status::failure("cannot read " + p);
  return std::move(all).str();
}

Result<std::vector<std::string>> PosixFiles::readLines(const std::string& path) {
  Result<std::string> bytes = readBytes(path);
  if (!bytes) return bytes.status();
  return splitTextLines(*bytes);
}

Status PosixFiles::writeLinesAtomic(const std::string& path,
                                    const std::vector<std::string>& lines) {
  std::string bytes;
  for (const std::string& l : lines) bytes += l + "\r\n";
  return replaceFile(resolve(path), bytes, 0644);
}

Status PosixFiles::appendLine(const std::string& path, const std::string& line) {
  const std::string p = resolve(path);
  FileDescriptor fd(::open(p.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644));
  if (!fd) return errnoFailure("cannot open", p);
  Status s = writeAll(fd.get(), line + "\r\n");
  if (::close(fd.release()) != 0 && s) s = errnoFailure("cannot write", p);
  return s;
}

Status PosixFiles::writeBytesAtomic(const std::string& path, const std::string& bytes,
                                    const std::string& modeFrom) {
  struct stat st;
  mode_t mode = 0644;
  if (::stat(resolve(modeFrom).c_str(), &st) == 0) mode = st.st_mode & 07777;
  return replaceFile(resolve(path), bytes, mode);
}

Status PosixFiles::copy(const std::string& from, const std::string& to) {
  Result<std::string> bytes = readBytes(from);
  if (!bytes) return bytes.status();
  return writeBytesAtomic(to, *bytes, from);
}

std::string PosixFiles::executablePath() { return executable_; }

std::string PosixFiles::executableFolder() {
  const std::size_t slash = executable_.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "";
  return executable_.substr(0, slash);
}

std::string PosixFiles::executableName() {
  const std::size_t slash = executable_.rfind('/');
  return slash == std::string::npos ? executable_ : executable_.substr(slash + 1);
}

}  // namespace vt::platform::posix
