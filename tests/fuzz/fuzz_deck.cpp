// The deck against a plain vector: any sequence of its operations leaves the
// same cards in the same order. Big decks come from a build, so the tree has
// inner levels; runs of inserts at one place split its leaves.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "app/deck.h"

using vt::Deck;

// Each change is made to the deck and to the vector alike. Sizes are compared after each step,
// which is cheap; the full contents are compared once, after the last one.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider in(data, size);
  Deck deck;
  std::vector<int> model;
  // The upper bound is included. Inserting may use size() itself, to append, while the other
  // operations pass size() - 1 and must first rule out an empty model, where the unsigned
  // subtraction would wrap.
  auto place = [&](std::size_t most) { return in.ConsumeIntegralInRange<std::size_t>(0, most); };
  auto card = [&] { return in.ConsumeIntegralInRange(0, 1000); };
  while (in.remaining_bytes() > 0) {
    switch (in.ConsumeIntegralInRange(0, 9)) {
      case 0: {
        const std::size_t at = place(model.size());
        const int c = card();
        deck.insert(at, c);
        model.insert(model.begin() + static_cast<std::ptrdiff_t>(at), c);
        break;
      }
      case 1: {
        const std::size_t at = place(model.size());
        const int first = card();
        // The place stays the same, so each card goes in front of the one before: first 10 and k 3
        // at place 0 leave 12, 11, 10.
        for (int k = in.ConsumeIntegralInRange(1, 600), i = 0; i < k; ++i) {
          deck.insert(at, first + i);
          model.insert(model.begin() + static_cast<std::ptrdiff_t>(at), first + i);
        }
        break;
      }
      case 2: {
        if (model.empty()) break;
        const std::size_t at = place(model.size() - 1);
        deck.erase(at);
        model.erase(model.begin() + static_cast<std::ptrdiff_t>(at));
        break;
      }
      case 3: {
        if (model.empty()) break;
        const std::size_t at = place(model.size() - 1);
        deck.moveToTop(at);
        // Rotating the first at + 1 cards brings the last of them to the front and shifts the rest
        // down by one: 5, 6, 7, 8 with at 2 becomes 7, 5, 6, 8.
        std::rotate(model.begin(), model.begin() + static_cast<std::ptrdiff_t>(at),
                    model.begin() + static_cast<std::ptrdiff_t>(at) + 1);
        break;
      }
      case 4:
        if (model.empty()) break;
        deck.popFront();
        model.erase(model.begin());
        break;
      case 5: {
        // r stays below m, so a match is possible; m 1 forces r 0, which matches every card and
        // empties the deck.
        const int m = in.ConsumeIntegralInRange(1, 7), r = in.ConsumeIntegralInRange(0, m - 1);
        auto match = [&](int c) { return c % m == r; };
        if (deck.eraseIf(match) != static_cast<std::size_t>(std::erase_if(model, match)))
          __builtin_trap();
        break;
      }
      case 6: {
        // The resize just sets the length, as the loop overwrites all the values. They repeat
        // after 977 cards, so big decks hold duplicates.
        model.resize(in.ConsumeIntegralInRange<std::size_t>(0, 40000));
        const int first = card();
        for (std::size_t i = 0; i < model.size(); ++i) model[i] = first + static_cast<int>(i % 977);
        deck = Deck(model);
        break;
      }
      case 7: {
        const int c = card();
        const auto found = deck.findFirst([&](int x) { return x == c; });
        const auto it = std::find(model.begin(), model.end(), c);
        // Traps when one side finds the card and the other does not, or when the deck's index is
        // not that of the first match.
        if (found ? it == model.end() || *found != static_cast<std::size_t>(it - model.begin())
                  : it != model.end())
          __builtin_trap();
        break;
      }
      case 8: {
        if (model.empty()) break;
        const std::size_t at = place(model.size() - 1);
        if (deck.at(at) != model[at]) __builtin_trap();
        break;
      }
      default: {
        // If clearing the deck also changed the copy, the restored deck would differ from the
        // model and a later comparison would trap.
        const Deck copy = deck;  // a copy stands alone
        deck.clear();
        if (!deck.empty()) __builtin_trap();
        deck = copy;
        break;
      }
    }
    if (deck.size() != model.size()) __builtin_trap();
  }
  if (deck.cards() != model) __builtin_trap();
  return 0;
}
