#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "platform/desktop/espeak_voice.h"
#include "platform/desktop/openal_output.h"

namespace vt::platform::desktop {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Seconds until the voice says it is done, within a bound.
double secondsUntilDone(EspeakVoice& voice) {
  const auto start = Clock::now();
  while (voice.speaking() && Clock::now() - start < 20s) std::this_thread::sleep_for(10ms);
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// The null driver mixes in real time, so a text is "speaking" as long as
// its audio plays, and a purge ends that at once.
TEST(EspeakVoiceSpeaking, LastsUntilTheAudioHasPlayedOut) {
  setenv("ALSOFT_DRIVERS", "null", 1);
  OpenAlOutput output;
  EspeakVoice voice(output);
  ASSERT_TRUE(voice.create());
  EXPECT_FALSE(voice.speaking());

  ASSERT_TRUE(voice.speak("1 card has been removed and 2 cards have been shuffled into your deck.", true));
  EXPECT_TRUE(voice.speaking());
  const double heard = secondsUntilDone(voice);
  EXPECT_GT(heard, 2.0) << "about four seconds of speech at the default rate";
  EXPECT_LT(heard, 20.0);

  ASSERT_TRUE(voice.speak("A text long enough to be cut off well before it has been spoken.", true));
  ASSERT_TRUE(voice.speak("", true));
  EXPECT_LT(secondsUntilDone(voice), 1.0);
}

}  // namespace
}  // namespace vt::platform::desktop
