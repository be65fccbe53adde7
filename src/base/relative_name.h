#pragma once
#include <string>
#include <string_view>

namespace vt::names {

// Where a file name read relative to a folder leads, "/" and "\\" both
// separating its parts. Decided on the letters alone: no file is looked at,
// so a link inside the folder leads wherever it points.
enum class Reach {
  Inside,    // "sounds/door.wav", "sounds/../door.wav"
  FromRoot,  // "/sounds/door.wav": joined to the folder, the separator doubles one
  Drive,     // "C:\\door.wav", "c:door.wav": a drive, which no folder holds
  Above,     // "../door.wav", "sounds/../../door.wav": climbs out of the folder
};
Reach reachOf(std::string_view name);

// True when the name has a ".." part, which the file system would take
// through whatever a link before it points to.
bool climbs(std::string_view name);

// The name with "." and empty parts dropped and each ".." taken back with
// the part before it, "/" between the parts: where an Inside or FromRoot
// name leads below the folder.
std::string folded(std::string_view name);

}  // namespace vt::names
