#include "engine/tags.h"

#include "base/text.h"

namespace vt::engine {

namespace {

struct Keyword {
  std::string_view text;
  TagRule rule;
};

// Tried in this order; none is the beginning of another.
constexpr Keyword keywords[] = {
    {"NEXTCARD=", TagRule::NextCard}, {"ADD=", TagRule::Add},
    {"REMOVE=", TagRule::Remove},     {"REMOVEALL=", TagRule::RemoveAll},
    {"MP3=", TagRule::Mp3},           {"WAV=", TagRule::Wav},
    {"$", TagRule::Variable},         {"BAD", TagRule::Bad},
    {"GOOD", TagRule::Good},          {"MONEY", TagRule::Money},
    {"HEALTH", TagRule::Health},      {"POWER", TagRule::Power},
    {"ONLYIF$", TagRule::OnlyIfVar},  {"IFBAD", TagRule::IfBad},
    {"IFGOOD", TagRule::IfGood},      {"IFMONEY", TagRule::IfMoney},
    {"IFHEALTH", TagRule::IfHealth},  {"IFPOWER", TagRule::IfPower},
    {"END", TagRule::End},            {"CLEAR", TagRule::Clear},
};

}  // namespace

Recognised recognise(std::string_view tag) {
  if (tag.empty()) return {};
  // Only the keywords that start with the tag's first letter can match.
  const char first = text::upperChar(tag[0]);
  for (const Keyword& k : keywords)
    if (k.text[0] == first && text::istartsWith(tag, k.text))
      return {k.rule, tag.substr(k.text.size())};
  return {};
}

PieceError nextTag(std::string_view& rest, std::string_view& tag) {
  const std::size_t close = rest.find(']');
  if (close == std::string_view::npos) return PieceError::NoClosingBracket;
  const std::string_view piece = rest.substr(0, close);
  rest.remove_prefix(close + 1);
  if (piece.empty()) return PieceError::EmptyPiece;
  // Whatever stands first is dropped; normally it is the "[".
  tag = piece.substr(1);
  return PieceError::None;
}

}  // namespace vt::engine
