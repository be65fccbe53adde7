#pragma once
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <vector>

namespace vt {

// A pile of card numbers, entry 0 on top, that takes a card in or out at
// any place in logarithmic time, so shuffling many cards in stays fast.
// It is a counted B-tree: the cards lie in order in leaves of a few hundred,
// and each inner node keeps how many cards lie below each of its children,
// so a place is found by counting down from the root. It uses no random
// numbers: the same operations always give the same deck.
class Deck {
 public:
  Deck() = default;
  Deck(std::initializer_list<int> cards);
  explicit Deck(const std::vector<int>& cards);

  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  // The entry at a place below size(); front() is at(0).
  int at(std::size_t place) const;
  int front() const { return at(0); }

  // Puts a card at a place from 0 (on top) to size() (at the bottom).
  void insert(std::size_t place, int card);
  // Takes out the entry at a place below size().
  void erase(std::size_t place);
  void popFront() { erase(0); }
  // Takes the entry at a place below size() to the top; the rest keep their order.
  void moveToTop(std::size_t place);
  void clear();

  // The place of the first entry, from the top, that matches.
  template <class Match>
  std::optional<std::size_t> findFirst(Match match) const {
    std::size_t place = 0;
    std::optional<std::size_t> found;
    visit([&](int card) {
      if (match(card)) found = place;
      ++place;
      return !found;
    });
    return found;
  }

  // Takes out every entry that matches, in one pass; gives how many.
  template <class Match>
  std::size_t eraseIf(Match match) {
    std::vector<int> kept;
    kept.reserve(size_);
    forEach([&](int card) {
      if (!match(card)) kept.push_back(card);
    });
    const std::size_t erased = size_ - kept.size();
    if (erased != 0) build(kept);
    return erased;
  }

  // Calls see(card) from the top down.
  template <class See>
  void forEach(See see) const {
    visit([&](int card) {
      see(card);
      return true;
    });
  }

  std::vector<int> cards() const;

  friend bool operator==(const Deck& a, const Deck& b) { return a.cards() == b.cards(); }

 private:
  using Index = std::uint32_t;
  static constexpr Index kNone = ~Index{0};
  static constexpr std::size_t kLeafMost = 512;  // cards in a leaf
  static constexpr std::size_t kFanMost = 64;    // children of an inner node

  struct Node {
    bool leaf = true;
    std::vector<int> cards;           // a leaf's, in order
    std::vector<Index> children;      // an inner node's, in order
    std::vector<std::size_t> counts;  // cards below each child
  };

  Node& node(Index n) { return nodes_[n]; }
  const Node& node(Index n) const { return nodes_[n]; }
  std::size_t countOf(Index n) const;
  Index newNode(bool leaf);
  void drop(Index n);
  // The child of inner node n that holds `place`, which becomes the place
  // in that child; `end` lets the place be just past the child's last card.
  static std::size_t childAt(const Node& n, std::size_t& place, bool end);
  // Inserts into subtree n; gives the new right half when n had to split.
  Index insertInto(Index n, std::size_t place, int card);
  // Erases from subtree n; true when n is left empty (and is gone).
  bool eraseFrom(Index n, std::size_t place);
  void build(const std::vector<int>& cards);

  // Calls see(card) in deck order while it gives true.
  template <class See>
  void visit(See see) const {
    if (root_ != kNone) visitFrom(root_, see);
  }
  template <class See>
  bool visitFrom(Index n, See& see) const {
    const Node& x = node(n);
    if (x.leaf) {
      for (int card : x.cards)
        if (!see(card)) return false;
      return true;
    }
    for (Index child : x.children)
      if (!visitFrom(child, see)) return false;
    return true;
  }

  std::vector<Node> nodes_;
  std::vector<Index> free_;  // nodes given up, for reuse
  Index root_ = kNone;
  std::size_t size_ = 0;
};

}  // namespace vt
