#pragma once
#include <SDL2/SDL_keyboard.h>

#include <optional>

#include "platform/keys.h"

namespace vt::platform::desktop {

// Nothing for the modifier keys pressed alone (Windows would report them,
// but then Shift+] could never step the review by five) and for keys no
// Windows keyboard has.
std::optional<VirtualKey> virtualKeyFor(const SDL_Keysym& key);

}  // namespace vt::platform::desktop
