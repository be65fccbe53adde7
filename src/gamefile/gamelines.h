#pragma once
#include <string>
#include <string_view>

#include "base/status.h"
#include "platform/files.h"

// The line format of a game file and the game section of a compiled game:
// shared by the loader and the author tools, so both read a game the same way.
namespace vt::gamefile {

enum class LineKey {
  None, Title, About, Mp3, Volume, Key, Var, VarValue, Good, Bad, Money,
  Health, Power, Card, Text, Type, Option, Action
};

struct LineMatch {
  LineKey key = LineKey::None;
  int slot = 0;            // 1..7 for Option and Action
  std::string_view value;  // everything after the key, as written
};

// The key a line carries: its first characters in upper case equal the key.
// VarValue ("$") only says the line starts with "$"; which variable it sets
// is the loader's business.
LineMatch matchLine(std::string_view line);

// The six marker bytes, built at run time so they never stand in a binary.
const std::string& codeMarker();

// The game lines behind the first marker of an executable's bytes, as a
// lines::Splitter (linear over the bytes). Only CR LF ends a line here
// (compile writes nothing else), so a lone CR or LF stays inside its line as
// compiled games have always read it. Without a marker the bytes are one
// line, whole.
bool nextSectionLine(std::string_view bytes, std::size_t& pos, std::string_view& line);

// The bytes of a game file (cards.txt or a compiled game), read as the
// loader and the author tools read it. Fails, with the message the player
// is given, when the file cannot be read or is larger than
// limits::kMaxGameFileBytes; `name` is the file as the message (a sentence
// without its full stop) names it.
Result<std::string> readGameFile(platform::Files& files, const std::string& path,
                                 const std::string& name);

// The lines part of a compiled game: its bytes from the first marker on
// (all of them without one), which the section splitter walks as it walks
// the whole file. Fails as readGameFile does.
Result<std::string> readGameSection(platform::Files& files, const std::string& path,
                                    const std::string& name);

// Whether the bytes hold the marker, exactly as the loader looks for it
// (capitals only). A clean runtime never does; a compiled game does.
bool holdsMarker(std::string_view bytes);

// Why a game line that holds the marker cannot be compiled: the loader
// starts a new line behind every marker (skipping two bytes), so in the
// compiled game the line would lose what stands before it. Check and
// compile both give this text.
std::string markerLineError();

// The number (from 1) of the first game line (of any range of texts) that
// holds the marker; 0 when none does.
template <class LineRange>
std::size_t firstMarkerLine(const LineRange& lines) {
  std::size_t number = 0;
  for (const std::string_view line : lines) {
    ++number;
    if (holdsMarker(line)) return number;
  }
  return 0;
}

}  // namespace vt::gamefile
