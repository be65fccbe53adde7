#include "platform/posix/files_posix.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <random>
#include <string_view>

#include "base/text.h"
#include "platform/posix/paths.h"
#include "platform/posix/regular_file.h"

namespace vt::platform::posix {

namespace {

std::string selfExecutable() {
  char buf[4096];
  const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return "./vantorel";
  return std::string(buf, static_cast<std::size_t>(n));
}

constexpr const char* kLinkRefused = "a symbolic link is not followed";
constexpr const char* kNotRegular = "not a regular file";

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

// The folder that holds a file, opened, and the file's name in it: every
// step of a write then names the file by this folder, not by a path that
// could change under it.
struct Place {
  FileDescriptor folder;
  std::string name;
};

Result<Place> placeOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  const std::string folder =
      slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
  Place place{FileDescriptor(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)),
              slash == std::string::npos ? path : path.substr(slash + 1)};
  if (!place.folder) return errnoFailure("cannot open the folder", folder);
  return place;
}

// Temporaries are named after their target, ".Output.exe.vt-" and six
// random letters or digits, so that a leftover one is known as ours and
// nothing else is ever taken for one.
constexpr std::string_view kTemporaryMark = ".vt-";
constexpr std::string_view kTemporaryLetters =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
constexpr std::size_t kTemporaryRandom = 6;

bool isTemporaryOf(std::string_view entry, std::string_view name) {
  const std::size_t head = 1 + name.size() + kTemporaryMark.size();
  return entry.size() == head + kTemporaryRandom && entry.front() == '.' &&
         entry.substr(1, name.size()) == name &&
         entry.substr(1 + name.size(), kTemporaryMark.size()) == kTemporaryMark &&
         entry.substr(head).find_first_not_of(kTemporaryLetters) == std::string_view::npos;
}

std::string temporaryName(const std::string& name) {
  std::random_device random;
  std::string temp = "." + name + std::string(kTemporaryMark);
  for (std::size_t i = 0; i < kTemporaryRandom; ++i)
    temp += kTemporaryLetters[random() % kTemporaryLetters.size()];
  return temp;
}

