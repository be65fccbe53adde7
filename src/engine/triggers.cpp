#include <algorithm>
#include <unordered_map>
#include <vector>

#include "base/text.h"
#include "engine/rules.h"

namespace vt::engine {

namespace {

struct Marker {
  char op;  // '=', '>' or '<'
  std::int64_t number;
  auto operator<=>(const Marker&) const = default;
};

// A greater or less marker is satisfied by the value (greater ones only
// from 1 up); equal ones are handled apart because they go away.
bool satisfies(const Marker& m, std::int64_t value) {
  return (m.op == '>' && m.number >= 1 && m.number < value) || (m.op == '<' && m.number > value);
}

// A marker of one stem in one card.
struct Placed {
  std::int64_t number;
  int card;
  auto operator<=>(const Placed&) const = default;
};

// The markers of one stem by operator, each list sorted by number and then
// card, so a scan finds the satisfied ones as ranges.
struct StemMarkers {
  std::vector<Placed> equal, greater, less;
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

// The markers of each stem are read once, from the cards the card index
// finds "[When" in; a deletion has its cards read again. The index
// belongs to one card table value (a new table comes without one); it is
// made afresh when cardcount moves, as when cards are added in place.
struct TriggerIndex {
  int cardcount = -1;
  std::unordered_map<std::string, StemMarkers> byStem;  // key: stem in capitals
};

namespace {

TriggerIndex& indexOf(CardTable& table) {
  const int cards = std::clamp(table.cardcount, 0, static_cast<int>(table.cards.size()) - 1);
  std::shared_ptr<TriggerIndex>& index = table.triggerindex.index;
  if (index && index->cardcount == cards) return *index;
  index = std::make_shared<TriggerIndex>();
  index->cardcount = cards;
  return *index;
}

// The markers of `stem` in one card's first action, into the stem's lists.
void addMarkers(StemMarkers& s, const Form1& f, int card, std::string_view stem) {
  for (const Marker& m : markersOf(f.game.cards[card].cardaction[1], stem)) {
    if (m.op == '=') s.equal.push_back({m.number, card});
    else if (m.op == '<') s.less.push_back({m.number, card});
    else if (m.number >= 1) s.greater.push_back({m.number, card});
  }
}

void sortMarkers(StemMarkers& s) {
  for (std::vector<Placed>* v : {&s.equal, &s.greater, &s.less}) std::sort(v->begin(), v->end());
}

const StemMarkers& markersFor(Form1& f, TriggerIndex& index, std::string_view stem) {
  auto [it, added] = index.byStem.try_emplace(text::upper(stem));
  StemMarkers& s = it->second;
  if (!added) return s;
  for (int i : cardIndex(f.game).marked) addMarkers(s, f, i, stem);
  sortMarkers(s);
  return s;
}

// After a deletion in `cards` (ascending): every stem read so far reads
// those cards afresh, as a deletion may also join text into markers of
// other stems. The key is the stem in capitals, which finds the same.
void reread(const Form1& f, TriggerIndex& index, const std::vector<int>& cards) {
  const auto changed = [&](const Placed& p) {
    return std::binary_search(cards.begin(), cards.end(), p.card);
  };
  for (auto& [stem, s] : index.byStem) {
    for (std::vector<Placed>* v : {&s.equal, &s.greater, &s.less}) std::erase_if(*v, changed);
    for (int card : cards) addMarkers(s, f, card, stem);
    sortMarkers(s);
  }
}

// The first marker whose number is not below n.
std::vector<Placed>::const_iterator from(const std::vector<Placed>& v, std::int64_t n) {
  return std::partition_point(v.begin(), v.end(), [n](const Placed& p) { return p.number < n; });
}

// The first marker whose number is above n.
std::vector<Placed>::const_iterator after(const std::vector<Placed>& v, std::int64_t n) {
  return std::partition_point(v.begin(), v.end(), [n](const Placed& p) { return p.number <= n; });
}

}  // namespace

void triggerScan(Form1& f, std::string_view stem, std::int64_t value) {
  TriggerIndex& index = indexOf(f.game);
  const StemMarkers& m = markersFor(f, index, stem);
  std::vector<int> entering;  // one card number per satisfied marker
  std::vector<int> rewritten;  // ascending, as the equal range is
  std::string firedEqual;  // made only when an equal marker fires
  for (auto p = from(m.equal, value), end = after(m.equal, value); p != end; ++p) {
    if (firedEqual.empty()) firedEqual = std::string(stem) + "=" + text::numtext(value) + "]";
    entering.push_back(p->card);
    if (replaceExact(f.game.cards[p->card].cardaction[1], firedEqual, ""))
      rewritten.push_back(p->card);
  }
  const auto kept = [&](int card) {
    return !std::binary_search(rewritten.begin(), rewritten.end(), card);
  };
  for (auto p = m.greater.begin(), end = from(m.greater, value); p != end; ++p)
    if (kept(p->card)) entering.push_back(p->card);
  for (auto p = after(m.less, value); p != m.less.end(); ++p)
    if (kept(p->card)) entering.push_back(p->card);
  // A rewritten card is judged by what the deletion left of it.
  for (int card : rewritten)
    for (const Marker& marker : markersOf(f.game.cards[card].cardaction[1], stem))
      if (satisfies(marker, value)) entering.push_back(card);
  std::sort(entering.begin(), entering.end());
  for (int card : entering) f.shufflein(f.play.List1, card);
  if (!rewritten.empty()) reread(f, index, rewritten);
}

}  // namespace vt::engine
