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

}  // namespace vt::gamefile
