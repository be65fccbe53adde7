#include <gtest/gtest.h>

#include <cmath>

#include "platform/desktop/espeak_voice.h"
#include "platform/desktop/openal_output.h"
#include "platform/desktop/xtest_keys.h"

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

}  // namespace
}  // namespace vt::platform::desktop
