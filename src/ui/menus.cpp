#include <new>
#include <stdexcept>

#include "app/form1.h"
#include "platform/keys.h"

namespace vt {

namespace {

using keys::kEnter, keys::kLeft, keys::kUp, keys::kRight, keys::kDown;
constexpr int kGameMenu = 10;

// The card on the table, or null when its number is no slot of the table;
// the steps that read it are then skipped.
const Card* cardOnTable(const Form1& f) {
  const int c = f.play.currentcard;
  if (c < 0 || c >= static_cast<int>(f.game.cards.size())) return nullptr;
  return &f.game.cards[static_cast<std::size_t>(c)];
}

}  // namespace

void Form1::cycleme(int KeyCode, int n) {
  const std::string arrows = apppath + "/sounds/menu/arrows.wav";
  if (KeyCode == kLeft || KeyCode == kUp) {
    play.menupos -= 1;
    menustep([&] { makesound(arrows, 0, 0, 0, -1); });
  } else if (KeyCode == kRight || KeyCode == kDown) {
    play.menupos += 1;
    menustep([&] { makesound(arrows, 0, 0, 0, -1); });
  }
  if (play.menupos <= 0) play.menupos = n;
  if (play.menupos > n) play.menupos = 1;
}

void Form1::menus(int KeyCode, int /*Shift*/) {
  if (play.menuid != kGameMenu) return;

  if (KeyCode == kEnter && play.menupos > 1)
    menustep([&] { makesound(apppath + "/sounds/menu/enter.wav", 0, 0, 0, -1); });
  if (play.menupos == 0 && KeyCode == kEnter) KeyCode = kRight;

  const Card* card = cardOnTable(*this);
  cycleme(KeyCode, card ? menuitems(*card) : 2);

  if (play.menupos == 1) {
    if (card) menustep([&] { sayit(fillout(card->cardtext)); });
    return;
  }
  const auto k = static_cast<std::size_t>(play.menupos - 1);
  if (KeyCode != kEnter) {
    if (card) menustep([&] { sayit(fillout(card->cardoption[k])); });
    return;
  }

  int r = 0;  // a failing engine counts as a refusal
  const int saidbefore = speech.saidcount;
  if (card) menustep([&] { r = process(card->cardaction[k]); });
  if (r == 0) {
    sayit("Not possible");
    return;
  }
  (void)drawcard();  // an empty deck leaves the same card on the table
  menustep([&] {
    hold(1);
    // What the action said (the deck's changes) is heard in full first.
    if (speech.saidcount != saidbefore) holduntilspoken();
  });
  play.menupos = 1;
  if (const Card* drawn = cardOnTable(*this)) menustep([&] { sayit(fillout(drawn->cardtext)); });
}

std::optional<std::string> menustep(const std::function<void()>& step) {
  try {
    step();
  } catch (const std::bad_alloc& e) {
    return e.what();
  } catch (const std::runtime_error& e) {
    return e.what();
  }
  return std::nullopt;
}

int menuitems(const Card& card) {
  int n = 2;
  for (int k = 2; k <= 7; ++k)
    if (!card.cardoption[k].empty()) n = k + 1;
  return n;
}

}  // namespace vt
