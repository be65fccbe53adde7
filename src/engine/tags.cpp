#include "engine/tags.h"

#include <array>
#include <bit>
#include <cstdint>
#include <iterator>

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

// For each first byte, the keywords that start with it: bit i for keywords[i].
constexpr auto kStartingWith = [] {
  static_assert(std::size(keywords) <= 32);
  std::array<std::uint32_t, 256> masks{};
  for (std::size_t i = 0; i < std::size(keywords); ++i)
    masks[static_cast<unsigned char>(keywords[i].text[0])] |= std::uint32_t{1} << i;
  return masks;
}();

}  // namespace

Recognised recognise(std::string_view tag) {
  if (tag.empty()) return {};
  // Only the keywords that start with the tag's first letter can match.
  const auto first = static_cast<unsigned char>(text::upperChar(tag[0]));
  for (std::uint32_t left = kStartingWith[first]; left != 0; left &= left - 1) {
    const Keyword& k = keywords[std::countr_zero(left)];
    if (text::istartsWith(tag, k.text)) return {k.rule, tag.substr(k.text.size())};
  }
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
