/*
 * Builds one web page that carries a whole game. The game text, the media it names and the menu
 * sounds are gathered as pairs of path and bytes, gameJson turns the pairs into JSON, and
 * fillTemplate puts that JSON into the runtime page. exportCommand holds all of this in memory and
 * writes once, at the end, so an error on the way leaves the output file as it was. Files the
 * folder lacks do not stop the page; they are listed after it is written and make the result 1.
 */
#include "author/export.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <ostream>
#include <set>
#include <system_error>

#include "app/form1.h"
#include "audio/media_path.h"
#include "author/check.h"
#include "author/game_media.h"
#include "author/game_source.h"
#include "author/package.h"
#include "base/base64.h"
#include "base/text.h"
#include "base/utf8.h"
#include "gamefile/compile.h"
#include "gamefile/gamelines.h"
#include "platform/posix/files_posix.h"

namespace vt::author {

namespace fs = std::filesystem;

namespace {

const std::string kCommand = "vantorel-author export";
// The element of the web runtime's page that the page reads its game from.
const std::string kGameElement = "<script type=\"application/json\" id=\"vantorel-game\">";

void appendJsonString(std::string& out, std::string_view text) {
  out += '"';
  for (const char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (c == '<' || static_cast<unsigned char>(c) < 0x20) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned char>(c));
      out += escaped;
    } else {
      out += c;
    }
  }
  out += '"';
}

// `path` below `folder`, "/" between the parts.
std::string insideFolder(const std::string& folder, const std::string& path) {
  // With folder "/g" and path "/g/sounds/a.wav" the cut leaves "/sounds/a.wav", and the erase
  // takes the slash in front. A path that is not below the folder only loses its leading slashes.
  std::string rest = path.starts_with(folder + "/") ? path.substr(folder.size()) : path;
  rest.erase(0, rest.find_first_not_of('/'));
  return rest;
}

// The name the page keeps its settings under: the title, else the folder's name.
std::string gameName(const Form1& form, const std::string& folder) {
  if (!form.game.gametitle.empty()) return toUtf8(form.game.gametitle);
  // A folder given as "." has no name of its own until it is made absolute and canonical. A path
  // that ends in a slash has an empty last part, so the name is then taken from its parent.
  std::error_code ec;
  fs::path dir = fs::weakly_canonical(fs::absolute(folder), ec);
  if (!dir.has_filename()) dir = dir.parent_path();
  return toUtf8(dir.filename().string());
}

// The last line gets its line end too.
std::string joinedLines(const lines::Lines& lines) {
  std::string bytes;
  for (const std::string_view l : lines) {
    bytes += l;
    bytes += "\r\n";
  }
  return bytes;
}

}  // namespace

std::string gameJson(const std::string& name, const std::vector<PageFile>& files) {
  std::string json = "{\"name\":";
  appendJsonString(json, name);
  json += ",\"files\":[";
  for (std::size_t i = 0; i < files.size(); ++i) {
    if (i > 0) json += ',';
    json += '[';
    appendJsonString(json, files[i].first);
    // Base64 needs no escaping: its alphabet has no quote, backslash or "<".
    json += ",\"" + base64(files[i].second) + "\"]";
  }
  return json + "]}";
}

Result<std::string> fillTemplate(const std::string& page, const std::string& json) {
  const std::size_t at = page.find(kGameElement);
  if (at == std::string::npos)
    return Status::failure("it holds no game element " + kGameElement);
  // Searching again from one character further finds a second element, which would leave it open
  // which one the page reads.
  if (page.find(kGameElement, at + 1) != std::string::npos)
    return Status::failure("it holds more than one game element " + kGameElement);
  const std::size_t start = at + kGameElement.size();
  const std::size_t end = page.find("</script>", start);
  if (end == std::string::npos) return Status::failure("its game element is never closed");
  // The tail starts at "</script>" itself, so the closing tag stays and just the text between the
  // tags is replaced.
  return page.substr(0, start) + json + page.substr(end);
}

