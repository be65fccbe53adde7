#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace vt {

// The file to open for a media path the program formed (the program folder,
// a separator, the game's name for the file), or nothing when the name
// leads outside the folder: every file a game uses lives there. Decided on
// the letters alone; a name with ".." parts comes back folded, so the file
// system never takes ".." through a link.
std::optional<std::string> mediaFile(std::string_view folder, const std::string& path);

}  // namespace vt