// A writer holds a lock on its temporary until the rename; one that was
// killed holds none, so its temporary goes here, on the next write to the
// same file.
void removeStaleTemporaries(const Place& place) {
  FileDescriptor scan(::openat(place.folder.get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!scan) return;
  const UniquePtr<DIR, ::closedir> dir(::fdopendir(scan.get()));
  if (!dir) return;
  (void)scan.release();  // the DIR owns it now
  while (const dirent* e = ::readdir(dir.get())) {
    if (!isTemporaryOf(e->d_name, place.name)) continue;
    const FileDescriptor fd(
        ::openat(place.folder.get(), e->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat held, named;
    if (!fd || ::fstat(fd.get(), &held) != 0 || !S_ISREG(held.st_mode) ||
        ::flock(fd.get(), LOCK_EX | LOCK_NB) != 0)
      continue;
    if (::fstatat(place.folder.get(), e->d_name, &named, AT_SYMLINK_NOFOLLOW) == 0 &&
        named.st_dev == held.st_dev && named.st_ino == held.st_ino)
      ::unlinkat(place.folder.get(), e->d_name, 0);
  }
}

struct Temporary {
  FileDescriptor fd;
  std::string name;
};

// O_EXCL and O_NOFOLLOW: a name planted in advance, symbolic link or not,
// is never written through.
Result<Temporary> createTemporary(const Place& place) {
  for (int tries = 0; tries < 100; ++tries) {
    Temporary temp{{}, temporaryName(place.name)};
    temp.fd.reset(::openat(place.folder.get(), temp.name.c_str(),
                           O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (!temp.fd) {
      if (errno == EEXIST) continue;
      return Status::failure(std::string("cannot create a temporary file beside it: ") +
                             std::strerror(errno));
    }
    // Another writer may have taken it for stale between the open and the
    // lock; then it is gone from the folder and another name is tried.
    struct stat st;
    if (::flock(temp.fd.get(), LOCK_EX) != 0 || ::fstat(temp.fd.get(), &st) != 0)
      return Status::failure(std::string("cannot lock its temporary file: ") +
                             std::strerror(errno));
    if (st.st_nlink > 0) return temp;
  }
  return Status::failure("no free name for a temporary file beside it");
}

// Writes a temporary file beside `target` and renames it over `target`; on
// any failure the temporary file goes and `target` is left as it was.
Status replaceFile(const std::string& target, const std::string& bytes, mode_t mode) {
  Result<Place> place = placeOf(target);
  if (!place) return Status::failure("cannot write " + target + ": " + place.error());
  const int folder = place->folder.get();
  struct stat st;
  if (::fstatat(folder, place->name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
      !S_ISREG(st.st_mode))
    return Status::failure("cannot write " + target + ": " +
                           (S_ISLNK(st.st_mode) ? kLinkRefused : kNotRegular));
  removeStaleTemporaries(*place);
  Result<Temporary> temp = createTemporary(*place);
  if (!temp) return Status::failure("cannot write " + target + ": " + temp.error());
  const int fd = temp->fd.get();
  Status s = writeAll(fd, bytes);
  if (s && ::fchmod(fd, mode) != 0) s = Status::failure(std::strerror(errno));
  if (s && ::fsync(fd) != 0) s = Status::failure(std::strerror(errno));
  // The temporary stays open, and so locked, until it has its final name.
  if (s && ::renameat(folder, temp->name.c_str(), folder, place->name.c_str()) != 0)
    s = Status::failure(std::strerror(errno));
  if (!s) {
    ::unlinkat(folder, temp->name.c_str(), 0);
    return Status::failure("cannot write " + target + ": " + s.error);
  }
  // The file is whole either way; the folder's sync only makes the rename
  // last through a power cut, where the file system supports it.
  (void)::fsync(folder);
  return s;
}

// Appends one line with one write. A write cut short (a full disk) is
// undone, so the file never ends in part of a line.
Status appendWhole(int fd, const std::string& path, const std::string& line) {
  for (;;) {
    const ssize_t n = ::write(fd, line.data(), line.size());
    if (n == static_cast<ssize_t>(line.size())) return Status::success();
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errnoFailure("cannot write", path);
    // With O_APPEND the offset is the end of what was just written.
    const off_t end = ::lseek(fd, 0, SEEK_CUR);
    if (end >= n) (void)::ftruncate(fd, end - n);
    return Status::failure("cannot write " + path + ": no room for the whole line");
  }
}

}  // namespace

PosixFiles::PosixFiles() : executable_(selfExecutable()) {}
PosixFiles::PosixFiles(std::string executable) : executable_(std::move(executable)) {}

std::string PosixFiles::resolve(const std::string& path) {
  return resolvePath(path, executableFolder());
}

bool PosixFiles::exists(const std::string& path) { return isRegularFile(resolve(path)); }

Result<std::string> PosixFiles::readBytes(const std::string& path) {
  return readHead(path, std::string::npos);
}

Result<std::string> PosixFiles::readHead(const std::string& path, std::size_t maxBytes) {
  const std::string p = resolve(path);
  Result<FileDescriptor> fd = openRegularFile(p);
  if (!fd) return fd.status();
  std::string bytes;
  struct stat st;
  if (::fstat(fd->get(), &st) == 0 && st.st_size > 0)
    bytes.reserve(std::min(static_cast<std::size_t>(st.st_size), maxBytes));
  char chunk[1 << 16];
  while (bytes.size() < maxBytes) {
    const ssize_t n = ::read(fd->get(), chunk, std::min(sizeof chunk, maxBytes - bytes.size()));
    if (n < 0) {
      if (errno == EINTR) continue;
      return errnoFailure("cannot read", p);
    }
    if (n == 0) break;
    bytes.append(chunk, static_cast<std::size_t>(n));
  }
  return bytes;
}

Result<Files::Tail> PosixFiles::readFromMarker(const std::string& path, std::string_view marker,
                                               std::size_t maxBytes) {
  if (marker.empty()) return Files::readFromMarker(path, marker, maxBytes);
  const std::string p = resolve(path);
  Result<FileDescriptor> fd = openRegularFile(p);
  if (!fd) return fd.status();
  // Until the marker is found, `kept` holds one piece and the bytes before
  // it that could be the start of a marker cut by the piece's end.
  Tail tail;
  std::string kept;
  bool found = false;
  char chunk[1 << 16];
  while (tail.fileBytes < maxBytes) {
    const ssize_t n = ::read(fd->get(), chunk, std::min(sizeof chunk, maxBytes - tail.fileBytes));
    if (n < 0) {
      if (errno == EINTR) continue;
      return errnoFailure("cannot read", p);
    }
    if (n == 0) break;
    tail.fileBytes += static_cast<std::size_t>(n);
    kept.append(chunk, static_cast<std::size_t>(n));
    if (found) continue;
    if (const std::size_t at = kept.find(marker); at != std::string::npos) {
      found = true;
      kept.erase(0, at);
      struct stat st;
      if (::fstat(fd->get(), &st) == 0 && static_cast<std::size_t>(st.st_size) > tail.fileBytes)
        kept.reserve(kept.size() +
                     std::min(static_cast<std::size_t>(st.st_size), maxBytes) - tail.fileBytes);
    } else if (kept.size() >= marker.size()) {
      kept.erase(0, kept.size() - (marker.size() - 1));
    }
  }
  if (!found) {
    // No marker: the file is its own tail, read whole as it stands.
    Result<std::string> whole = readHead(path, maxBytes);
    if (!whole) return whole.status();
    tail.fileBytes = whole->size();
    kept = std::move(*whole);
  }
  tail.bytes = std::move(kept);
  return tail;
}

Status PosixFiles::writeLinesAtomic(const std::string& path,
                                    const std::vector<std::string>& lines) {
  std::string bytes;
  for (const std::string& l : lines) bytes += l + "\r\n";
  return replaceFile(resolve(path), bytes, 0644);
}

Status PosixFiles::appendLine(const std::string& path, const std::string& line) {
  const std::string p = resolve(path);
  // Not through a symbolic link, and only into a regular file: a game
  // folder's log cannot be pointed at a file elsewhere. O_NONBLOCK keeps a
  // FIFO from holding up the open.
  FileDescriptor fd(::open(p.c_str(),
                           O_WRONLY | O_CREAT | O_APPEND | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC,
                           0644));
  if (!fd && errno == ELOOP) return Status::failure("cannot open " + p + ": " + kLinkRefused);
  // A FIFO that nobody reads.
  if (!fd && errno == ENXIO) return Status::failure("cannot open " + p + ": " + kNotRegular);
  if (!fd) return errnoFailure("cannot open", p);
  struct stat st;
  if (::fstat(fd.get(), &st) != 0) return errnoFailure("cannot open", p);
  if (!S_ISREG(st.st_mode)) return Status::failure("cannot open " + p + ": " + kNotRegular);
  Status s = appendWhole(fd.get(), p, text::markLineBreaks(line) + "\r\n");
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

// By device and inode: a hard link, a symlink or "./" is no other file.
bool PosixFiles::sameFile(const std::string& a, const std::string& b) {
  struct stat sa, sb;
  return ::stat(resolve(a).c_str(), &sa) == 0 && ::stat(resolve(b).c_str(), &sb) == 0 &&
         sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

}  // namespace vt::platform::posix
