#include <gtest/gtest.h>

#include <cmath>

#include "platform/desktop/espeak_voice.h"
#include "platform/desktop/openal_output.h"
#include "platform/desktop/xtest_keys.h"
#include "platform/keys.h"

namespace vt::platform::desktop {
namespace {

double db(float gain) { return 20 * std::log10(gain); }

TEST(AudioLaw, VolumeIsHundredthsOfADecibel) {
  EXPECT_FLOAT_EQ(gainOf(0), 1);
  EXPECT_NEAR(db(gainOf(-5000)), -50, 1e-3);
  EXPECT_NEAR(db(gainOf(-250)), -2.5, 1e-3);
  EXPECT_FLOAT_EQ(gainOf(-10000), 0);  // silence, as DirectSound's minimum
  EXPECT_FLOAT_EQ(gainOf(100), 1);
}

TEST(AudioLaw, PanLowersTheOppositeSide) {
  EXPECT_FLOAT_EQ(panGains(0).left, 1);
  EXPECT_FLOAT_EQ(panGains(0).right, 1);
  EXPECT_FLOAT_EQ(panGains(-10000).left, 1);
  EXPECT_FLOAT_EQ(panGains(-10000).right, 0);
  EXPECT_FLOAT_EQ(panGains(10000).left, 0);
  EXPECT_NEAR(db(panGains(600).left), -6, 1e-3);
  EXPECT_FLOAT_EQ(panGains(600).right, 1);
  EXPECT_NEAR(db(panGains(-2000).right), -20, 1e-3);
}

TEST(VoiceRate, FollowsThreeToTheTenthPowerWithinTheSynthesisersRange) {
  EXPECT_EQ(EspeakVoice::wordsPerMinute(0), 175);
  EXPECT_EQ(EspeakVoice::wordsPerMinute(2), 218);   // 175 * 3^0.2
  EXPECT_EQ(EspeakVoice::wordsPerMinute(5), 303);   // 175 * 3^0.5
  EXPECT_EQ(EspeakVoice::wordsPerMinute(-5), 101);
  EXPECT_EQ(EspeakVoice::wordsPerMinute(8), 421);
  EXPECT_EQ(EspeakVoice::wordsPerMinute(9), 470);   // past 450 through sonic
  EXPECT_EQ(EspeakVoice::wordsPerMinute(10), 525);
  EXPECT_EQ(EspeakVoice::wordsPerMinute(-10), 80);  // 58 is below the minimum
  EXPECT_EQ(EspeakVoice::wordsPerMinute(30), 1000);  // sonic's own limit
}

TEST(InjectedKeys, DropsTheEchoOfEachSynthesisedPressOnce) {
  InjectedKeys keys;
  keys.sent(84, 10.0);
  EXPECT_FALSE(keys.takeEcho(85, 10.1));
  EXPECT_TRUE(keys.takeEcho(84, 10.1));
  EXPECT_FALSE(keys.takeEcho(84, 10.2));  // the player's own T counts again
  keys.sent(84, 20.0);
  EXPECT_FALSE(keys.takeEcho(84, 25.0));  // an echo that never came expires
  EXPECT_FALSE(keys.takeEcho(84, 25.1));
}

// The read-title chord holds Ctrl and Shift for a moment; a key the player
// presses then comes with them and must stay the player's plain key.
TEST(InjectedKeys, TakesTheChordsModifiersOffThePlayersKeys) {
  using keys::kCtrl, keys::kShift, keys::kCtrlBit, keys::kShiftBit;
  const int both = kCtrlBit | kShiftBit;
  InjectedKeys keys;
  keys.sent(kCtrl, 1.0);
  keys.sent(kShift, 1.0);
  keys.modifier(kCtrl, kCtrlBit, true, 1.01);
  keys.modifier(kShift, kShiftBit, true, 1.01);
  EXPECT_EQ(keys.playersModifiers(both), 0);
  keys.modifier(kShift, kShiftBit, false, 1.02);
  EXPECT_EQ(keys.playersModifiers(both), kShiftBit);  // released: a Shift now is the player's
  keys.modifier(kCtrl, kCtrlBit, false, 1.02);
  EXPECT_EQ(keys.playersModifiers(both), both);

  // The player's own press of a modifier the chord holds makes it theirs.
  keys.sent(kCtrl, 2.0);
  keys.modifier(kCtrl, kCtrlBit, true, 2.01);
  keys.modifier(kCtrl, kCtrlBit, true, 2.02);
  EXPECT_EQ(keys.playersModifiers(kCtrlBit), kCtrlBit);
  // AltGr is never synthesised.
  keys.modifier(0, keys::kCtrlBit | keys::kAltBit, true, 3.0);
  EXPECT_EQ(keys.playersModifiers(keys::kAltBit), keys::kAltBit);
}

}  // namespace
}  // namespace vt::platform::desktop
