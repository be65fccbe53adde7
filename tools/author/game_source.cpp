#include "author/game_source.h"

#include <sys/stat.h>

#include "base/text.h"
#include "author/play.h"
#include "gamefile/gamelines.h"
#include "platform/posix/files_posix.h"

namespace vt::author {

bool locateGame(const std::string& path, GameSource& source, std::string& error) {
  struct stat st;
  if (path.empty() || ::stat(path.c_str(), &st) != 0) {
    error = "no such file or folder: " + path;
    return false;
  }
  source = GameSource{};
  source.path = path;
  source.executable = executableFor(path);
  platform::posix::PosixFiles files(source.executable);
  source.folder = files.executableFolder();
  if (S_ISDIR(st.st_mode)) {
    std::string shown = path;
    while (shown.size() > 1 && shown.back() == '/') shown.pop_back();
    source.loaderName = "cards.txt";
    source.shown = shown + "/cards.txt";
    if (!files.exists(source.folder + "/cards.txt")) {
      error = "no cards.txt in " + path;
      return false;
    }
    return true;
  }
  source.loaderName = files.executableName();
  source.shown = path;
  if (text::iequals(source.loaderName, "cards.txt")) return true;

  const auto bytes = files.readBytes(source.executable);
  if (!bytes) {
    error = bytes.error();
    return false;
  }
  if (bytes->find(gamefile::codeMarker()) == std::string::npos) {
    error = path + " is neither a cards.txt nor a compiled game";
    return false;
  }
  source.compiled = true;
  return true;
}

platform::headless::Options quietOptions(const GameSource& source) {
  platform::headless::Options o;
  o.executable = source.executable;
  o.decodeMedia = false;
  return o;
}

}  // namespace vt::author
