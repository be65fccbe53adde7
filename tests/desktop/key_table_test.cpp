/*
 * Checks how virtualKeyFor turns an SDL key into a Windows key code with modifier bits, or into an
 * empty result. keysym() builds the input by hand, so no window or keyboard is needed. The key
 * symbol decides in the earlier tests; the last one adds scancodes, which settle symbols from
 * other layouts. Comparisons with a VirtualKey check code and bits together, while those through
 * ->keyCode leave the bits out.
 */
#include <gtest/gtest.h>

#include "platform/desktop/key_table.h"
#include "platform/keys.h"

namespace vt::platform::desktop {
namespace {

// Fields not set here stay zero. With the scancode unknown by default, the result has to come from
// the symbol, so a lookup by position can't hide a missing symbol.
SDL_Keysym keysym(SDL_Keycode sym, Uint16 mod = 0, SDL_Scancode code = SDL_SCANCODE_UNKNOWN) {
  SDL_Keysym k{};
  k.sym = sym;
  k.mod = mod;
  k.scancode = code;
  return k;
}

struct Case {
  const char* name;
  SDL_Keysym key;
  VirtualKey expected;
};

// Left and right modifiers give the same bit: KMOD_LSHIFT | KMOD_RCTRL must come out as kShiftBit
// | kCtrlBit. Both Enter keys share one code, while the numpad minus has one apart from the main
// minus.
TEST(KeyTable, GivesTheWindowsCodeOfEveryCommandKey) {
  const Case cases[] = {
      {"Escape", keysym(SDLK_ESCAPE), {keys::kEscape, 0}},
      {"Space", keysym(SDLK_SPACE), {keys::kSpace, 0}},
      {"Shift+Space", keysym(SDLK_SPACE, KMOD_LSHIFT), {keys::kSpace, keys::kShiftBit}},
      {"Ctrl+Shift+Space", keysym(SDLK_SPACE, KMOD_LSHIFT | KMOD_RCTRL),
       {keys::kSpace, keys::kShiftBit | keys::kCtrlBit}},
      {"[", keysym(SDLK_LEFTBRACKET), {keys::kLeftBracket, 0}},
      {"]", keysym(SDLK_RIGHTBRACKET), {keys::kRightBracket, 0}},
      {",", keysym(SDLK_COMMA), {keys::kComma, 0}},
      {".", keysym(SDLK_PERIOD), {keys::kPeriod, 0}},
      {"Left", keysym(SDLK_LEFT), {keys::kLeft, 0}},
      {"Up", keysym(SDLK_UP), {keys::kUp, 0}},
      {"Right", keysym(SDLK_RIGHT), {keys::kRight, 0}},
      {"Down", keysym(SDLK_DOWN), {keys::kDown, 0}},
      {"minus", keysym(SDLK_MINUS), {keys::kMinus, 0}},
      {"equals", keysym(SDLK_EQUALS), {keys::kEquals, 0}},
      {"numpad minus", keysym(SDLK_KP_MINUS), {keys::kNumMinus, 0}},
      {"numpad plus", keysym(SDLK_KP_PLUS), {keys::kNumPlus, 0}},
      {"R", keysym(SDLK_r), {keys::letter('R'), 0}},
      {"Delete", keysym(SDLK_DELETE), {keys::kDelete, 0}},
      {"Enter", keysym(SDLK_RETURN), {keys::kEnter, 0}},
      {"numpad Enter", keysym(SDLK_KP_ENTER), {keys::kEnter, 0}},
      {"Backspace", keysym(SDLK_BACKSPACE), {keys::kBackspace, 0}},
      {"Page Up", keysym(SDLK_PAGEUP), {keys::kPageUp, 0}},
      {"Page Down", keysym(SDLK_PAGEDOWN), {keys::kPageDown, 0}},
      {"Tab", keysym(SDLK_TAB), {keys::kTab, 0}},
      {"Alt+Tab", keysym(SDLK_TAB, KMOD_LALT), {keys::kTab, keys::kAltBit}},
      {"AltGr+Q is Ctrl+Alt", keysym(SDLK_q, KMOD_MODE), {keys::letter('Q'), keys::kCtrlBit | keys::kAltBit}},
  };
  // An empty result equals no VirtualKey, so a key missing from the table fails here under its
  // name.
  for (const Case& c : cases) EXPECT_EQ(virtualKeyFor(c.key), c.expected) << c.name;
}

TEST(KeyTable, CoversLettersDigitsFunctionKeysAndTheOemKeys) {
  // SDL's letter symbols are the lower-case ASCII codes in a row, so i = 2 pairs SDLK_c with the
  // code of 'C'.
  for (int i = 0; i < 26; ++i)
    EXPECT_EQ(virtualKeyFor(keysym(SDLK_a + i))->keyCode, keys::letter(static_cast<char>('A' + i)))
        << char('a' + i);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(virtualKeyFor(keysym(SDLK_0 + i))->keyCode, keys::digit(i));
  for (int i = 0; i < 12; ++i)
    EXPECT_EQ(virtualKeyFor(keysym(SDLK_F1 + i))->keyCode, keys::functionKey(1 + i));
  // SDL numbers F13 apart from F1 to F12: SDLK_F1 + 12 is Print Screen, so the loop above can't
  // simply run on.
  EXPECT_EQ(virtualKeyFor(keysym(SDLK_F13))->keyCode, keys::functionKey(13));
  const std::pair<SDL_Keycode, int> oem[] = {
      {SDLK_SEMICOLON, keys::kSemicolon}, {SDLK_SLASH, keys::kSlash}, {SDLK_BACKQUOTE, keys::kBackquote},
      {SDLK_BACKSLASH, keys::kBackslash}, {SDLK_QUOTE, keys::kQuote}, {SDLK_LESS, keys::kLessThan}};
  for (auto [sym, vk] : oem) EXPECT_EQ(virtualKeyFor(keysym(sym))->keyCode, vk) << sym;
}

TEST(KeyTable, NumpadFollowsNumLockAsWindowsDoes) {
  // digit is the code expected with NumLock on, navigation the one with it off.
  struct Pad { SDL_Keycode sym; int digit, navigation; };
  const Pad pads[] = {{SDLK_KP_0, keys::numpad(0), keys::kInsert},
                      {SDLK_KP_1, keys::numpad(1), keys::kEnd},
                      {SDLK_KP_2, keys::numpad(2), keys::kDown},
                      {SDLK_KP_3, keys::numpad(3), keys::kPageDown},
                      {SDLK_KP_4, keys::numpad(4), keys::kLeft},
                      {SDLK_KP_5, keys::numpad(5), keys::kClear},
                      {SDLK_KP_6, keys::numpad(6), keys::kRight},
                      {SDLK_KP_7, keys::numpad(7), keys::kHome},
                      {SDLK_KP_8, keys::numpad(8), keys::kUp},
                      {SDLK_KP_9, keys::numpad(9), keys::kPageUp},
                      {SDLK_KP_PERIOD, keys::kNumDecimal, keys::kDelete}};
  for (const Pad& p : pads) {
    // NumLock picks the column but adds no modifier bit, hence the 0: SDLK_KP_7 gives numpad(7)
    // with it and kHome without.
    EXPECT_EQ(virtualKeyFor(keysym(p.sym, KMOD_NUM)), (VirtualKey{p.digit, 0})) << p.sym;
    EXPECT_EQ(virtualKeyFor(keysym(p.sym)), (VirtualKey{p.navigation, 0})) << p.sym;
    // Shift with NumLock gives the navigation key, reported without Shift.
    EXPECT_EQ(virtualKeyFor(keysym(p.sym, KMOD_NUM | KMOD_LSHIFT)), (VirtualKey{p.navigation, 0}));
  }
  EXPECT_EQ(virtualKeyFor(keysym(SDLK_KP_MULTIPLY, KMOD_NUM))->keyCode, keys::kNumMultiply);
  EXPECT_EQ(virtualKeyFor(keysym(SDLK_KP_DIVIDE))->keyCode, keys::kNumDivide);
}

// A modifier's own press gives no key even while the state reports Shift as held; the result is
// empty, not a VirtualKey with code 0.
TEST(KeyTable, ModifiersAloneAndUnknownKeysGiveNothing) {
  for (SDL_Keycode sym : {SDLK_LSHIFT, SDLK_RSHIFT, SDLK_LCTRL, SDLK_RCTRL, SDLK_LALT, SDLK_RALT})
    EXPECT_FALSE(virtualKeyFor(keysym(sym, KMOD_SHIFT))) << sym;
  EXPECT_FALSE(virtualKeyFor(keysym(SDLK_AC_BOOKMARKS)));
}

TEST(KeyTable, KeysOfOtherLayoutsTakeTheUsPosition) {
  // German ü sits where the US [ is, French ù where the US ' is.
  EXPECT_EQ(virtualKeyFor(keysym(0xFC, 0, SDL_SCANCODE_LEFTBRACKET))->keyCode, keys::kLeftBracket);
  // The position supplies just the key code; Shift still comes from the modifier state.
  EXPECT_EQ(virtualKeyFor(keysym(0xF9, KMOD_SHIFT, SDL_SCANCODE_APOSTROPHE)),
            (VirtualKey{keys::kQuote, keys::kShiftBit}));
  // A letter keeps its layout: AZERTY's A is A wherever it sits.
  EXPECT_EQ(virtualKeyFor(keysym(SDLK_a, 0, SDL_SCANCODE_Q))->keyCode, keys::letter('A'));
}

}  // namespace
}  // namespace vt::platform::desktop
