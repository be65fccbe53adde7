#include "gamefile/gamelines.h"

#include <algorithm>

#include "base/limits.h"
#include "base/text.h"

namespace vt::gamefile {

namespace {

struct KeyWord {
  std::string_view word;
  LineKey key;
};

// No key is the beginning of another, so the order does not matter.
constexpr KeyWord kKeys[] = {
    {"TITLE=", LineKey::Title},     {"ABOUT=", LineKey::About},
    {"MP3=", LineKey::Mp3},         {"VOLUME=", LineKey::Volume},
    {"KEY ", LineKey::Key},         {"VAR=$", LineKey::Var},
    {"$", LineKey::VarValue},       {"GOOD=", LineKey::Good},
    {"BAD=", LineKey::Bad},         {"MONEY=", LineKey::Money},
    {"HEALTH=", LineKey::Health},   {"POWER=", LineKey::Power},
    {"CARD=", LineKey::Card},       {"TEXT=", LineKey::Text},
    {"TYPE=", LineKey::Type},
};

// "OPTION" or "ACTION", a digit 1..7 and "=": most lines of a game.
LineMatch slotLine(std::string_view line) {
  if (line.size() < 8 || line[7] != '=' || line[6] < '1' || line[6] > '7') return {};
  const int slot = line[6] - '0';
  if (text::istartsWith(line, "OPTION")) return {LineKey::Option, slot, line.substr(8)};
  if (text::istartsWith(line, "ACTION")) return {LineKey::Action, slot, line.substr(8)};
  return {};
}

}  // namespace

LineMatch matchLine(std::string_view line) {
  if (line.empty()) return {};
  // Most keys differ in their first letter: a cheap test before the full one.
  const char first = text::upperChar(line[0]);
  if (first == 'O' || first == 'A')
    if (const LineMatch m = slotLine(line); m.key != LineKey::None) return m;
  for (const KeyWord& k : kKeys)
    if (k.word[0] == first && text::istartsWith(line, k.word))
      return {k.key, 0, line.substr(k.word.size())};
  return {};
}

const std::string& codeMarker() {
  // Kept in 16-bit characters and read through a volatile pointer, so the
  // compiler cannot fold the six marker bytes into the binary.
  static const char16_t wide[] = u"*CODE*";
  static const std::string marker = [] {
    const volatile char16_t* p = wide;
    std::string s;
    for (std::size_t i = 0; i + 1 < sizeof wide / sizeof wide[0]; ++i)
      s += static_cast<char>(p[i]);
    return s;
  }();
  return marker;
}

bool nextSectionLine(std::string_view bytes, std::size_t& pos, std::string_view& line) {
  const std::string_view marker = codeMarker();
  // The line pending is the run of bytes from `start`; a marker in it
  // empties it, and the two bytes after a marker are skipped, whatever they
  // are. Before the first marker nothing ends a line.
  std::size_t start = pos;
  if (start == 0) {
    const std::size_t first = bytes.find(marker);
    if (first == std::string_view::npos) {
      if (bytes.empty()) return false;
      line = bytes;
      pos = bytes.size();
      return true;
    }
    start = first + marker.size() + 2;
  }
  // The next CR LF at or after start (the size when there is none), looked
  // for again only once start has passed it, so each byte is scanned once;
  // start is past the first marker, so 0 is always passed.
  std::size_t crlf = 0;
  while (start < bytes.size()) {
    if (crlf < start) crlf = std::min(bytes.find("\r\n", start), bytes.size());
    if (const std::size_t at = bytes.substr(0, crlf).find(marker, start);
        at != std::string_view::npos) {
      start = at + marker.size() + 2;
      continue;
    }
    line = bytes.substr(start, crlf - start);
    pos = crlf == bytes.size() ? crlf : crlf + 2;
    return true;
  }
  pos = bytes.size();
  return false;
}

namespace {

Status tooBig(const std::string& name) {
  return Status::failure(name + " is larger than " + limits::kMaxGameFileText +
                         ", the most a game file may be");
}

}  // namespace

Result<std::string> readGameFile(platform::Files& files, const std::string& path,
                                 const std::string& name) {
  // One byte over the limit tells a file that is too big without reading it all.
  Result<std::string> bytes = files.readHead(path, limits::kMaxGameFileBytes + 1);
  if (!bytes) return Status::failure(name + " could not be read (" + bytes.error() + ")");
  if (bytes->size() > limits::kMaxGameFileBytes) return tooBig(name);
  return bytes;
}

Result<std::string> readGameSection(platform::Files& files, const std::string& path,
                                    const std::string& name) {
  Result<platform::Files::Tail> tail =
      files.readFromMarker(path, codeMarker(), limits::kMaxGameFileBytes + 1);
  if (!tail) return Status::failure(name + " could not be read (" + tail.error() + ")");
  if (tail->fileBytes > limits::kMaxGameFileBytes) return tooBig(name);
  return std::move(tail->bytes);
}

bool holdsMarker(std::string_view bytes) {
  return bytes.find(codeMarker()) != std::string_view::npos;
}

std::string markerLineError() {
  return "the line holds " + codeMarker() +
         ", which marks where a compiled game's lines begin: compiled, the line would lose "
         "all before it and the two characters after it; write it another way (*code* in small "
         "letters is no marker)";
}

}  // namespace vt::gamefile
