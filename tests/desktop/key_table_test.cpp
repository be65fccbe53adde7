#include <gtest/gtest.h>

#include "platform/desktop/key_table.h"

namespace vt::platform::desktop {
namespace {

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

TEST(KeyTable, GivesTheWindowsCodeOfEveryCommandKey) {
  const Case cases[] = {
      {"Escape", keysym(SDLK_ESCAPE), {27, 0}},
      {"Space", keysym(SDLK_SPACE), {32, 0}},
      {"Shift+Space", keysym(SDLK_SPACE, KMOD_LSHIFT), {32, 1}},
      {"Ctrl+Shift+Space", keysym(SDLK_SPACE, KMOD_LSHIFT | KMOD_RCTRL), {32, 3}},
      {"[", keysym(SDLK_LEFTBRACKET), {219, 0}},
      {"]", keysym(SDLK_RIGHTBRACKET), {221, 0}},
      {",", keysym(SDLK_COMMA), {188, 0}},
      {".", keysym(SDLK_PERIOD), {190, 0}},
      {"Left", keysym(SDLK_LEFT), {37, 0}},
      {"Up", keysym(SDLK_UP), {38, 0}},
      {"Right", keysym(SDLK_RIGHT), {39, 0}},
      {"Down", keysym(SDLK_DOWN), {40, 0}},
      {"minus", keysym(SDLK_MINUS), {189, 0}},
      {"equals", keysym(SDLK_EQUALS), {187, 0}},
      {"numpad minus", keysym(SDLK_KP_MINUS), {109, 0}},
      {"numpad plus", keysym(SDLK_KP_PLUS), {107, 0}},
      {"R", keysym(SDLK_r), {82, 0}},
      {"Delete", keysym(SDLK_DELETE), {46, 0}},
      {"Enter", keysym(SDLK_RETURN), {13, 0}},
      {"numpad Enter", keysym(SDLK_KP_ENTER), {13, 0}},
      {"Backspace", keysym(SDLK_BACKSPACE), {8, 0}},
      {"Page Up", keysym(SDLK_PAGEUP), {33, 0}},
      {"Page Down", keysym(SDLK_PAGEDOWN), {34, 0}},
      {"Tab", keysym(SDLK_TAB), {9, 0}},
      {"Alt+Tab", keysym(SDLK_TAB, KMOD_LALT), {9, 4}},
      {"AltGr+Q is Ctrl+Alt", keysym(SDLK_q, KMOD_MODE), {81, 6}},
  };
  for (const Case& c : cases) EXPECT_EQ(virtualKeyFor(c.key), c.expected) << c.name;
}

TEST(KeyTable, CoversLettersDigitsFunctionKeysAndTheOemKeys) {
  for (int i = 0; i < 26; ++i)
    EXPECT_EQ(virtualKeyFor(keysym(SDLK_a + i))->keyCode, 65 + i) << char('a' + i);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(virtualKeyFor(keysym(SDLK_0 + i))->keyCode, 48 + i);
  for (int i = 0; i < 12; ++i) EXPECT_EQ(virtualKeyFor(keysym(SDLK_F1 + i))->keyCode, 112 + i);
  EXPECT_EQ(virtualKeyFor(keysym(SDLK_F13))->keyCode, 124);
  const std::pair<SDL_Keycode, int> oem[] = {
      {SDLK_SEMICOLON, 186}, {SDLK_SLASH, 191}, {SDLK_BACKQUOTE, 192},
      {SDLK_BACKSLASH, 220}, {SDLK_QUOTE, 222}, {SDLK_LESS, 226}};
  for (auto [sym, vk] : oem) EXPECT_EQ(virtualKeyFor(keysym(sym))->keyCode, vk) << sym;
}

TEST(KeyTable, NumpadFollowsNumLockAsWindowsDoes) {
  struct Pad { SDL_Keycode sym; int digit, navigation; };
  const Pad pads[] = {{SDLK_KP_0, 96, 45}, {SDLK_KP_1, 97, 35}, {SDLK_KP_2, 98, 40},
                      {SDLK_KP_3, 99, 34}, {SDLK_KP_4, 100, 37}, {SDLK_KP_5, 101, 12},
                      {SDLK_KP_6, 102, 39}, {SDLK_KP_7, 103, 36}, {SDLK_KP_8, 104, 38},
                      {SDLK_KP_9, 105, 33}, {SDLK_KP_PERIOD, 110, 46}};
  for (const Pad& p : pads) {
    EXPECT_EQ(virtualKeyFor(keysym(p.sym, KMOD_NUM)), (VirtualKey{p.digit, 0})) << p.sym;
    EXPECT_EQ(virtualKeyFor(keysym(p.sym)), (VirtualKey{p.navigation, 0})) << p.sym;
    // Shift with NumLock gives the navigation key, reported without Shift.
    EXPECT_EQ(virtualKeyFor(keysym(p.sym, KMOD_NUM | KMOD_LSHIFT)), (VirtualKey{p.navigation, 0}));
  }
  EXPECT_EQ(virtualKeyFor(keysym(SDLK_KP_MULTIPLY, KMOD_NUM))->keyCode, 106);
  EXPECT_EQ(virtualKeyFor(keysym(SDLK_KP_DIVIDE))->keyCode, 111);
}

TEST(KeyTable, ModifiersAloneAndUnknownKeysGiveNothing) {
  for (SDL_Keycode sym : {SDLK_LSHIFT, SDLK_RSHIFT, SDLK_LCTRL, SDLK_RCTRL, SDLK_LALT, SDLK_RALT})
    EXPECT_FALSE(virtualKeyFor(keysym(sym, KMOD_SHIFT))) << sym;
  EXPECT_FALSE(virtualKeyFor(keysym(SDLK_AC_BOOKMARKS)));
}

TEST(KeyTable, KeysOfOtherLayoutsTakeTheUsPosition) {
  // German ü sits where the US [ is, French ù where the US ' is.
  EXPECT_EQ(virtualKeyFor(keysym(0xFC, 0, SDL_SCANCODE_LEFTBRACKET))->keyCode, 219);
  EXPECT_EQ(virtualKeyFor(keysym(0xF9, KMOD_SHIFT, SDL_SCANCODE_APOSTROPHE)), (VirtualKey{222, 1}));
  // A letter keeps its layout: AZERTY's A is A wherever it sits.
  EXPECT_EQ(virtualKeyFor(keysym(SDLK_a, 0, SDL_SCANCODE_Q))->keyCode, 65);
}

}  // namespace
}  // namespace vt::platform::desktop
