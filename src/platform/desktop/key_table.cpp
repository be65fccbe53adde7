/*
 * Turns an SDL key press into the Windows virtual key code and modifier bits that stand for it.
 * virtualKeyFor turns away bare modifiers, then asks keypad, byKeycode and byPosition in that
 * order, and the first answer wins. modifierKeyFor serves both as that first filter and as a
 * lookup of its own for callers. The tables are constant and nothing is kept between calls, so the
 * result depends on the key event alone.
 */
#include "platform/desktop/key_table.h"

#include "platform/keys.h"

namespace vt::platform::desktop {

namespace {

// The SDL masks cover the left and right key of each pair, so either side sets the same bit. Lock
// states are dropped: right Ctrl with NumLock on gives kCtrlBit alone.
int modifierBits(Uint16 mod) {
  int bits = 0;
  if (mod & KMOD_SHIFT) bits |= keys::kShiftBit;
  if (mod & KMOD_CTRL) bits |= keys::kCtrlBit;
  if (mod & KMOD_ALT) bits |= keys::kAltBit;
  if (mod & KMOD_MODE) bits |= keys::kCtrlBit | keys::kAltBit;  // AltGr is Ctrl+Alt on Windows
  return bits;
}

// The numeric keypad: with NumLock the digit keys, without it (or with
// Shift held, which Windows reports without its Shift) the navigation keys.
std::optional<VirtualKey> keypad(SDL_Keycode sym, Uint16 mod) {
  struct Pad { SDL_Keycode sym; int digit; int navigation; };
  // Only keys whose meaning NumLock changes belong here. Keypad Enter and the operators mean the
  // same either way and are found in byKeycode.
  static const Pad pads[] = {
      {SDLK_KP_0, keys::numpad(0), keys::kInsert},    {SDLK_KP_1, keys::numpad(1), keys::kEnd},
      {SDLK_KP_2, keys::numpad(2), keys::kDown},      {SDLK_KP_3, keys::numpad(3), keys::kPageDown},
      {SDLK_KP_4, keys::numpad(4), keys::kLeft},      {SDLK_KP_5, keys::numpad(5), keys::kClear},
      {SDLK_KP_6, keys::numpad(6), keys::kRight},     {SDLK_KP_7, keys::numpad(7), keys::kHome},
      {SDLK_KP_8, keys::numpad(8), keys::kUp},        {SDLK_KP_9, keys::numpad(9), keys::kPageUp},
      {SDLK_KP_PERIOD, keys::kNumDecimal, keys::kDelete},
  };
  for (const Pad& p : pads) {
    if (p.sym != sym) continue;
    const int bits = modifierBits(mod);
    // Shift stays in the bits here: with NumLock off, Shift+keypad 4 is kLeft with kShiftBit.
    if (!(mod & KMOD_NUM)) return VirtualKey{p.navigation, bits};
    // Other modifiers survive: with NumLock on, Ctrl+Shift+keypad 7 is kHome with kCtrlBit only.
    if (bits & keys::kShiftBit) return VirtualKey{p.navigation, bits & ~keys::kShiftBit};
    return VirtualKey{p.digit, bits};
  }
  // Not a keypad key, which sends virtualKeyFor on to the other tables.
  return std::nullopt;
}

// Looks the key up by the symbol the active layout gives it, wherever the key sits.
std::optional<int> byKeycode(SDL_Keycode sym) {
  // Both sides number the letters in one run, so the offset carries over: SDLK_c is 2 past SDLK_a
  // and gives letter('A') + 2.
  if (sym >= SDLK_a && sym <= SDLK_z) return keys::letter('A') + (sym - SDLK_a);
  if (sym >= SDLK_0 && sym <= SDLK_9) return keys::digit(0) + (sym - SDLK_0);
  // Two ranges, because SDL's codes for F12 and F13 are not neighbours: Print Screen and others
  // lie between them and would be taken for function keys.
  if (sym >= SDLK_F1 && sym <= SDLK_F12) return keys::functionKey(1) + (sym - SDLK_F1);
  if (sym >= SDLK_F13 && sym <= SDLK_F24) return keys::functionKey(13) + (sym - SDLK_F13);
  struct Code { SDL_Keycode sym; int vk; };
  // Several symbols may share one code: Return, Return2 and keypad Enter all become kEnter, so a
  // caller cannot tell them apart afterwards.
  static const Code codes[] = {
      {SDLK_BACKSPACE, keys::kBackspace},     {SDLK_TAB, keys::kTab},
      {SDLK_CLEAR, keys::kClear},             {SDLK_RETURN, keys::kEnter},
      {SDLK_KP_ENTER, keys::kEnter},          {SDLK_RETURN2, keys::kEnter},
      {SDLK_PAUSE, keys::kPause},             {SDLK_CAPSLOCK, keys::kCapsLock},
      {SDLK_ESCAPE, keys::kEscape},           {SDLK_SPACE, keys::kSpace},
      {SDLK_PAGEUP, keys::kPageUp},           {SDLK_PAGEDOWN, keys::kPageDown},
      {SDLK_END, keys::kEnd},                 {SDLK_HOME, keys::kHome},
      {SDLK_LEFT, keys::kLeft},               {SDLK_UP, keys::kUp},
      {SDLK_RIGHT, keys::kRight},             {SDLK_DOWN, keys::kDown},
      {SDLK_SELECT, keys::kSelect},           {SDLK_EXECUTE, keys::kExecute},
      {SDLK_PRINTSCREEN, keys::kPrintScreen}, {SDLK_INSERT, keys::kInsert},
      {SDLK_DELETE, keys::kDelete},           {SDLK_HELP, keys::kHelp},
      {SDLK_LGUI, keys::kLeftWindows},        {SDLK_RGUI, keys::kRightWindows},
      {SDLK_APPLICATION, keys::kApplication}, {SDLK_SLEEP, keys::kSleep},
      {SDLK_KP_MULTIPLY, keys::kNumMultiply}, {SDLK_KP_PLUS, keys::kNumPlus},
      {SDLK_KP_MINUS, keys::kNumMinus},       {SDLK_KP_DIVIDE, keys::kNumDivide},
      {SDLK_NUMLOCKCLEAR, keys::kNumLock},    {SDLK_SCROLLLOCK, keys::kScrollLock},
      {SDLK_SEMICOLON, keys::kSemicolon},     {SDLK_EQUALS, keys::kEquals},
      {SDLK_COMMA, keys::kComma},             {SDLK_MINUS, keys::kMinus},
      {SDLK_PERIOD, keys::kPeriod},           {SDLK_SLASH, keys::kSlash},
      {SDLK_BACKQUOTE, keys::kBackquote},     {SDLK_LEFTBRACKET, keys::kLeftBracket},
      {SDLK_BACKSLASH, keys::kBackslash},     {SDLK_RIGHTBRACKET, keys::kRightBracket},
      {SDLK_QUOTE, keys::kQuote},             {SDLK_LESS, keys::kLessThan},
      {SDLK_KP_EQUALS, keys::kEquals},        {SDLK_KP_COMMA, keys::kComma},
      {SDLK_AUDIOMUTE, keys::kVolumeMute},    {SDLK_VOLUMEDOWN, keys::kVolumeDown},
      {SDLK_VOLUMEUP, keys::kVolumeUp},       {SDLK_AUDIONEXT, keys::kMediaNext},
      {SDLK_AUDIOPREV, keys::kMediaPrevious}, {SDLK_AUDIOSTOP, keys::kMediaStop},
      {SDLK_AUDIOPLAY, keys::kMediaPlay},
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
      {SDL_SCANCODE_SEMICOLON, keys::kSemicolon},  {SDL_SCANCODE_EQUALS, keys::kEquals},
      {SDL_SCANCODE_COMMA, keys::kComma},          {SDL_SCANCODE_MINUS, keys::kMinus},
      {SDL_SCANCODE_PERIOD, keys::kPeriod},        {SDL_SCANCODE_SLASH, keys::kSlash},
      {SDL_SCANCODE_GRAVE, keys::kBackquote},      {SDL_SCANCODE_LEFTBRACKET, keys::kLeftBracket},
      {SDL_SCANCODE_BACKSLASH, keys::kBackslash},  {SDL_SCANCODE_RIGHTBRACKET, keys::kRightBracket},
      {SDL_SCANCODE_APOSTROPHE, keys::kQuote},     {SDL_SCANCODE_NONUSBACKSLASH, keys::kLessThan},
      {SDL_SCANCODE_NONUSHASH, keys::kBackslash},
  };
  // Scancodes name places on a US keyboard, so this gives the letter printed there, not the one
  // the user's layout has.
  if (code >= SDL_SCANCODE_A && code <= SDL_SCANCODE_Z) return keys::letter('A') + (code - SDL_SCANCODE_A);
  // The digit scancodes run 1 to 9 and then 0, unlike the keycodes, so 0 needs its own test. On a
  // French layout the key with é sits at SDL_SCANCODE_2 and gives digit(1) + 1, the code of 2.
  if (code >= SDL_SCANCODE_1 && code <= SDL_SCANCODE_9) return keys::digit(1) + (code - SDL_SCANCODE_1);
  if (code == SDL_SCANCODE_0) return keys::digit(0);
  for (const Place& p : places)
    if (p.code == code) return p.vk;
  return std::nullopt;
}

}  // namespace

// Left and right keys give the same result. Only SDLK_MODE counts as AltGr; a right Alt that
// arrives as SDLK_RALT is plain Alt.
std::optional<ModifierKey> modifierKeyFor(SDL_Keycode sym) {
  switch (sym) {
    case SDLK_LSHIFT: case SDLK_RSHIFT: return ModifierKey{keys::kShift, keys::kShiftBit};
    case SDLK_LCTRL: case SDLK_RCTRL: return ModifierKey{keys::kCtrl, keys::kCtrlBit};
    case SDLK_LALT: case SDLK_RALT: return ModifierKey{keys::kAlt, keys::kAltBit};
    case SDLK_MODE: return ModifierKey{0, keys::kCtrlBit | keys::kAltBit};
    default: return std::nullopt;
  }
}

std::optional<VirtualKey> virtualKeyFor(const SDL_Keysym& key) {
  // Must come first: a letter key remapped to Ctrl would otherwise fall through to byPosition and
  // be reported as its letter.
  if (modifierKeyFor(key.sym)) return std::nullopt;
  if (auto pad = keypad(key.sym, key.mod)) return pad;
  const int bits = modifierBits(key.mod);
  // The symbol goes before the place so that the user's layout decides: on a French keyboard the
  // key at the US Q position types a and must give the code of A.
  if (auto vk = byKeycode(key.sym)) return VirtualKey{*vk, bits};
  if (auto vk = byPosition(key.scancode)) return VirtualKey{*vk, bits};
  return std::nullopt;
}

}  // namespace vt::platform::desktop
