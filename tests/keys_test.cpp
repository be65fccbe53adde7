// The key vocabulary is Windows' own: game files bind keys by these codes and
// a Windows backend hands them on unchanged, so every other test may use the
// names.
#include <gtest/gtest.h>

#include <iterator>
#include <vector>

#include "platform/keys.h"
#include "platform/speech.h"

namespace vt::test {
namespace {

// The expected codes are written as plain numbers, since comparing names with names would prove
// nothing. The helper functions are checked at both ends of their ranges: functionKey(1) is 112
// and functionKey(24) is 112 + 23 = 135. The modifier bits are no key codes; being 1, 2 and 4 they
// can be joined, so Ctrl with Shift is 3.
TEST(Keys, AreTheWindowsVirtualKeyCodes) {
  struct Case {
    const char* name;
    int code, windows;
  };
  const Case cases[] = {
      {"Backspace", keys::kBackspace, 8},  {"Tab", keys::kTab, 9},
      {"Enter", keys::kEnter, 13},         {"Shift", keys::kShift, 16},
      {"Ctrl", keys::kCtrl, 17},           {"Alt", keys::kAlt, 18},
      {"Escape", keys::kEscape, 27},       {"Space", keys::kSpace, 32},
      {"Page Up", keys::kPageUp, 33},      {"Page Down", keys::kPageDown, 34},
      {"Left", keys::kLeft, 37},           {"Up", keys::kUp, 38},
      {"Right", keys::kRight, 39},         {"Down", keys::kDown, 40},
      {"Delete", keys::kDelete, 46},       {"numpad plus", keys::kNumPlus, 107},
      {"numpad minus", keys::kNumMinus, 109}, {"equals", keys::kEquals, 187},
      {",", keys::kComma, 188},            {"minus", keys::kMinus, 189},
      {".", keys::kPeriod, 190},           {"[", keys::kLeftBracket, 219},
      {"]", keys::kRightBracket, 221},     {"0", keys::digit(0), 48},
      {"9", keys::digit(9), 57},           {"A", keys::letter('A'), 65},
      {"R", keys::letter('R'), 82},        {"Z", keys::letter('Z'), 90},
      {"numpad 0", keys::numpad(0), 96},   {"numpad 9", keys::numpad(9), 105},
      {"F1", keys::functionKey(1), 112},   {"F24", keys::functionKey(24), 135},
      {"Shift bit", keys::kShiftBit, 1},   {"Ctrl bit", keys::kCtrlBit, 2},
      {"Alt bit", keys::kAltBit, 4},
  };
  // EXPECT lets the loop run on, so one run names all the keys that differ.
  for (const Case& c : cases) EXPECT_EQ(c.code, c.windows) << c.name;
}

// The order counts as well as the keys: Ctrl (17) and Shift (16) have to be down before T (84) for
// the chord to be one.
TEST(Keys, ReadTitleChordIsCtrlShiftT) {
  // Copying the whole array also catches a key added to it, which a check of three elements would
  // miss.
  EXPECT_EQ(std::vector<int>(std::begin(platform::kReadTitleChord), std::end(platform::kReadTitleChord)),
            (std::vector<int>{17, 16, 84}));
}

}  // namespace
}  // namespace vt::test
