#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "base/status.h"

namespace vt::platform {

// File access by full path (program folder + literal). Backslashes are
// separators; the backend finds a name of another letter case where the exact
// one is missing.
class Files {
 public:
  virtual ~Files() = default;
  virtual bool exists(const std::string& path) = 0;
  virtual Result<std::string> readBytes(const std::string& path) = 0;
  // The first `maxBytes` bytes of the file (all of a shorter one): what
  // reads only the start of a file, or refuses a file that is too big,
  // never holds more. Lines are split from the bytes (base/lines.h).
  virtual Result<std::string> readHead(const std::string& path, std::size_t maxBytes) = 0;
  // What readFromMarker gives: the bytes from the first marker on (all of
  // them where it stands nowhere), and how many the file gave in all.
  struct Tail {
    std::string bytes;
    std::size_t fileBytes = 0;
  };
  // Reads at most `maxBytes` of the file and keeps what stands from the
  // first `marker` on. A backend that reads in pieces never holds what comes
  // before the marker whole, so a game behind a large runtime costs memory
  // for its own bytes; this one reads the head whole and cuts it.
  virtual Result<Tail> readFromMarker(const std::string& path, std::string_view marker,
                                      std::size_t maxBytes);
  // Writes the lines, each followed by CR LF, to a temporary file beside
  // `path` and renames it over `path` once complete. Only a regular file is
  // replaced, never what a symbolic link points to.
  virtual Status writeLinesAtomic(const std::string& path,
                                  const std::vector<std::string>& lines) = 0;
  // Appends `line` and CR LF, whole or not at all, to a regular file that
  // is not reached through a symbolic link. A CR or LF inside `line` is
  // written as "<CR>" or "<LF>", so that one call is always one line.
  virtual Status appendLine(const std::string& path,
                            const std::string& line) = 0;
  // Writes `bytes` with the permission bits of `modeFrom`, the same way
  // (temporary file, rename).
  virtual Status writeBytesAtomic(const std::string& path,
                                  const std::string& bytes,
                                  const std::string& modeFrom) = 0;
  virtual Status copy(const std::string& from, const std::string& to) = 0;
  // Whether both paths lead to one file, whatever the names (a link, another
  // spelling or letter case); false when either is missing.
  virtual bool sameFile(const std::string& a, const std::string& b) = 0;

  // The running executable: its full path, its folder (no trailing
  // separator) and its file name.
  virtual std::string executablePath() = 0;
  virtual std::string executableFolder() = 0;
  virtual std::string executableName() = 0;
};

}  // namespace vt::platform
