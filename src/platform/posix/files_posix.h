#pragma once
#include <string>

#include "platform/files.h"

namespace vt::platform::posix {

// Files on a POSIX file system. The running executable is the process's own
// file unless the program that starts the engine names another one (the
// scripted player runs a game file or folder as if it were the executable).
class PosixFiles : public Files {
 public:
  PosixFiles();
  explicit PosixFiles(std::string executable);

  bool exists(const std::string& path) override;
  Result<std::string> readBytes(const std::string& path) override;
  Result<std::string> readHead(const std::string& path, std::size_t maxBytes) override;
  Result<Tail> readFromMarker(const std::string& path, std::string_view marker,
                              std::size_t maxBytes) override;
  Status writeLinesAtomic(const std::string& path,
                          const std::vector<std::string>& lines) override;
  Status appendLine(const std::string& path, const std::string& line) override;
  Status writeBytesAtomic(const std::string& path, const std::string& bytes,
                          const std::string& modeFrom) override;
  Status copy(const std::string& from, const std::string& to) override;
  bool sameFile(const std::string& a, const std::string& b) override;
  std::string executablePath() override;
  std::string executableFolder() override;
  std::string executableName() override;

  // The real file behind a path the core formed.
  std::string resolve(const std::string& path);

 private:
  std::string executable_;
};

}  // namespace vt::platform::posix
