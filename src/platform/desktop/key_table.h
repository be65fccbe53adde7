#pragma once
#include <SDL2/SDL_keyboard.h>

#include <optional>

namespace vt::platform::desktop {

// A key-down as the game's keyboard handler sees it: the Windows virtual-key
// code and the modifier bits (platform/keys.h).
struct VirtualKey {
  int keyCode = 0;
  int shift = 0;
  bool operator==(const VirtualKey&) const = default;
};

// Nothing for the modifier keys pressed alone (Windows would report them,
// but then Shift+] could never step the review by five) and for keys no
// Windows keyboard has.
std::optional<VirtualKey> virtualKeyFor(const SDL_Keysym& key);

}  // namespace vt::platform::desktop
