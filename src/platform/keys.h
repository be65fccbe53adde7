#pragma once

// The one key vocabulary of the program: Windows virtual-key codes, which the
// keyboard commands and the key bindings of game files are written in, and
// the modifier bits a key event carries. Every backend turns its own keys
// into these.
namespace vt::keys {

// Modifier bits, added up in the Shift argument of a key event.
inline constexpr int kShiftBit = 1, kCtrlBit = 2, kAltBit = 4;

inline constexpr int kBackspace = 8, kTab = 9, kClear = 12, kEnter = 13;
inline constexpr int kShift = 16, kCtrl = 17, kAlt = 18, kPause = 19, kCapsLock = 20;
inline constexpr int kEscape = 27, kSpace = 32;
inline constexpr int kPageUp = 33, kPageDown = 34, kEnd = 35, kHome = 36;
inline constexpr int kLeft = 37, kUp = 38, kRight = 39, kDown = 40;
inline constexpr int kSelect = 41, kExecute = 43, kPrintScreen = 44, kInsert = 45, kDelete = 46,
                     kHelp = 47;
inline constexpr int kLeftWindows = 91, kRightWindows = 92, kApplication = 93, kSleep = 95;
// The numeric keypad's operators and its decimal point.
inline constexpr int kNumMultiply = 106, kNumPlus = 107, kNumMinus = 109, kNumDecimal = 110,
                     kNumDivide = 111;
inline constexpr int kNumLock = 144, kScrollLock = 145;
inline constexpr int kVolumeMute = 173, kVolumeDown = 174, kVolumeUp = 175;
inline constexpr int kMediaNext = 176, kMediaPrevious = 177, kMediaStop = 178, kMediaPlay = 179;
// The punctuation keys, named after what they carry on a US keyboard.
inline constexpr int kSemicolon = 186, kEquals = 187, kComma = 188, kMinus = 189, kPeriod = 190,
                     kSlash = 191, kBackquote = 192, kLeftBracket = 219, kBackslash = 220,
                     kRightBracket = 221, kQuote = 222;
// The extra key beside the left Shift of European keyboards.
inline constexpr int kLessThan = 226;

// Digits and letters are their characters: '0'..'9' and 'A'..'Z'.
constexpr int digit(int d) { return '0' + d; }
constexpr int letter(char capital) { return capital; }
// The keypad digits with NumLock on, 0..9.
constexpr int numpad(int d) { return 96 + d; }
// F1..F24.
constexpr int functionKey(int n) { return 111 + n; }

}  // namespace vt::keys

namespace vt::platform {

// A key-down as the game's keyboard handler sees it: the virtual-key code and
// the modifier bits.
struct VirtualKey {
  int keyCode = 0;
  int shift = 0;
  bool operator==(const VirtualKey&) const = default;
};

}  // namespace vt::platform
