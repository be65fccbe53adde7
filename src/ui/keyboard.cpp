/*
 * Turns a key press into a game command through a chain of tests in which a match mostly returns
 * at once, so the order of the blocks decides what a key means. Echoes of the synthetic read-title
 * chord drop out first, then Escape is served even during a pause, and the other commands count
 * only past the pause check. Answers go out through sayit, whose history depends on
 * speech.reviewpos, and changes of rate or speech mode end in saveprogress.
 */
#include <algorithm>
#include <cmath>

#include "app/form1.h"
#include "base/limits.h"
#include "base/text.h"
#include "platform/keys.h"

namespace vt {

namespace {

using keys::kEscape, keys::kSpace, keys::kTab, keys::kPageUp, keys::kPageDown;
// Shift is compared as a whole value, so Shift held together with another modifier matches
// neither.
constexpr int kNoModifier = 0, kShiftAlone = keys::kShiftBit;
constexpr int kReviewNewer[] = {keys::kLeftBracket, keys::kComma};
constexpr int kReviewOlder[] = {keys::kRightBracket, keys::kPeriod};
constexpr int kMenuKeys[] = {keys::kLeft, keys::kUp, keys::kRight, keys::kDown,
                             keys::kMinus, keys::kEquals, keys::kNumMinus, keys::kNumPlus,
                             keys::letter('R'), keys::kDelete, keys::kEscape, keys::kEnter,
                             keys::kBackspace};
constexpr int kLastReviewSlot = limits::kReviewSlots - 1;

template <std::size_t N>
bool oneOf(int key, const int (&keys)[N]) {
  return std::find(std::begin(keys), std::end(keys), key) != std::end(keys);
}

}  // namespace

void Form1::Form_KeyDown(int KeyCode, int Shift) {
  if (speech.sendingchord) return;  // our own read-title chord, not the player

  if (KeyCode == kEscape) {
    if (msgbox("Exit the game?  All progress will be lost.", "Exit", platform::ButtonSet::YesNo) ==
        platform::BoxAnswer::Yes)
      endprogram();
    return;
  }
  if (port.window.enabled(holder)) {
    port.trace.keyDropped(KeyCode, Shift);
    return;
  }
  // Stands before the plain Space test, which ignores Shift and would take this key too.
  if (testingphase == 1 && KeyCode == kSpace && Shift == kShiftAlone) {
    compilegame();
    return;
  }
  if (KeyCode == kSpace) {
    if (game.gameabout.empty()) game.gameabout = "No information";
    sayit(game.gameabout);
    return;
  }
  // A bound key speaks and then goes on to the commands below.
  for (int i = 1; i <= game.keycount; ++i)
    if (game.keycode[i] == KeyCode) sayit(fillout(game.keytext[i]));

  const bool newer = oneOf(KeyCode, kReviewNewer), older = oneOf(KeyCode, kReviewOlder);
  if (newer || older) {
    if (newer && Shift == kNoModifier && speech.reviewpos > 0) speech.reviewpos -= 1;
    if (older && Shift == kNoModifier && speech.reviewpos < kLastReviewSlot) speech.reviewpos += 1;
    if (newer && Shift == kShiftAlone && speech.reviewpos > 0) speech.reviewpos -= 5;
    if (older && Shift == kShiftAlone && speech.reviewpos < kLastReviewSlot) speech.reviewpos += 5;
    // A step of 5 can overshoot either end: Shift with a newer key at position 3 gives -2, which
    // becomes 0. The position is set before sayit because sayit records a text only at 0, and
    // there the text is empty, which is not recorded either.
    speech.reviewpos = std::clamp(speech.reviewpos, 0, kLastReviewSlot);
    const int at = speech.reviewpos;
    sayit(at > 0 ? "Rev " + std::to_string(at) + ", " + speech.reviewbuffer[at] : "");
    return;
  }
  speech.reviewpos = 0;

  if (oneOf(KeyCode, kMenuKeys)) {
    if (play.menuid != 0) menus(KeyCode, Shift);
    return;
  }
  if (KeyCode == kPageUp || KeyCode == kPageDown) {
    // The rate may hold a fraction from the settings file: 2.5 and Page Up make 3.5, which is
    // saved, while the voice gets 3.
    speech.sapirate = std::clamp(speech.sapirate + (KeyCode == kPageUp ? 1 : -1), 1.0, 10.0);
    if (speech.sapiok == 1)
      port.voice.setRate(static_cast<int>(std::floor(speech.sapirate)))
          .ignore("a voice once created takes every rate");
    sayit("Sapi rate changed to " + text::decimaltext(speech.sapirate) + ".");
    saveprogress();
    return;
  }
  if (KeyCode == kTab) {
    const int mode = speech.speechmode.value_or(0);
    // A mode from outside 0..3 (a hand-edited settings file) starts over at 0.
    speech.speechmode = mode >= 0 && mode < 3 ? mode + 1 : 0;
    const std::string title = std::string(platform::kProgramTitle) + " (v" + engineversion + ")";
    const std::string menuSounds = apppath + "/sounds/Menu/";
    switch (*speech.speechmode) {
      case 0:
        port.window.setCaption(title);
        makesound(menuSounds + "SAPI.wav", 0, 0, 0, -1);
        break;
      case 1:
        makesound(menuSounds + "NVDA.wav", 0, 0, 0, -1);
        break;
      case 2:
        makesound(menuSounds + "WE.wav", 0, 0, 0, -1);
        break;
      default:
        // A speech server that was missing or stopped answering may be back.
        loadjaws();
        if (speech.jawsok == 1) {
          port.window.setCaption(title);
          makesound(menuSounds + "JAWS.wav", 0, 0, 0, -1);
        } else {
          // The mode must drop to 0 before sayit, or the notice would go to the screen reader that
          // has just failed.
          jawsfallback();
          port.window.setCaption(title);
          sayit(kJawsMissing);
        }
    }
    // Saved after the switch, so that a failed screen reader is stored as mode 0 and not 3.
    saveprogress();
  }
}

}  // namespace vt
