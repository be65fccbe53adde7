/*
 * Compares the path with the folder as plain text, then lets names::reachOf judge the part after
 * the separator.
 */
#include "audio/media_path.h"

#include "base/relative_name.h"

namespace vt {

std::optional<std::string> mediaFile(std::string_view folder, const std::string& path) {
  const std::string_view p = path;
  // The separator check keeps a folder "/game" from matching "/games/a.mp3".
  if (p.size() <= folder.size() || p.substr(0, folder.size()) != folder ||
      (p[folder.size()] != '/' && p[folder.size()] != '\\'))
    return std::nullopt;
  const std::string_view name = p.substr(folder.size() + 1);
  const names::Reach reach = names::reachOf(name);
  if (reach == names::Reach::Above || reach == names::Reach::Drive) return std::nullopt;
  if (!names::climbs(name)) return path;
  return std::string(folder) + "/" + names::folded(name);
}

}  // namespace vt
