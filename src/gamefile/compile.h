#pragma once
#include <string>
#include <vector>

namespace vt::gamefile {

// The bytes of a compiled game: the runtime unchanged, the marker line, then
// every non-empty line of the game file, each ended by CR LF.
std::string compiledBytes(const std::string& runtimeBytes,
                          const std::vector<std::string>& cardsLines);

}  // namespace vt::gamefile
