#include "app/deck.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "engine_fixture.h"

namespace vt::test {
namespace {

// Random operations on a deck and on a plain vector that does the same;
// after each one they must hold the same cards in the same order.
class DeckModel {
 public:
  // Cards go in within the top `window` places (0: anywhere), so a few leaves
  // fill up and split again and again.
  DeckModel(std::uint64_t seed, std::vector<int> start, std::size_t window)
      : rng_(seed), deck_(start), model_(std::move(start)), window_(window) {}

  void step() {
    auto op = pick(12);
    // A growing deck is never rebuilt, emptied or copied whole.
    if (window_ != 0 && (op == 8 || op == 11)) op = 0;
    if (op < 5 || model_.empty()) {
      const std::size_t end = model_.size() + 1;
      const std::size_t place = pick(window_ == 0 ? end : std::min(end, window_));
      const int card = static_cast<int>(pick(9)) + 1;  // few numbers, so many repeats
      deck_.insert(place, card);
      model_.insert(model_.begin() + static_cast<std::ptrdiff_t>(place), card);
    } else if (op == 5) {
      const std::size_t place = pick(model_.size());
      deck_.erase(place);
      model_.erase(model_.begin() + static_cast<std::ptrdiff_t>(place));
    } else if (op == 6) {
      EXPECT_EQ(deck_.front(), model_.front());
      deck_.popFront();
      model_.erase(model_.begin());
    } else if (op == 7) {
      const std::size_t place = pick(model_.size());
      const int card = model_[place];
      deck_.moveToTop(place);
      model_.erase(model_.begin() + static_cast<std::ptrdiff_t>(place));
      model_.insert(model_.begin(), card);
    } else if (op == 8) {
      const int card = static_cast<int>(pick(9)) + 1;
      const auto is = [card](int entry) { return entry == card; };
      EXPECT_EQ(deck_.eraseIf(is), static_cast<std::size_t>(std::erase_if(model_, is)));
    } else if (op == 9) {
      const int card = static_cast<int>(pick(9)) + 1;
      const auto found = deck_.findFirst([card](int entry) { return entry == card; });
      const auto it = std::find(model_.begin(), model_.end(), card);
      ASSERT_EQ(found.has_value(), it != model_.end());
      if (found) {
        EXPECT_EQ(*found, static_cast<std::size_t>(it - model_.begin()));
      }
    } else if (op == 10) {
      const std::size_t place = pick(model_.size());
      EXPECT_EQ(deck_.at(place), model_[place]);
    } else if (window_ == 0 && pick(20) == 0) {
      deck_.clear();
      model_.clear();
    } else {
      // A copy goes its own way: changing it leaves the original alone.
      Deck copy = deck_;
      copy.insert(0, 1);
      copy.popFront();
      EXPECT_TRUE(copy == deck_);
      copy.insert(pick(copy.size() + 1), 5);
      EXPECT_FALSE(copy == deck_);
    }
  }

  void expectSame() const {
    ASSERT_EQ(deck_.size(), model_.size());
    EXPECT_EQ(deck_.empty(), model_.empty());
    ASSERT_EQ(deck_.cards(), model_);
  }

  const Deck& deck() const { return deck_; }
  const std::vector<int>& model() const { return model_; }

 private:
  std::size_t pick(std::size_t n) {
    return static_cast<std::size_t>(std::uniform_int_distribution<std::uint64_t>(0, n - 1)(rng_));
  }

