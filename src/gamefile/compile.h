#pragma once
#include <string>
#include <string_view>

#include "base/limits.h"
#include "base/status.h"
#include "gamefile/gamelines.h"

namespace vt::gamefile {

// The bytes of a compiled game: the runtime unchanged, the marker line, then
// every non-empty line of the game file (any range of texts), each ended by
// CR LF. Fails when they come to more than the loader takes.
template <class LineRange>
Result<std::string> compiledBytes(const std::string& runtimeBytes, const LineRange& cardsLines) {
  std::size_t size = runtimeBytes.size() + codeMarker().size() + 2;
  for (const std::string_view line : cardsLines) size += line.empty() ? 0 : line.size() + 2;
  if (size > limits::kMaxGameFileBytes)
    return Status::failure(std::string("the compiled game would be larger than ") +
                           limits::kMaxGameFileText + ", the most a game file may be");
  std::string bytes;
  bytes.reserve(size);
  bytes += runtimeBytes;
  bytes += codeMarker();
  bytes += "\r\n";
  for (const std::string_view line : cardsLines) {
    if (line.empty()) continue;
    bytes += line;
    bytes += "\r\n";
  }
  return bytes;
}

}  // namespace vt::gamefile
