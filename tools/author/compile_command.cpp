#include "author/compile_command.h"

#include <sys/stat.h>

#include <ostream>
#include <string_view>

#include "base/lines.h"
#include "gamefile/compile.h"
#include "gamefile/gamelines.h"
#include "platform/posix/files_posix.h"

namespace vt::author {

namespace {

bool isFolder(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

int compileCommand(const std::string& path, const CompileOptions& options, std::ostream& out,
                   std::ostream& err) {
  // PATH is the program folder or the cards.txt in it.
  std::string folder = path;
  std::string cards = folder + "/cards.txt";
  if (!isFolder(path)) {
    const std::size_t slash = path.rfind('/');
    folder = slash == std::string::npos ? "." : path.substr(0, slash == 0 ? 1 : slash);
    cards = path;
  }
  const std::string runtime = options.runtime.empty() ? folder + "/dd.dat" : options.runtime;
  const std::string output = options.output.empty() ? folder + "/Output.exe" : options.output;

  auto failed = [&](const std::string& why) {
    err << "vantorel-author compile: " << why << "; " << output << " was not changed\n";
    return 1;
  };
  // Rooted at the folder, so names of another letter case are found as the
  // engine finds them.
  platform::posix::PosixFiles files(folder + "/vantorel");
  if (!files.exists(runtime))
    return failed("no runtime " + runtime +
                  (options.runtime.empty()
                       ? " (name one with --runtime FILE, or make a folder that has it with "
                         "vantorel-author new FOLDER)"
                       : ""));
  // By the file, not the name: a link or another spelling would replace
  // the runtime or the author's source with the compiled game.
  if (files.sameFile(output, runtime))
    return failed(output + " is the runtime " + runtime + " itself (name another --output)");
  // No more than a compiled game may hold: a bigger runtime fails below.
  const auto runtimeBytes = files.readHead(runtime, limits::kMaxGameFileBytes + 1);
  if (!runtimeBytes) return failed(runtimeBytes.error());
  if (gamefile::holdsMarker(*runtimeBytes))
    return failed("the runtime " + runtime +
                  " already holds a compiled game, and the output would carry both; compile "
                  "with a clean runtime (the dd.dat of a folder made with vantorel-author new)");
  if (!files.exists(cards)) return failed("no game file " + cards);
  if (files.sameFile(output, cards))
    return failed(output + " is the game file " + cards + " itself (name another --output)");
  const auto cardsBytes = gamefile::readGameFile(files, cards, cards);
  if (!cardsBytes) return failed(cardsBytes.error());
  const lines::LineRange cardsLines(*cardsBytes);
  if (const std::size_t line = gamefile::firstMarkerLine(cardsLines))
    return failed(cards + ":" + std::to_string(line) + ": " + gamefile::markerLineError());
  const auto compiled = gamefile::compiledBytes(*runtimeBytes, cardsLines);
  if (!compiled) return failed(compiled.error());
  if (auto s = files.writeBytesAtomic(output, *compiled, runtime); !s) return failed(s.error);
  std::size_t written = 0;
  for (const std::string_view l : cardsLines) written += l.empty() ? 0 : 1;
  out << "compiled " << cards << " (" << written << " lines) into " << output << "\n";
  return 0;
}

}  // namespace vt::author
