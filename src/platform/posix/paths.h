#pragma once
#include <string>

namespace vt::platform::posix {

// Turns a path the core formed (program folder + literal, with backslashes
// or slashes) into the file that is meant: where the exact name is missing,
// each component below `root` is matched without regard to letter case, so a
// game folder made on Windows works. A path with no match comes back with
// its separators mended, so errors still name it.
std::string resolvePath(const std::string& path, const std::string& root);

}  // namespace vt::platform::posix
