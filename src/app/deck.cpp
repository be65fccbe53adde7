#include "app/deck.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "app/form1.h"
#include "base/text.h"
#include "engine/rules.h"

namespace vt {

// ---- the deck's tree

Deck::Deck(std::initializer_list<int> cards) : Deck(std::vector<int>(cards)) {}

Deck::Deck(const std::vector<int>& cards) { build(cards); }

std::size_t Deck::childAt(const Node& n, std::size_t& place, bool end) {
  std::size_t i = 0;
  while (i + 1 < n.counts.size() && (end ? place > n.counts[i] : place >= n.counts[i]))
    place -= n.counts[i++];
  return i;
}

int Deck::at(std::size_t place) const {
  Index n = root_;
  while (!node(n).leaf) n = node(n).children[childAt(node(n), place, false)];
  return node(n).cards[place];
}

void Deck::insert(std::size_t place, int card) {
  if (root_ == kNone) root_ = newNode(true);
  const Index half = insertInto(root_, place, card);
  ++size_;
  if (half == kNone) return;
  const Index top = newNode(false);
  Node& t = node(top);
  t.children = {root_, half};
  t.counts = {countOf(root_), countOf(half)};
  root_ = top;
}

void Deck::erase(std::size_t place) {
  if (eraseFrom(root_, place)) root_ = kNone;
  --size_;
  // A root left with one child gives way to it, so the tree gets lower again.
  while (root_ != kNone && !node(root_).leaf && node(root_).children.size() == 1) {
    const Index only = node(root_).children.front();
    drop(root_);
    root_ = only;
  }
}

void Deck::moveToTop(std::size_t place) {
  const int card = at(place);
  erase(place);
  insert(0, card);
}

void Deck::clear() {
  nodes_.clear();
  free_.clear();
  root_ = kNone;
  size_ = 0;
}

std::vector<int> Deck::cards() const {
  std::vector<int> all;
  all.reserve(size_);
  forEach([&](int card) { all.push_back(card); });
  return all;
}

std::size_t Deck::countOf(Index n) const {
  const Node& x = node(n);
  if (x.leaf) return x.cards.size();
  std::size_t count = 0;
  for (std::size_t c : x.counts) count += c;
  return count;
}

Deck::Index Deck::newNode(bool leaf) {
  if (!free_.empty()) {
    const Index n = free_.back();
    free_.pop_back();
    node(n).leaf = leaf;
    return n;
  }
  if (nodes_.size() >= kNone) throw std::bad_alloc();  // beyond 32-bit numbers
  nodes_.emplace_back().leaf = leaf;
  return static_cast<Index>(nodes_.size() - 1);
}

void Deck::drop(Index n) {
  node(n) = {};  // its memory goes back too
  free_.push_back(n);
}

// A node that grows past its most splits in two halves; the parent takes the
// right one in. References into nodes_ are taken again after newNode.
Deck::Index Deck::insertInto(Index n, std::size_t place, int card) {
  if (node(n).leaf) {
    std::vector<int>& cards = node(n).cards;
    cards.insert(cards.begin() + static_cast<std::ptrdiff_t>(place), card);
    if (cards.size() <= kLeafMost) return kNone;
    const Index half = newNode(true);
    std::vector<int>& left = node(n).cards;
    node(half).cards.assign(left.begin() + kLeafMost / 2, left.end());
    left.resize(kLeafMost / 2);
    return half;
  }
  const std::size_t i = childAt(node(n), place, true);
  const Index split = insertInto(node(n).children[i], place, card);
  Node& x = node(n);
  ++x.counts[i];
  if (split == kNone) return kNone;
  const std::size_t moved = countOf(split);
  x.counts[i] -= moved;
  x.children.insert(x.children.begin() + static_cast<std::ptrdiff_t>(i + 1), split);
  x.counts.insert(x.counts.begin() + static_cast<std::ptrdiff_t>(i + 1), moved);
  if (x.children.size() <= kFanMost) return kNone;
  const Index half = newNode(false);
  Node& left = node(n);
  Node& right = node(half);
  const auto middle = static_cast<std::ptrdiff_t>(kFanMost / 2 + 1);
  right.children.assign(left.children.begin() + middle, left.children.end());
  right.counts.assign(left.counts.begin() + middle, left.counts.end());
  left.children.resize(kFanMost / 2 + 1);
  left.counts.resize(kFanMost / 2 + 1);
  return half;
}

// Empty nodes are given up on the way back; nodes are never merged, so the
// tree is as high as the largest deck it held needed, and lower again once
// its root has a single child.
bool Deck::eraseFrom(Index n, std::size_t place) {
  if (node(n).leaf) {
    std::vector<int>& cards = node(n).cards;
    cards.erase(cards.begin() + static_cast<std::ptrdiff_t>(place));
    if (!cards.empty()) return false;
    drop(n);
    return true;
  }
  const std::size_t i = childAt(node(n), place, false);
  const bool gone = eraseFrom(node(n).children[i], place);
  Node& x = node(n);
  if (!gone) {
    --x.counts[i];
    return false;
  }
  x.children.erase(x.children.begin() + static_cast<std::ptrdiff_t>(i));
  x.counts.erase(x.counts.begin() + static_cast<std::ptrdiff_t>(i));
  if (!x.children.empty()) return false;
  drop(n);
  return true;
}

// Half-full nodes, level by level, so later insertions seldom split.
void Deck::build(const std::vector<int>& cards) {
  clear();
  size_ = cards.size();
  std::vector<Index> level;
  for (std::size_t from = 0; from < cards.size(); from += kLeafMost / 2) {
    const Index leaf = newNode(true);
    const std::size_t to = std::min(cards.size(), from + kLeafMost / 2);
    node(leaf).cards.assign(cards.begin() + static_cast<std::ptrdiff_t>(from),
                            cards.begin() + static_cast<std::ptrdiff_t>(to));
    level.push_back(leaf);
  }
  while (level.size() > 1) {
    std::vector<Index> above;
    for (std::size_t from = 0; from < level.size(); from += kFanMost / 2) {
      const Index inner = newNode(false);
      for (std::size_t i = from; i < std::min(level.size(), from + kFanMost / 2); ++i) {
        const std::size_t count = countOf(level[i]);
        Node& x = node(inner);
        x.children.push_back(level[i]);
        x.counts.push_back(count);
      }
      above.push_back(inner);
    }
    level = std::move(above);
  }
  root_ = level.empty() ? kNone : level.front();
}

// ---- the game's deck

bool startingcard(const Card& card) {
  return text::ifind(card.cardaction[1], "[Start]") != std::string::npos;
}

int lastnamedcard(const CardTable& table) {
  int last = std::min(table.cardcount, static_cast<int>(table.cards.size()) - 1);
  while (last > 0 && table.cards[last].cardname.empty()) --last;
  return last;
}

namespace {

bool blank(const Card& c) {
  const auto empty = [](const std::string& s) { return s.empty(); };
  return c.cardname.empty() && c.cardtext.empty() && c.cardtype.empty() &&
         std::all_of(c.cardoption.begin(), c.cardoption.end(), empty) &&
         std::all_of(c.cardaction.begin(), c.cardaction.end(), empty);
}

// to = from, with the card slots that are blank in both passed over: most
// of a table's thousand are, and a new game's copy is most of its cost.
// A table that still shares from's card index was copied from it and has
// since been played at most, which changes only the first actions of the
// marked cards (engine/rules.h); those alone are copied back.
// The card vectors stand aside while the rest is assigned, and come back
// however the assignment ends.
void assignTable(CardTable& to, CardTable& from) {
  const bool played = from.cardindex && to.cardindex == from.cardindex &&
                      to.cards.size() == from.cards.size();
  struct Aside {
    CardTable &to, &from;
    std::vector<Card> toCards = std::move(to.cards), fromCards = std::move(from.cards);
    ~Aside() {
      to.cards = std::move(toCards);
      from.cards = std::move(fromCards);
    }
  } aside{to, from};
  to = from;
  if (played) {
    for (int i : from.cardindex->marked)
      aside.toCards[i].cardaction[1] = aside.fromCards[i].cardaction[1];
    return;
  }
  aside.toCards.resize(aside.fromCards.size());
  for (std::size_t i = 0; i < aside.fromCards.size(); ++i)
    if (!blank(aside.fromCards[i]) || !blank(aside.toCards[i])) aside.toCards[i] = aside.fromCards[i];
}

}  // namespace

void Form1::newgame() {
  // Made once for the loaded table; every game's copy shares it.
  const engine::CardIndex& index = engine::cardIndex(loaded.game);
  assignTable(game, loaded.game);
  play = loaded.play;
  // Highest number first: each card lands above the bottom one, so the
  // highest starting card ends up last in the deck. Only nameless cards at
  // the very end drop out of cardcount (they stay in the deck); one before
  // a named card stays.
  for (auto card = index.starting.rbegin(); card != index.starting.rend(); ++card)
    shufflein(play.List1, *card);
  game.cardcount = lastnamedcard(game);
}

bool Form1::drawcard() {
  if (play.List1.empty()) return false;
  play.currentcard = play.List1.front();
  play.List1.popFront();
  return true;
}

void Form1::shufflein(Deck& list, int n) {
  const double r = port.random.next();
  auto at = static_cast<std::size_t>(std::floor(r * static_cast<double>(list.size())));
  if (at > list.size()) at = list.size();
  list.insert(at, n);
}

}  // namespace vt
