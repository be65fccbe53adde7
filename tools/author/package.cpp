/*
 * Makes the folder that is given to players: the game as one file, the media it names and the menu
 * sounds. The choice between copying a compiled game and compiling the loaded lines with a runtime
 * is made once, in copyCompiled, and steers the checks and the writing. Those checks come before
 * the package folder is created, so a refused game leaves nothing behind. Media that are missing
 * are gathered in a list and reported at the end with a result of 1, while a copy that fails stops
 * the command at once.
 */
#include "author/package.h"

#include <filesystem>
#include <optional>
#include <ostream>
#include <system_error>
#include <vector>

#include "app/form1.h"
#include "audio/media_path.h"
#include "author/game_media.h"
#include "author/game_source.h"
#include "base/text.h"
#include "base/utf8.h"
#include "gamefile/compile.h"
#include "gamefile/gamelines.h"
#include "platform/posix/files_posix.h"

namespace vt::author {

namespace fs = std::filesystem;

namespace {

const std::string kCommand = "vantorel-author package";

// The parts of a name as the engine splits it, "/" or "\\" between them.
std::vector<std::string> partsOf(const std::string& name) {
  // Starts with one empty part, so back() is valid from the first character and the result is
  // never empty. "sounds\door.wav" gives "sounds" and "door.wav"; two separators in a row give an
  // empty part between them.
  std::vector<std::string> parts(1);
  for (char c : name) {
    if (c == '/' || c == '\\')
      parts.emplace_back();
    else
      parts.back() += c;
  }
  return parts;
}

// Through the file layer, so a link planted at the destination is refused
// rather than written through.
bool copyTo(const std::string& from, const fs::path& to, std::ostream& err) {
  std::error_code ec;
  fs::create_directories(to.parent_path(), ec);
  if (ec) {
    err << kCommand << ": cannot make the folder " << to.parent_path().string() << ": "
        << ec.message() << "\n";
    return false;
  }
  platform::posix::PosixFiles files;
  const Status copied = files.copy(from, to.string());
  if (!copied) err << kCommand << ": cannot copy " << from << " to " << to.string() << ": "
                   << copied.error << "\n";
  return static_cast<bool>(copied);
}

// Copies the file to where the engine looks for `name` in the package: every
// folder the name passes through is made, also one it climbs back out of.
bool copyAsNamed(const std::string& from, const fs::path& into, const std::string& name,
                 std::ostream& err) {
  // For "sounds/../door.wav" the folder sounds is made and the file goes to sounds/../door.wav, a
  // path that POSIX can follow only while sounds exists. The last part is the file name as the
  // game spells it, so the copy takes the game's letter case and not that of the source file.
  const std::vector<std::string> parts = partsOf(name);
  fs::path at = into;
  for (std::size_t i = 0; i + 1 < parts.size(); ++i) {
    if (parts[i].empty() || parts[i] == ".") continue;
    at /= parts[i];
    std::error_code ec;
    // The error is not looked at because the folder may well exist already; if it could not be
    // made, copyTo fails and says so.
    if (parts[i] != "..") fs::create_directory(at, ec);
  }
  return copyTo(from, at / parts.back(), err);
}

// A Windows program begins with the letters MZ.
bool isWindowsProgram(platform::posix::PosixFiles& files, const std::string& path) {
  // A file that cannot be read counts as no Windows program.
  const Result<std::string> bytes = files.readBytes(path);
  return bytes && bytes->starts_with("MZ");
}

}  // namespace

// Characters that file names cannot hold on Windows become spaces, and runs of spaces become one:
// "What? / Why..." gives "What Why", with the dots at the end trimmed as well.
std::string gameFileName(const std::string& title) {
  std::string name;
  for (char c : toUtf8(title)) {
    const bool bad = static_cast<unsigned char>(c) < 32 || c == 127 ||
                     std::string_view("/\\:*?\"<>|").find(c) != std::string_view::npos;
    const char put = bad ? ' ' : c;
    if (put == ' ' && (name.empty() || name.back() == ' ')) continue;
    name += put;
  }
  while (!name.empty() && (name.back() == ' ' || name.back() == '.')) name.pop_back();
  // A leading dot would hide the file on POSIX systems. Spaces are tested along with dots because
  // one can stand behind a dot, as in ". a".
  std::size_t start = 0;
  while (start < name.size() && (name[start] == ' ' || name[start] == '.')) ++start;
  name.erase(0, start);
  // The limit is 100 bytes, not characters. When a two-byte character fills bytes 99 and 100,
  // name[100] is its second byte, so cut steps back to 99 and the character is dropped whole. The
  // cut can leave a space or dot at the end, hence the second trim.
  if (name.size() > 100) {
    std::size_t cut = 100;
    while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80) --cut;  // whole characters
    name.resize(cut);
    while (!name.empty() && (name.back() == ' ' || name.back() == '.')) name.pop_back();
  }
  // A title with nothing usable in it, such as "...", still gets a file name.
  return name.empty() ? "Untitled game" : name;
}

