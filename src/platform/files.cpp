/*
 * Cuts the head of a file at its first marker; a failed read is passed on as its status.
 */
#include "platform/files.h"

namespace vt::platform {

Result<Files::Tail> Files::readFromMarker(const std::string& path, std::string_view marker,
                                          std::size_t maxBytes) {
  Result<std::string> bytes = readHead(path, maxBytes);
  if (!bytes) return bytes.status();
  Tail tail;
  // Taken before the cut, so it counts the bytes read, not those kept.
  tail.fileBytes = bytes->size();
  const std::size_t at = bytes->find(marker);
  if (at != std::string::npos) bytes->erase(0, at);
  tail.bytes = std::move(*bytes);
  return tail;
}

}  // namespace vt::platform
