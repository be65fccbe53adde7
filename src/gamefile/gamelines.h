#pragma once
#include <string>
#include <string_view>
#include <vector>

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

// The game lines behind the first marker of an executable's bytes, in one
// linear pass. `markerSeen` tells whether there was a marker at all. Only
// CR LF ends a line here (compile writes nothing else), so a lone CR or LF
// stays inside its line as compiled games have always read it.
std::vector<std::string> extractSection(std::string_view bytes, bool& markerSeen);

}  // namespace vt::gamefile
