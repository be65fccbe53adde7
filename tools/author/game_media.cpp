/*
 * Finds the sound and music files a game names, and its folder of menu sounds. mediaOf splits
 * action lines with the engine's own tag reader, so no second set of tag rules has to be kept in
 * step.
 */
#include "author/game_media.h"

#include <filesystem>
#include <set>
#include <system_error>

#include "engine/tags.h"
#include "gamefile/gamelines.h"

namespace vt::author {

std::vector<NamedMedia> mediaOf(const lines::Lines& lines) {
  std::vector<NamedMedia> named;
  std::set<std::string> seen;
  auto add = [&](std::string_view name, int line) {
    const std::string opened(name);
    if (!opened.empty() && seen.insert(opened).second) named.push_back({opened, line});
  };
  int line = 0;
  for (const std::string_view l : lines) {
    ++line;
    const gamefile::LineMatch m = gamefile::matchLine(l);
    if (m.key == gamefile::LineKey::Mp3) add(m.value, line);
    if (m.key != gamefile::LineKey::Action) continue;
    std::string_view rest = m.value, tag;
    // A tag that cannot be read ends the line, but the names before it are kept.
    while (!rest.empty() && engine::nextTag(rest, tag) == engine::PieceError::None) {
      const engine::Recognised r = engine::recognise(tag);
      if (r.rule == engine::TagRule::Mp3) add(r.argument, line);
      // "door.wav  " is cut to its first 8 characters. For a name of spaces alone npos + 1 wraps
      // to 0, and add drops the empty name.
      if (r.rule == engine::TagRule::Wav)
        add(r.argument.substr(0, r.argument.find_last_not_of(' ') + 1), line);
    }
  }
  return named;
}

std::string menuFolder(platform::posix::PosixFiles& files, const std::string& folder) {
  const std::string found = files.resolve(folder + "/sounds/menu");
  std::error_code ec;
  return std::filesystem::is_directory(found, ec) ? found : "";
}

}  // namespace vt::author
