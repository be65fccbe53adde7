#pragma once
#include <string>
#include <vector>

#include "platform/posix/files_posix.h"

namespace vt::platform::web {

// The game's folder in the page's in-memory file system. What must outlive
// the page is handed to it as written: the saved settings go to the
// browser's storage, a compiled game becomes a player page to download.
class WebFiles : public posix::PosixFiles {
 public:
  explicit WebFiles(std::string executable) : PosixFiles(std::move(executable)) {}

  Status writeLinesAtomic(const std::string& path, const std::vector<std::string>& lines) override;
  Status writeBytesAtomic(const std::string& path, const std::string& bytes,
                          const std::string& modeFrom) override;
};

}  // namespace vt::platform::web
