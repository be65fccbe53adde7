#include <exception>

#include "app/form1.h"
#include "platform/keys.h"

namespace vt {

namespace {

using keys::kEnter, keys::kLeft, keys::kUp, keys::kRight, keys::kDown;
constexpr int kGameMenu = 10;

// Each step of the menu stands alone: a step that fails is skipped and the
// next one runs.
template <class Step>
void guarded(Step step) {
  try {
    step();
  } catch (const std::exception&) {
  }
}

}  // namespace

void Form1::cycleme(int KeyCode, int n) {
  const std::string arrows = apppath + "/sounds/menu/arrows.wav";
  if (KeyCode == kLeft || KeyCode == kUp) {
    menupos -= 1;
    guarded([&] { makesound(arrows, 0, 0, 0, -1); });
  } else if (KeyCode == kRight || KeyCode == kDown) {
    menupos += 1;
    guarded([&] { makesound(arrows, 0, 0, 0, -1); });
  }
  if (menupos <= 0) menupos = n;
  if (menupos > n) menupos = 1;
}

void Form1::menus(int KeyCode, int /*Shift*/) {
  if (menuid != kGameMenu) return;

  if (KeyCode == kEnter && menupos > 1)
    guarded([&] { makesound(apppath + "/sounds/menu/enter.wav", 0, 0, 0, -1); });
  if (menupos == 0 && KeyCode == kEnter) KeyCode = kRight;

  // Option 1 is always an item; the last non-empty option of 2..7 ends the list.
  int n = 2;
  guarded([&] {
    const Card& card = cards.at(currentcard);
    for (int k = 2; k <= 7; ++k)
      if (!card.cardoption[k].empty()) n = k + 1;
  });
  cycleme(KeyCode, n);

  if (menupos == 1) {
    guarded([&] { sayit(fillout(cards.at(currentcard).cardtext)); });
    return;
  }
  const int k = menupos - 1;
  if (KeyCode != kEnter) {
    guarded([&] { sayit(fillout(cards.at(currentcard).cardoption.at(k))); });
    return;
  }

  int r = 0;  // a failing engine counts as a refusal
  guarded([&] { r = process(cards.at(currentcard).cardaction.at(k)); });
  if (r == 0) {
    sayit("Not possible");
    return;
  }
  (void)drawcard();  // an empty deck leaves the same card on the table
  guarded([&] { hold(1); });
  menupos = 1;
  guarded([&] { sayit(fillout(cards.at(currentcard).cardtext)); });
}

}  // namespace vt
