#include <algorithm>
#include <unordered_map>
#include <vector>

#include "app/text.h"
#include "engine/rules.h"

namespace vt::engine {

namespace {

struct Marker {
  char op;  // '=', '>' or '<'
  std::int64_t number;
  auto operator<=>(const Marker&) const = default;
};

struct MarkedCard {
  int card;
  std::vector<Marker> markers;  // distinct, sorted
};

// The number of a marker as the engine writes numbers ("-" for negative, no
// "+", no leading zeros, no blanks), then "]". Anything else never matches.
bool readMarkerNumber(std::string_view s, std::int64_t& value) {
  std::size_t i = 0;
  const bool negative = i < s.size() && s[i] == '-';
  if (negative) ++i;
  const std::size_t first = i;
  const std::uint64_t limit = negative ? std::uint64_t{1} << 63 : (std::uint64_t{1} << 63) - 1;
  std::uint64_t magnitude = 0;
  for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) {
    const unsigned d = static_cast<unsigned>(s[i] - '0');
    if (magnitude > (limit - d) / 10) return false;
    magnitude = magnitude * 10 + d;
  }
  const std::size_t digits = i - first;
  if (digits == 0 || i == s.size() || s[i] != ']') return false;
  if (s[first] == '0' && (digits > 1 || negative)) return false;
  value = negative ? static_cast<std::int64_t>(0 - magnitude) : static_cast<std::int64_t>(magnitude);
  return true;
}

std::vector<Marker> markersOf(std::string_view action, std::string_view stem) {
  std::vector<Marker> found;
  for (std::size_t at = text::ifind(action, stem); at != std::string_view::npos;
       at = text::ifind(action, stem, at + 1)) {
    const std::size_t op = at + stem.size();
    if (op >= action.size()) break;
    const char c = action[op];
    std::int64_t n = 0;
    if ((c == '=' || c == '>' || c == '<') && readMarkerNumber(action.substr(op + 1), n))
      found.push_back({c, n});
  }
  std::sort(found.begin(), found.end());
  found.erase(std::unique(found.begin(), found.end()), found.end());
  return found;
}

}  // namespace

// Only the cards whose first action holds "[When" can ever fire, and a scan
// only ever removes text, so that list holds for the whole run. Per stem, the
// markers of those cards are read once and kept until a deletion changes a
// text.
struct TriggerIndex {
  int cardcount = -1;
  std::uint64_t generation = 0;
  std::vector<int> marked;
  std::unordered_map<std::string, std::vector<MarkedCard>> byStem;  // key: stem in capitals
};

namespace {

TriggerIndex& indexOf(Form1& f) {
  const int cards = std::clamp(f.cardcount, 0, static_cast<int>(f.cards.size()) - 1);
  TriggerIndex* index = f.triggerindex.get();
  if (index && index->cardcount == cards && index->generation == f.cardsgeneration) return *index;
  f.triggerindex = std::make_shared<TriggerIndex>();
  index = f.triggerindex.get();
  index->cardcount = cards;
  index->generation = f.cardsgeneration;
  for (int i = 1; i <= cards; ++i)
    if (text::ifind(f.cards[i].cardaction[1], "[When") != std::string_view::npos)
      index->marked.push_back(i);
  return *index;
}

std::vector<MarkedCard>& cardsHolding(Form1& f, TriggerIndex& index, std::string_view stem) {
  auto [it, added] = index.byStem.try_emplace(text::upper(stem));
  if (added) {
    for (int i : index.marked) {
      std::vector<Marker> m = markersOf(f.cards[i].cardaction[1], stem);
      if (!m.empty()) it->second.push_back({i, std::move(m)});
    }
  }
  return it->second;
}

}  // namespace

void triggerScan(Form1& f, std::string_view stem, std::int64_t value) {
  TriggerIndex& index = indexOf(f);
  std::vector<MarkedCard>& holding = cardsHolding(f, index, stem);
  const std::string firedEqual = std::string(stem) + "=" + text::numtext(value) + "]";
  bool textChanged = false;
  for (MarkedCard& entry : holding) {
    int times = 0;
    if (std::binary_search(entry.markers.begin(), entry.markers.end(), Marker{'=', value})) {
      ++times;
      std::string& action = f.cards[entry.card].cardaction[1];
      if (replaceExact(action, firedEqual, "")) {
        textChanged = true;
        entry.markers = markersOf(action, stem);
      }
    }
    for (const Marker& m : entry.markers) {
      if (m.op == '>' && m.number >= 1 && m.number < value) ++times;
      if (m.op == '<' && m.number > value) ++times;
    }
    for (; times > 0; --times) f.shufflein(f.List1, entry.card);
  }
  // A deletion may join text into markers of other stems; read them afresh.
  if (textChanged) std::erase_if(index.byStem, [&](const auto& s) { return &s.second != &holding; });
}

}  // namespace vt::engine
