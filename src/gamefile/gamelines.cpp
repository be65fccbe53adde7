#include "gamefile/gamelines.h"

#include "base/text.h"

namespace vt::gamefile {

namespace {

struct KeyWord {
  std::string_view word;
  LineKey key;
  int slot;
};

// No key is the beginning of another, so the order does not matter.
constexpr KeyWord kKeys[] = {
    {"TITLE=", LineKey::Title, 0},     {"ABOUT=", LineKey::About, 0},
    {"MP3=", LineKey::Mp3, 0},         {"VOLUME=", LineKey::Volume, 0},
    {"KEY ", LineKey::Key, 0},         {"VAR=$", LineKey::Var, 0},
    {"$", LineKey::VarValue, 0},       {"GOOD=", LineKey::Good, 0},
    {"BAD=", LineKey::Bad, 0},         {"MONEY=", LineKey::Money, 0},
    {"HEALTH=", LineKey::Health, 0},   {"POWER=", LineKey::Power, 0},
    {"CARD=", LineKey::Card, 0},       {"TEXT=", LineKey::Text, 0},
    {"TYPE=", LineKey::Type, 0},
    {"OPTION1=", LineKey::Option, 1},  {"OPTION2=", LineKey::Option, 2},
    {"OPTION3=", LineKey::Option, 3},  {"OPTION4=", LineKey::Option, 4},
    {"OPTION5=", LineKey::Option, 5},  {"OPTION6=", LineKey::Option, 6},
    {"OPTION7=", LineKey::Option, 7},
    {"ACTION1=", LineKey::Action, 1},  {"ACTION2=", LineKey::Action, 2},
    {"ACTION3=", LineKey::Action, 3},  {"ACTION4=", LineKey::Action, 4},
    {"ACTION5=", LineKey::Action, 5},  {"ACTION6=", LineKey::Action, 6},
    {"ACTION7=", LineKey::Action, 7},
};

bool endsWith(std::string_view bytes, std::size_t from, std::size_t end,
              std::string_view tail) {
  return end - from >= tail.size() &&
         bytes.substr(end - tail.size(), tail.size()) == tail;
}

}  // namespace

LineMatch matchLine(std::string_view line) {
  if (line.empty()) return {};
  // Most keys differ in their first letter: a cheap test before the full one.
  const char first = text::upperChar(line[0]);
  for (const KeyWord& k : kKeys)
    if (k.word[0] == first && text::istartsWith(line, k.word))
      return {k.key, k.slot, line.substr(k.word.size())};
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

std::vector<std::string> extractSection(std::string_view bytes, bool& markerSeen) {
  const std::string_view marker = codeMarker();
  std::vector<std::string> lines;
  markerSeen = false;
  // The pending text is always the run of bytes [start, p]: it is only ever
  // appended to or emptied.
  std::size_t start = 0;
  for (std::size_t p = 0; p < bytes.size(); ++p) {
    const std::size_t end = p + 1;
    if (markerSeen && endsWith(bytes, start, end, "\r\n")) {
      lines.emplace_back(bytes.substr(start, end - 2 - start));
      start = end;
    }
    if (endsWith(bytes, start, end, marker)) {
      markerSeen = true;
      p += 2;  // the two bytes after a marker are skipped, whatever they are
      start = p + 1;
    }
  }
  if (start < bytes.size()) lines.emplace_back(bytes.substr(start));
  return lines;
}

}  // namespace vt::gamefile
