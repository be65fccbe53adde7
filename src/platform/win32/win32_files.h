#pragma once
#include <string>

#include "platform/files.h"

namespace vt::platform::win32 {

// Files through the Windows API. Paths are the core's as they stand (folder
// + literal with backslashes) in the ANSI code page; the file system decides
// about letter case. Only regular files are read or written: a device name
// (CON, NUL, COM1) or a folder is refused.
class Win32Files : public Files {
 public:
  Win32Files();
  // Runs `executable` as if it were the running program (tests).
  explicit Win32Files(std::string executable) : executable_(std::move(executable)) {}

  bool exists(const std::string& path) override;
  Result<std::string> readBytes(const std::string& path) override;
  Result<std::string> readHead(const std::string& path, std::size_t maxBytes) override;
  Status writeLinesAtomic(const std::string& path,
                          const std::vector<std::string>& lines) override;
  Status appendLine(const std::string& path, const std::string& line) override;
  // Windows keeps no permission bits: `modeFrom` changes nothing.
  Status writeBytesAtomic(const std::string& path, const std::string& bytes,
                          const std::string& modeFrom) override;
  Status copy(const std::string& from, const std::string& to) override;
  // By volume and file index, so a link, a short name or another letter
  // case is seen through.
  bool sameFile(const std::string& a, const std::string& b) override;
  std::string executablePath() override;
  std::string executableFolder() override;
  std::string executableName() override;

 private:
  std::string executable_;
};

}  // namespace vt::platform::win32
