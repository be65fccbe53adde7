#pragma once
#include <string_view>

// The action tag language: how an action string is cut into tags and which
// rule a tag names. Shared by the interpreter and the author tools.
namespace vt::engine {

enum class TagRule {
  None, NextCard, Add, Remove, RemoveAll, Mp3, Wav, Variable, Bad, Good,
  Money, Health, Power, OnlyIfVar, IfBad, IfGood, IfMoney, IfHealth, IfPower,
  End, Clear
};

struct Recognised {
  TagRule rule = TagRule::None;
  std::string_view argument;  // the rest of the tag after the keyword
};

// The keywords in the order they are tried; the first whose characters match
// (in capitals) decides.
Recognised recognise(std::string_view tag);

enum class PieceError { None, NoClosingBracket, EmptyPiece };

// Takes the next tag off `rest` (the text up to the first "]", its first
// character dropped). Returns why the action fails there, or None.
PieceError nextTag(std::string_view& rest, std::string_view& tag);

}  // namespace vt::engine
