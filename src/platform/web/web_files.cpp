/*
 * Writes through PosixFiles and tells the page the resolved path only once the write has
 * succeeded, so a failed write is never announced; the caller gets the write's own status.
 */
#include "platform/web/web_files.h"

#include "platform/web/page_calls.h"

namespace vt::platform::web {

Status WebFiles::writeLinesAtomic(const std::string& path, const std::vector<std::string>& lines) {
  Status s = PosixFiles::writeLinesAtomic(path, lines);
  if (s) vt_page_file_written(resolve(path).c_str());
  return s;
}

Status WebFiles::writeBytesAtomic(const std::string& path, const std::string& bytes,
                                  const std::string& modeFrom) {
  Status s = PosixFiles::writeBytesAtomic(path, bytes, modeFrom);
  if (s) vt_page_file_written(resolve(path).c_str());
  return s;
}

}  // namespace vt::platform::web