int exportCommand(const std::string& path, const ExportOptions& options, std::ostream& out,
                  std::ostream& err) {
  const Result<GameSource> located = locateGame(path);
  if (!located) {
    err << kCommand << ": " << located.error() << "\n";
    return 2;
  }
  const GameSource& source = *located;
  const LoadedGame loaded(source);
  const Form1& form = loaded.form;

  platform::posix::PosixFiles files(source.executable);
  const std::string pageName =
      options.jspi ? "web/vantorel-web-jspi.html" : "web/vantorel-web.html";
  const std::string runtime =
      options.runtime.empty() ? platform::posix::PosixFiles().executableFolder() + "/" + pageName
                              : options.runtime;
  if (!files.exists(runtime)) {
    err << kCommand << ": no web runtime " << runtime << " (a build with emscripten makes dist/"
        << pageName << "; name one with --runtime FILE)\n";
    return 1;
  }
  const Result<std::string> page = files.readBytes(runtime);
  if (!page) {
    err << kCommand << ": " << page.error() << "\n";
    return 1;
  }

  std::vector<PageFile> pageFiles;
  const std::string cards = source.folder + "/cards.txt";
  if (options.testing) {
    // The lines of a compiled game are put together again from the loaded form; a cards.txt goes
    // in byte for byte.
    Result<std::string> bytes = source.compiled ? joinedLines(form.List2) : files.readBytes(cards);
    if (!bytes) {
      err << kCommand << ": " << bytes.error() << "\n";
      return 1;
    }
    pageFiles.emplace_back("cards.txt", std::move(*bytes));
  } else {
    // A line number of 0 means there is nothing to refuse. The lines of a source that is already
    // compiled are not searched.
    if (const std::size_t line = source.compiled ? 0 : gamefile::firstMarkerLine(form.List2)) {
      err << kCommand << ": " << source.shown << ":" << line << ": "
          << gamefile::markerLineError() << "\n";
      return 1;
    }
    // What compile appends to a runtime: the page is the runtime.
    Result<std::string> compiled = gamefile::compiledBytes(std::string(), form.List2);
    if (!compiled) {
      err << kCommand << ": " << compiled.error() << "\n";
      return 1;
    }
    pageFiles.emplace_back("vantorel", std::move(*compiled));
  }

  // Holds the paths already in the page, relative to the game folder and after resolving. Two
  // names that lead to one file, or a menu sound the game also names, are therefore stored once. A
  // repeat returns true because the file is there; false is kept for a file that cannot be read,
  // which ends the export.
  std::set<std::string> taken;
  auto add = [&](const std::string& file) {
    const std::string resolved = files.resolve(file);
    const std::string inside = insideFolder(source.folder, resolved);
    if (!taken.insert(inside).second) return true;
    Result<std::string> bytes = files.readBytes(resolved);
    if (!bytes) {
      err << kCommand << ": " << bytes.error() << "\n";
      return false;
    }
    pageFiles.emplace_back(toUtf8(inside), std::move(*bytes));
    return true;
  };
  std::size_t media = 0;
  for (const NamedMedia& n : mediaOf(form.List2)) {
    // The files the folder lacks are told below as check tells them.
    const std::optional<std::string> file = mediaFile(source.folder, source.folder + "/" + n.name);
    if (!file || !files.exists(*file)) continue;
    if (!add(*file)) return 1;
    // Counts the names that were found, so two names for one file count as two here though its
    // bytes are stored once.
    ++media;
  }
  // Of all that checkGame finds, just the missing files matter to the page; other mistakes in the
  // game neither stop the export nor change its result.
  std::vector<std::string> lacking;
  for (const Finding& f : checkGame(source).findings)
    if (f.missingFile) lacking.push_back(findingLine(source, f));
  std::vector<std::string> menuSounds;
  if (const std::string menu = menuFolder(files, source.folder); menu.empty()) {
    lacking.push_back(source.folder + " has no sounds/menu folder, so the page has no menu sounds");
  } else {
    std::error_code ec;
    for (const fs::directory_entry& e : fs::directory_iterator(menu, ec))
      if (e.is_regular_file() && text::iequals(e.path().extension().string(), ".wav"))
        menuSounds.push_back(e.path().string());
    // A directory is listed in no fixed order; sorting gives the same page for the same folder.
    std::sort(menuSounds.begin(), menuSounds.end());
    for (const std::string& s : menuSounds)
      if (!add(s)) return 1;
  }

  // The same name serves inside the page and, cleaned by gameFileName, as the default file name:
  // "The lamp: a walk" is written to "The lamp a walk.html".
  const std::string name = gameName(form, source.folder);
  const Result<std::string> filled = fillTemplate(*page, gameJson(name, pageFiles));
  if (!filled) {
    err << kCommand << ": " << runtime << " is no page of the web runtime: " << filled.error()
        << "\n";
    return 1;
  }
  const std::string output = options.output.empty()
                                 ? source.folder + "/" + gameFileName(name) + ".html"
                                 : options.output;
  // Tested before the write, by file and not by spelling, because the output would otherwise take
  // the place of the template or of the game it was made from.
  for (const std::string& kept : {runtime, source.compiled ? source.executable : cards})
    if (files.sameFile(output, kept)) {
      err << kCommand << ": " << output << " is " << kept
          << " itself, which the page would replace (name another --output)\n";
      return 1;
    }
  if (const Status written = files.writeBytesAtomic(output, *filled, ""); !written) {
    err << kCommand << ": " << written.error << "\n";
    return 1;
  }

  out << "exported " << source.shown << " into " << output << " (" << filled->size()
      << " bytes):\n"
      << (options.testing ? "  cards.txt, in the testing phase; Shift+Space offers the players' page\n"
                          : "  the compiled game; players open the page in a browser\n")
      << "  " << media << (media == 1 ? " sound or music file" : " sound and music files")
      << " the game names\n"
      << "  " << menuSounds.size() << " menu sounds in sounds/menu\n";
  // The page is already written at this point. The list goes to out and the count to err, and the
  // result of 1 tells a script that something is lacking.
  for (const std::string& l : lacking) out << l << "\n";
  if (!lacking.empty())
    err << kCommand << ": the page lacks " << lacking.size()
        << (lacking.size() == 1 ? " file" : " files") << " (see above); it plays without them\n";
  return lacking.empty() ? 0 : 1;
}

}  // namespace vt::author
