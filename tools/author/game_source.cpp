/*
 * Turns a path from the command line into a GameSource and loads the game it describes. locateGame
 * reads the game file once to report errors early; LoadedGame then has the engine's form load it
 * by loaderName, with the testing phase on unless the game is compiled.
 */
#include "author/game_source.h"

#include <sys/stat.h>

#include "base/text.h"
#include "author/play.h"
#include "gamefile/gamelines.h"
#include "platform/posix/files_posix.h"

namespace vt::author {

Result<GameSource> locateGame(const std::string& path) {
  struct stat st;
  if (path.empty() || ::stat(path.c_str(), &st) != 0)
    return Status::failure("no such file or folder: " + path);
  GameSource source;
  source.path = path;
  source.executable = executableFor(path);
  platform::posix::PosixFiles files(source.executable);
  source.folder = files.executableFolder();
  source.loaderName = "cards.txt";
  if (S_ISDIR(st.st_mode)) {
    std::string shown = path;
    while (shown.size() > 1 && shown.back() == '/') shown.pop_back();
    source.shown = shown + "/cards.txt";
    if (!files.exists(source.folder + "/cards.txt"))
      return Status::failure("no cards.txt in " + path);
    // Told here as the loader would tell it, rather than as a game without cards.
    if (auto read = gamefile::readGameFile(files, source.folder + "/cards.txt", source.shown); !read)
      return read.status();
    return source;
  }
  source.shown = path;
  // A cards.txt is the folder's testing-phase game, as play runs it.
  const bool cardsFile = text::iequals(path.substr(path.rfind('/') + 1), "cards.txt");
  const auto bytes = gamefile::readGameFile(
      files, cardsFile ? source.folder + "/cards.txt" : source.executable, path);
  if (!bytes) return bytes.status();
  // A cards.txt keeps the loaderName and the false compiled set above and needs no marker. Another
  // file is loaded under its own name and must hold one.
  if (cardsFile) return source;
  source.loaderName = files.executableName();
  if (!gamefile::holdsMarker(*bytes))
    return Status::failure(path + " is neither a cards.txt nor a compiled game");
  source.compiled = true;
  return source;
}

platform::headless::Options quietOptions(const GameSource& source) {
  platform::headless::Options o;
  o.executable = source.executable;
  o.decodeMedia = false;
  return o;
}

// The form takes its ports from hp, so hp must stay declared before form: members are constructed
// in that order, whatever the order written here.
LoadedGame::LoadedGame(const GameSource& source) : hp(quietOptions(source)), form(hp.ports()) {
  form.testingphase = source.compiled ? 0 : 1;
  form.loadcards(source.loaderName);
}

}  // namespace vt::author
