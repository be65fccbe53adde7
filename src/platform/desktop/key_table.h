#pragma once
#include <SDL2/SDL_keyboard.h>

#include <optional>

#include "platform/keys.h"

namespace vt::platform::desktop {

// Nothing for the modifier keys pressed alone (Windows would report them,
// but then Shift+] could never step the review by five) and for keys no
// Windows keyboard has.
std::optional<VirtualKey> virtualKeyFor(const SDL_Keysym& key);

// A modifier key: its virtual key (0 for AltGr, which no synthesised press
// makes) and its bits among a key's modifiers.
struct ModifierKey {
  int keyCode = 0;
  int bits = 0;
};
std::optional<ModifierKey> modifierKeyFor(SDL_Keycode sym);

}  // namespace vt::platform::desktop
