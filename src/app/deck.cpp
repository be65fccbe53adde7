#include <algorithm>
#include <cmath>

#include "app/form1.h"
#include "base/text.h"

namespace vt {

bool startingcard(const Card& card) {
  return text::ifind(card.cardaction[1], "[Start]") != std::string::npos;
}

int lastnamedcard(const CardTable& table) {
  int last = std::min(table.cardcount, static_cast<int>(table.cards.size()) - 1);
  while (last > 0 && table.cards[last].cardname.empty()) --last;
  return last;
}

void Form1::newgame() {
  game = loaded.game;
  play = loaded.play;
  // Highest number first: each card lands above the bottom one, so the
  // highest starting card ends up last in the deck. Only nameless cards at
  // the very end drop out of cardcount (they stay in the deck); one before
  // a named card stays.
  const int last = std::min(game.cardcount, static_cast<int>(game.cards.size()) - 1);
  for (int i = last; i >= 1; --i)
    if (startingcard(game.cards[i])) shufflein(play.List1, i);
  game.cardcount = lastnamedcard(game);
}

bool Form1::drawcard() {
  if (play.List1.empty()) return false;
  play.currentcard = play.List1.front();
  play.List1.erase(play.List1.begin());
  return true;
}

void Form1::shufflein(std::vector<int>& list, int n) {
  const double r = port.random.next();
  auto at = static_cast<std::size_t>(std::floor(r * static_cast<double>(list.size())));
  if (at > list.size()) at = list.size();
  list.insert(list.begin() + static_cast<std::ptrdiff_t>(at), n);
}

}  // namespace vt
