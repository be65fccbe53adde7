#include "author/game_source.h"

#include <sys/stat.h>

#include "app/text.h"
#include "author/play.h"
#include "gamefile/gamelines.h"
#include "platform/posix/files_posix.h"

namespace vt::author {

namespace {

std::string folderOf(const std::string& file) {
  const std::size_t slash = file.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : file.substr(0, slash);
}

std::string nameOf(const std::string& file) { return file.substr(file.rfind('/') + 1); }

}  // namespace

bool locateGame(const std::string& path, GameSource& source, std::string& error) {
  struct stat st;
  if (path.empty() || ::stat(path.c_str(), &st) != 0) {
    error = "no such file or folder: " + path;
    return false;
  }
  source = GameSource{};
  source.path = path;
  if (S_ISDIR(st.st_mode)) {
    std::string shown = path;
    while (shown.size() > 1 && shown.back() == '/') shown.pop_back();
    source.executable = executableFor(path);
    source.folder = folderOf(source.executable);
    source.loaderName = "cards.txt";
    source.shown = shown + "/cards.txt";
    platform::posix::PosixFiles files(source.executable);
    if (!files.exists(source.folder + "/cards.txt")) {
      error = "no cards.txt in " + path;
      return false;
    }
    return true;
  }
  source.executable = executableFor(path);
  source.folder = folderOf(source.executable);
  source.loaderName = nameOf(source.executable);
  source.shown = path;
  if (text::iequals(source.loaderName, "cards.txt")) return true;

  platform::posix::PosixFiles files(source.executable);
  std::string bytes;
  if (auto s = files.readBytes(source.executable, bytes); !s) {
    error = s.error;
    return false;
  }
  if (bytes.find(gamefile::codeMarker()) == std::string::npos) {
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
