/*
 * Cuts one line per call from the bytes, without copying them.
 */
#include "base/lines.h"

namespace vt::lines {

bool nextTextLine(std::string_view bytes, std::size_t& pos, std::string_view& line) {
  if (pos >= bytes.size()) return false;
  const std::size_t end = bytes.find_first_of("\r\n", pos);
  if (end == std::string_view::npos) {
    line = bytes.substr(pos);
    pos = bytes.size();
    return true;
  }
  line = bytes.substr(pos, end - pos);
  pos = end + 1;
  // Takes CR LF as one end: in "a\r\nb" pos goes from 0 to 3.
  if (bytes[end] == '\r' && pos < bytes.size() && bytes[pos] == '\n') ++pos;
  return true;
}

}  // namespace vt::lines
