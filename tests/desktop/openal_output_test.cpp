#include "platform/desktop/openal_output.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <thread>
#include <vector>

#include "platform/desktop/openal_objects.h"

namespace vt::platform::desktop {
namespace {

using namespace std::chrono_literals;

// The device's clock of mixed audio: it stands still while the device rests.
std::int64_t deviceClock() {
  ALCdevice* device = alcGetContextsDevice(alcGetCurrentContext());
  auto get = reinterpret_cast<LPALCGETINTEGER64VSOFT>(alcGetProcAddress(device, "alcGetInteger64vSOFT"));
  ALCint64SOFT ns = 0;
  get(device, ALC_DEVICE_CLOCK_SOFT, 1, &ns);
  return ns;
}

bool clockStandsStill() {
  const std::int64_t before = deviceClock();
  std::this_thread::sleep_for(300ms);
  return deviceClock() == before;
}

// Whether the device comes to rest within a few seconds of silence.
bool rests() {
  for (int tries = 0; tries < 10; ++tries)
    if (clockStandsStill()) return true;
  return false;
}

// A second of a quiet tone on one source.
struct Tone {
  AlBuffers<1> buffer;
  AlSources<1> source;
  Tone() {
    std::vector<std::int16_t> samples(22050);
    for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = (i / 25) % 2 ? 1000 : -1000;
    alBufferData(buffer[0], AL_FORMAT_MONO16, samples.data(),
                 static_cast<ALsizei>(samples.size() * sizeof(std::int16_t)), 22050);
    alSourcei(source[0], AL_BUFFER, static_cast<ALint>(buffer[0]));
  }
  bool advances() {
    for (int tries = 0; tries < 40; ++tries) {
      ALint offset = 0;
      alGetSourcei(source[0], AL_SAMPLE_OFFSET, &offset);
      if (offset > 0) return true;
      std::this_thread::sleep_for(50ms);
    }
    return false;
  }
};

// Nothing to mix, no wake-ups: the device rests, and a sound started then
// plays all the same, and keeps it awake until it ends.
TEST(OpenAlOutputRest, RestsWhileSilentAndWakesForTheNextSound) {
  setenv("ALSOFT_DRIVERS", "null", 1);
  OpenAlOutput output;
  ASSERT_TRUE(output.open());
  Tone tone;
  EXPECT_TRUE(rests());
  output.play(tone.source.data(), 1);
  EXPECT_TRUE(tone.advances()) << "the sound did not play on a resting device";
  EXPECT_FALSE(clockStandsStill()) << "rested while the sound played";
  EXPECT_TRUE(rests()) << "did not rest again once the sound had ended";
}

// A wave-file capture keeps real time: its silence is recorded too.
TEST(OpenAlOutputRest, AWaveCaptureNeverRests) {
  const std::string folder = ::testing::TempDir();
  const std::string conf = folder + "/vt_rest_alsoft.conf", wav = folder + "/vt_rest.wav";
  std::ofstream(conf) << "[general]\ndrivers = wave\n[wave]\nfile = " << wav << "\n";
  setenv("ALSOFT_DRIVERS", "wave", 1);
  setenv("ALSOFT_CONF", conf.c_str(), 1);
  {
    OpenAlOutput output;
    ASSERT_TRUE(output.open());
    std::this_thread::sleep_for(1500ms);
    EXPECT_FALSE(clockStandsStill());
  }
  std::remove(conf.c_str());
  std::remove(wav.c_str());
}

}  // namespace
}  // namespace vt::platform::desktop