  std::mt19937_64 rng_;
  Deck deck_;
  std::vector<int> model_;
  std::size_t window_;
};

TEST(DeckTree, FollowsAPlainVectorOverManyRandomOperations) {
  // Small decks, emptied now and then; and decks whose top keeps growing,
  // so leaves and inner nodes split and the root gets higher.
  std::vector<int> large(200000);
  for (std::size_t i = 0; i < large.size(); ++i) large[i] = static_cast<int>(i % 9) + 1;
  const struct {
    std::uint64_t seed;
    std::vector<int> start;
    std::size_t window;
    int steps;
  } cases[] = {{1, {}, 0, 20000},     {2, {}, 0, 20000},          {3, {5, 5}, 0, 20000},
               {4, {}, 1, 40000},     {5, large, 1500, 24000}};
  for (const auto& c : cases) {
    SCOPED_TRACE("seed " + std::to_string(c.seed));
    DeckModel m(c.seed, c.start, c.window);
    for (int i = 0; i < c.steps; ++i) {
      m.step();
      if (i % 97 == 0) {
        ASSERT_NO_FATAL_FAILURE(m.expectSame()) << "after step " << i;
      }
    }
    m.expectSame();
    // Made at once from the same cards, a deck equals the one grown step by step.
    EXPECT_TRUE(Deck(m.model()) == m.deck());
  }
}

TEST(DeckTree, EmptiedFromTheTopAndFilledAgain) {
  std::vector<int> cards(100000);
  for (std::size_t i = 0; i < cards.size(); ++i) cards[i] = static_cast<int>(i * 7 % 1000);
  Deck deck(cards);
  for (std::size_t i = 0; i < cards.size(); ++i) {
    ASSERT_EQ(deck.front(), cards[i]) << "at " << i;
    deck.popFront();
  }
  EXPECT_TRUE(deck.empty());
  EXPECT_EQ(deck.size(), 0u);
  for (int i = 0; i < 3000; ++i) deck.insert(deck.size(), i);
  for (int i = 0; i < 3000; i += 250) EXPECT_EQ(deck.at(static_cast<std::size_t>(i)), i);
  deck.moveToTop(2999);
  EXPECT_EQ(deck.front(), 2999);
  EXPECT_EQ(deck.at(2999), 2998);
}

TEST(DeckTree, MadeFromCardsKeepsTheirOrder) {
  const std::vector<std::vector<int>> cases = {{}, {4}, {4, 4}, {3, 1, 2}, {9, 8, 7, 6, 5, 4, 3, 2, 1}};
  for (const std::vector<int>& cards : cases) {
    const Deck deck(cards);
    EXPECT_EQ(deck.cards(), cards);
    EXPECT_EQ(deck.size(), cards.size());
    for (std::size_t i = 0; i < cards.size(); ++i) EXPECT_EQ(deck.at(i), cards[i]);
  }
  EXPECT_EQ(Deck({2, 7}).cards(), (std::vector<int>{2, 7}));
  EXPECT_FALSE(Deck({2, 7}) == Deck({7, 2}));
}

TEST(DeckTree, RemovingEveryMatchLeavesTheOthersInOrder) {
  std::vector<int> cards;
  for (int i = 0; i < 5000; ++i) cards.push_back(i % 3 == 0 ? 1 : i + 2);
  Deck deck(cards);
  EXPECT_EQ(deck.eraseIf([](int c) { return c == 1; }), 1667u);
  std::erase(cards, 1);
  EXPECT_EQ(deck.cards(), cards);
  EXPECT_EQ(deck.eraseIf([](int c) { return c == 1; }), 0u);
  deck.insert(deck.size(), 1);  // the rebuilt tree takes cards as before
  cards.push_back(1);
  EXPECT_EQ(deck.cards(), cards);
}

// The engine's shuffle-in puts each card at floor(r * size) for the game's
// next random number r: a second platform with the same seed gives the same
// numbers, so a plain vector fed by it must come out as the deck does.
TEST(DeckTree, ShuffleInPlacesAsTheRandomNumbersSay) {
  for (std::uint64_t seed : {3u, 11u, 2024u}) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    EngineTable t(seed);
    EngineTable numbers(seed);
    t.card(1, "Alpha");
    t.card(2, "Beta");
    t.card(3, "Alpha");
    std::string action;
    for (int i = 0; i < 300; ++i) action += i % 4 == 3 ? "[Remove=Beta]" : "[Add=Alpha][Add=Beta]";
    t.f.play.List1.clear();
    ASSERT_EQ(t.run(action).kind, ActionResult::Kind::Accepted);

    std::vector<int> model;
    const auto shuffleIn = [&](int card) {
      const double r = numbers.f.port.random.next();
      const auto at = std::min(model.size(), static_cast<std::size_t>(
                                                 std::floor(r * static_cast<double>(model.size()))));
      model.insert(model.begin() + static_cast<std::ptrdiff_t>(at), card);
    };
    for (int i = 0; i < 300; ++i) {
      if (i % 4 == 3) {
        model.erase(std::find(model.begin(), model.end(), 2));
        continue;
      }
      shuffleIn(1);
      shuffleIn(3);
      shuffleIn(2);
    }
    EXPECT_EQ(t.f.play.List1.cards(), model);
  }
}

}  // namespace
}  // namespace vt::test