int packageCommand(const std::string& path, const PackageOptions& options, std::ostream& out,
                   std::ostream& err) {
  const Result<GameSource> located = locateGame(path);
  if (!located) {
    err << kCommand << ": " << located.error() << "\n";
    return 2;
  }
  const GameSource& source = *located;
  // Loaded even when the game file will just be copied: the title for its name and the media names
  // come from the form.
  const LoadedGame loaded(source);
  const Form1& form = loaded.form;

  const fs::path into = options.output.empty() ? fs::path(source.folder) / "package"
                                               : fs::path(options.output);
  std::error_code ec;
  // Compares the folders themselves, so "." or a link to the game folder is caught too. A folder
  // that does not exist yet cannot be the game's.
  if (fs::exists(into, ec) && fs::equivalent(into, source.folder, ec)) {
    err << kCommand << ": the package cannot be the game folder itself; name another with "
                       "--output DIR\n";
    return 1;
  }
  platform::posix::PosixFiles files(source.executable);
  const bool windows = options.target == "windows";
  // A compiled game is copied as it is, unless it is to run on another system:
  // then its lines are compiled again with that system's runtime.
  const bool copyCompiled = source.compiled && (!windows || isWindowsProgram(files, source.executable));
  const std::string runtime = options.runtime.empty() ? source.folder + "/dd.dat" : options.runtime;
  // Starts as a successful empty result, so a game that is copied passes the tests below without a
  // runtime. When compiling, a runtime that is absent and one that cannot be read end in the same
  // message.
  Result<std::string> runtimeBytes = std::string();
  if (!copyCompiled && files.exists(runtime)) runtimeBytes = files.readBytes(runtime);
  if (!copyCompiled && (!files.exists(runtime) || !runtimeBytes)) {
    err << kCommand << ": no runtime " << runtime
        << " to compile the game with (make the folder with vantorel-author new FOLDER, or "
           "copy dd.dat into it from a build with the runtime)\n";
    return 1;
  }
  if (!copyCompiled && windows && !isWindowsProgram(files, runtime)) {
    err << kCommand << ": " << runtime
        << " is no Windows runtime (scripts/build-windows makes one: name build-win/dist/dd.dat "
           "with --runtime FILE)\n";
    return 1;
  }
  if (!copyCompiled && gamefile::holdsMarker(*runtimeBytes)) {
    err << kCommand << ": the runtime " << runtime
        << " already holds a compiled game, and the package's game would carry both (put a "
           "clean dd.dat in the folder, from vantorel-author new)\n";
    return 1;
  }
  // A compiled game that is compiled again for Windows is searched here too; one that is copied is
  // not.
  if (const std::size_t line = copyCompiled ? 0 : gamefile::firstMarkerLine(form.List2)) {
    err << kCommand << ": " << source.shown << ":" << line << ": " << gamefile::markerLineError()
        << "\n";
    return 1;
  }
  // The first change on disk.
  fs::create_directories(into, ec);
  if (ec) {
    err << kCommand << ": cannot make " << into.string() << ": " << ec.message() << "\n";
    return 1;
  }

  const std::string game = gameFileName(form.game.gametitle) + (windows ? ".exe" : "");
  const fs::path gamePath = into / game;
  if (copyCompiled) {
    if (!copyTo(source.executable, gamePath, err)) return 1;
  } else {
    // When compiling fails, its status takes the place of the write's, so one branch reports both.
    const auto compiled = gamefile::compiledBytes(*runtimeBytes, form.List2);
    Status written = compiled ? files.writeBytesAtomic(gamePath.string(), *compiled, runtime)
                              : compiled.status();
    if (!written) {
      err << kCommand << ": " << written.error << "\n";
      return 1;
    }
  }

  int copied = 0;
  std::vector<std::string> lacking;
  for (const NamedMedia& n : mediaOf(form.List2)) {
    // Gives the first line that names the file, since mediaOf lists a name once.
    const std::string where = source.shown + ":" + std::to_string(n.line) + ": ";
    // The file the engine opens for the name, if any.
    const std::optional<std::string> file = mediaFile(source.folder, source.folder + "/" + n.name);
    if (!file) {
      lacking.push_back(where + "\"" + toUtf8(n.name) +
                        "\" lies outside the game folder, so it was not copied");
      continue;
    }
    if (!files.exists(*file)) {
      lacking.push_back(where + "\"" + toUtf8(n.name) + "\" is not in the game folder");
      continue;
    }
    // The source is the file as resolve finds it on disk; the destination follows the name in the
    // game.
    if (!copyAsNamed(files.resolve(*file), into, n.name, err)) return 1;
    ++copied;
  }
  int menuSounds = 0;
  if (const std::string menu = menuFolder(files, source.folder); menu.empty()) {
    lacking.push_back(source.folder + " has no sounds/menu folder, so the package has no menu "
                                      "sounds");
  } else {
    for (const fs::directory_entry& e : fs::directory_iterator(menu, ec)) {
      // Takes each regular file here, whatever its extension.
      if (!e.is_regular_file()) continue;
      if (!copyTo(e.path().string(), into / "sounds" / "menu" / e.path().filename(), err)) return 1;
      ++menuSounds;
    }
  }
  const bool complete = lacking.empty();

  out << "packaged " << source.shown << " into " << into.string() << ":\n"
      << "  " << game << "    the game; players start it\n"
      << "  " << copied << (copied == 1 ? " sound or music file" : " sound and music files")
      << " the game names\n"
      << "  " << menuSounds << " menu sounds in sounds/menu\n";
  for (const std::string& l : lacking) out << "missing: " << l << "\n";
  if (!complete)
    err << kCommand << ": the package lacks " << lacking.size()
        << (lacking.size() == 1 ? " file" : " files") << " (see missing: above)\n";
  // A package with files missing is still left in place; the 1 lets a script notice.
  return complete ? 0 : 1;
}

}  // namespace vt::author
