#include "platform/desktop/key_table.h"

namespace vt::platform::desktop {

namespace {

int modifierBits(Uint16 mod) {
  int bits = 0;
  if (mod & KMOD_SHIFT) bits |= 1;
  if (mod & KMOD_CTRL) bits |= 2;
  if (mod & KMOD_ALT) bits |= 4;
  if (mod & KMOD_MODE) bits |= 2 | 4;  // AltGr is Ctrl+Alt on Windows
  return bits;
}

// The numeric keypad: with NumLock the digit keys, without it (or with
// Shift held, which Windows reports without its Shift) the navigation keys.
std::optional<VirtualKey> keypad(SDL_Keycode sym, Uint16 mod) {
  struct Pad { SDL_Keycode sym; int digit; int navigation; };
  static const Pad pads[] = {
      {SDLK_KP_0, 96, 45},  {SDLK_KP_1, 97, 35},  {SDLK_KP_2, 98, 40},
      {SDLK_KP_3, 99, 34},  {SDLK_KP_4, 100, 37}, {SDLK_KP_5, 101, 12},
      {SDLK_KP_6, 102, 39}, {SDLK_KP_7, 103, 36}, {SDLK_KP_8, 104, 38},
      {SDLK_KP_9, 105, 33}, {SDLK_KP_PERIOD, 110, 46},
  };
  for (const Pad& p : pads) {
    if (p.sym != sym) continue;
    const int bits = modifierBits(mod);
    if (!(mod & KMOD_NUM)) return VirtualKey{p.navigation, bits};
    if (bits & 1) return VirtualKey{p.navigation, bits & ~1};
    return VirtualKey{p.digit, bits};
  }
  return std::nullopt;
}

std::optional<int> byKeycode(SDL_Keycode sym) {
  if (sym >= SDLK_a && sym <= SDLK_z) return 65 + (sym - SDLK_a);
  if (sym >= SDLK_0 && sym <= SDLK_9) return 48 + (sym - SDLK_0);
  if (sym >= SDLK_F1 && sym <= SDLK_F12) return 112 + (sym - SDLK_F1);
  if (sym >= SDLK_F13 && sym <= SDLK_F24) return 124 + (sym - SDLK_F13);
  struct Code { SDL_Keycode sym; int vk; };
  static const Code codes[] = {
      {SDLK_BACKSPACE, 8},   {SDLK_TAB, 9},         {SDLK_CLEAR, 12},
      {SDLK_RETURN, 13},     {SDLK_KP_ENTER, 13},   {SDLK_RETURN2, 13},
      {SDLK_PAUSE, 19},      {SDLK_CAPSLOCK, 20},   {SDLK_ESCAPE, 27},
      {SDLK_SPACE, 32},      {SDLK_PAGEUP, 33},     {SDLK_PAGEDOWN, 34},
      {SDLK_END, 35},        {SDLK_HOME, 36},       {SDLK_LEFT, 37},
      {SDLK_UP, 38},         {SDLK_RIGHT, 39},      {SDLK_DOWN, 40},
      {SDLK_SELECT, 41},     {SDLK_EXECUTE, 43},    {SDLK_PRINTSCREEN, 44},
      {SDLK_INSERT, 45},     {SDLK_DELETE, 46},     {SDLK_HELP, 47},
      {SDLK_LGUI, 91},       {SDLK_RGUI, 92},       {SDLK_APPLICATION, 93},
      {SDLK_SLEEP, 95},      {SDLK_KP_MULTIPLY, 106}, {SDLK_KP_PLUS, 107},
      {SDLK_KP_MINUS, 109},  {SDLK_KP_DIVIDE, 111}, {SDLK_NUMLOCKCLEAR, 144},
      {SDLK_SCROLLLOCK, 145}, {SDLK_SEMICOLON, 186}, {SDLK_EQUALS, 187},
      {SDLK_COMMA, 188},     {SDLK_MINUS, 189},     {SDLK_PERIOD, 190},
      {SDLK_SLASH, 191},     {SDLK_BACKQUOTE, 192}, {SDLK_LEFTBRACKET, 219},
      {SDLK_BACKSLASH, 220}, {SDLK_RIGHTBRACKET, 221}, {SDLK_QUOTE, 222},
      {SDLK_LESS, 226},      {SDLK_KP_EQUALS, 187}, {SDLK_KP_COMMA, 188},
      {SDLK_AUDIOMUTE, 173}, {SDLK_VOLUMEDOWN, 174}, {SDLK_VOLUMEUP, 175},
      {SDLK_AUDIONEXT, 176}, {SDLK_AUDIOPREV, 177}, {SDLK_AUDIOSTOP, 178},
      {SDLK_AUDIOPLAY, 179},
  };
  for (const Code& c : codes)
    if (c.sym == sym) return c.vk;
  return std::nullopt;
}

// Keys whose symbol belongs to another layout (ü, é, ...) take the code of
// the key at the same place on a US keyboard, close to what Windows gives.
std::optional<int> byPosition(SDL_Scancode code) {
  struct Place { SDL_Scancode code; int vk; };
  static const Place places[] = {
      {SDL_SCANCODE_SEMICOLON, 186}, {SDL_SCANCODE_EQUALS, 187},
      {SDL_SCANCODE_COMMA, 188},     {SDL_SCANCODE_MINUS, 189},
      {SDL_SCANCODE_PERIOD, 190},    {SDL_SCANCODE_SLASH, 191},
      {SDL_SCANCODE_GRAVE, 192},     {SDL_SCANCODE_LEFTBRACKET, 219},
      {SDL_SCANCODE_BACKSLASH, 220}, {SDL_SCANCODE_RIGHTBRACKET, 221},
      {SDL_SCANCODE_APOSTROPHE, 222}, {SDL_SCANCODE_NONUSBACKSLASH, 226},
      {SDL_SCANCODE_NONUSHASH, 220},
  };
  if (code >= SDL_SCANCODE_A && code <= SDL_SCANCODE_Z) return 65 + (code - SDL_SCANCODE_A);
  if (code >= SDL_SCANCODE_1 && code <= SDL_SCANCODE_9) return 49 + (code - SDL_SCANCODE_1);
  if (code == SDL_SCANCODE_0) return 48;
  for (const Place& p : places)
    if (p.code == code) return p.vk;
  return std::nullopt;
}

bool isModifier(SDL_Keycode sym) {
  switch (sym) {
    case SDLK_LSHIFT: case SDLK_RSHIFT: case SDLK_LCTRL: case SDLK_RCTRL:
    case SDLK_LALT: case SDLK_RALT: case SDLK_MODE:
      return true;
    default:
      return false;
  }
}

}  // namespace

std::optional<VirtualKey> virtualKeyFor(const SDL_Keysym& key) {
  if (isModifier(key.sym)) return std::nullopt;
  if (auto pad = keypad(key.sym, key.mod)) return pad;
  const int bits = modifierBits(key.mod);
  if (auto vk = byKeycode(key.sym)) return VirtualKey{*vk, bits};
  if (auto vk = byPosition(key.scancode)) return VirtualKey{*vk, bits};
  return std::nullopt;
}

}  // namespace vt::platform::desktop
