/*
 * Makes a new game folder from the menu sounds and runtime of an existing one, plus a starter
 * game. The source sounds and the destination are tested before anything is created. cards.txt is
 * written last, so a run that fails midway does not leave a folder that hasGame takes for a game.
 * A missing runtime is no such failure: the folder is finished and the result is 1.
 */
#include "author/new_folder.h"

#include <filesystem>
#include <ostream>
#include <system_error>
#include <vector>

#include "platform/posix/files_posix.h"

namespace vt::author {

namespace fs = std::filesystem;

namespace {

const std::string kCommand = "vantorel-author new";

// A file of the folder whatever its letter case, as the engine finds it.
bool hasGame(const std::string& folder) {
  // An empty cards.txt counts as no game, so the command goes on and writes the starter into it.
  platform::posix::PosixFiles files(folder + "/vantorel");
  if (!files.exists(folder + "/cards.txt")) return false;
  const auto bytes = files.readBytes(folder + "/cards.txt");
  return bytes && !bytes->empty();
}

// Through the file layer, so a link planted at the destination is refused
// rather than written through.
bool copyInto(const fs::path& from, const fs::path& to, std::ostream& err) {
  platform::posix::PosixFiles files;
  const Status copied = files.copy(from.string(), to.string());
  if (!copied) err << kCommand << ": cannot copy " << from.string() << " to " << to.string() << ": "
                   << copied.error << "\n";
  return static_cast<bool>(copied);
}

}  // namespace

// Each line must end in \r\n, the last one too, because newFolderCommand splits the text at those
// two characters. The names in the Add tags are those of the Card lines, so a card renamed here
// has to be renamed in the tags as well.
const char* starterCards() {
  return "Title=The lamp in the window\r\n"
         "About=A starter game of three cards. Change it into your own: every line is yours "
         "to rewrite.\r\n"
         "Var=$s\r\n"
         "Key S=You have taken $s steps.\r\n"
         "Card=Path\r\n"
         "Text=A path leads up a hill to a house with a lamp in the window.\r\n"
         "Option1=Walk up the hill\r\n"
         "Action1=[Start][$s+1][Add=Door]\r\n"
         "Option2=Sit down and rest\r\n"
         "Action2=[Good+1][Add=Path]\r\n"
         "Card=Door\r\n"
         "Text=The door of the house stands open. Inside, someone is singing.\r\n"
         "Option1=Go in\r\n"
         "Action1=[$s+1][Add=Room]\r\n"
         "Option2=Go back down the path\r\n"
         "Action2=[$s+1][Add=Path]\r\n"
         "Card=Room\r\n"
         "Text=An old friend lights a second lamp and pours you tea. The walk is over.\r\n"
         "Option1=Stay\r\n"
         "Action1=[End]\r\n";
}

int newFolderCommand(const std::string& folder, const NewFolderOptions& options,
                     std::ostream& out, std::ostream& err) {
  const fs::path from =
      options.from.empty() ? fs::path(platform::posix::PosixFiles().executableFolder())
                           : fs::path(options.from);
  const fs::path to(folder);
  const fs::path menu = from / "sounds" / "menu";
  std::error_code ec;
  // With an error code a folder that does not exist is simply false rather than an exception. This
  // comes first, so a wrong source folder gives 2 with nothing made.
  if (!fs::is_directory(menu, ec)) {
    err << kCommand << ": no menu sounds in " << menu.string()
        << " (run the vantorel-author of a build's dist folder, or name one with --from DIR)\n";
    return 2;
  }
  if (hasGame(folder)) {
    err << kCommand << ": " << folder << " already holds a game (cards.txt); nothing was changed\n";
    return 1;
  }
  // Makes the new folder itself along the way; folders that already exist are no error.
  fs::create_directories(to / "sounds" / "menu", ec);
  if (ec) {
    err << kCommand << ": cannot make " << folder << ": " << ec.message() << "\n";
    return 1;
  }
  int sounds = 0;
  for (const fs::directory_entry& e : fs::directory_iterator(menu, ec)) {
    // Folders inside sounds/menu are passed over, not copied.
    if (!e.is_regular_file()) continue;
    if (!copyInto(e.path(), to / "sounds" / "menu" / e.path().filename(), err)) return 1;
    ++sounds;
  }
  std::vector<std::string> made;
  bool runtime = true;
  // The two are looked for separately: with dd.dat there and vantorel missing, dd.dat is still
  // copied and listed, and the runtime counts as missing.
  for (const char* name : {"vantorel", "dd.dat"}) {
    if (!fs::is_regular_file(from / name, ec)) {
      runtime = false;
      continue;
    }
    if (!copyInto(from / name, to / name, err)) return 1;
    made.push_back(name);
  }
  platform::posix::PosixFiles files(folder + "/vantorel");
  std::vector<std::string> lines;
  // The first line is 28 characters long, so end is 28 and 30 are dropped, the line end with them.
  // The loop stops when nothing is left. Without a last \r\n, end would be npos and end + 2 would
  // wrap to 1, dropping one character a turn.
  for (std::string_view rest = starterCards(); !rest.empty();) {
    const std::size_t end = rest.find("\r\n");
    lines.emplace_back(rest.substr(0, end));
    rest.remove_prefix(end + 2);
  }
  if (auto s = files.writeLinesAtomic(folder + "/cards.txt", lines); !s) {
    err << kCommand << ": " << s.error << "\n";
    return 1;
  }
  made.push_back("sounds/menu (" + std::to_string(sounds) + " sounds)");
  made.push_back("cards.txt (a starter game of three cards)");
  out << "made " << folder << ":";
  for (std::size_t i = 0; i < made.size(); ++i) out << (i ? ", " : " ") << made[i];
  out << "\n";
  // All that could be made is in place by now, cards.txt included, so this branch differs in its
  // message and in the result of 1.
  if (!runtime) {
    err << kCommand << ": there is no runtime in " << from.string()
        << " (this build has no desktop runtime: vantorel and dd.dat are missing), so " << folder
        << " can be checked and played by script with " << options.tool
        << ", but not played by ear or compiled; copy vantorel and dd.dat into it from a build "
           "with the runtime\n";
    return 1;
  }
  out << "next: edit " << folder << "/cards.txt, then\n"
      << "  " << options.tool << " check " << folder << "     finds mistakes line by line\n"
      << "  " << folder << "/vantorel     plays it (Shift+Space compiles it)\n"
      << "  " << options.tool << " package " << folder << "   makes the folder to give players\n";
  return 0;
}

}  // namespace vt::author
