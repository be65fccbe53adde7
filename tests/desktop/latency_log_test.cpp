#include "platform/desktop/latency_log.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace vt::platform::desktop {
namespace {

// Each test runs in a process of its own, where the log is made once.
TEST(LatencyLog, NothingIsRecordedUnlessAsked) {
  unsetenv("VANTOREL_LATENCY_LOG");
  EXPECT_EQ(LatencyLog::get(), nullptr);
}

TEST(LatencyLog, WritesEachEventAsALineAtOnce) {
  const std::string path = ::testing::TempDir() + "/vt_latency.log";
  setenv("VANTOREL_LATENCY_LOG", path.c_str(), 1);
  LatencyLog* log = LatencyLog::get();
  ASSERT_NE(log, nullptr);
  log->record("key", 12.5);
  std::ifstream in(path);
  std::string event;
  double seconds = 0;
  ASSERT_TRUE(in >> event >> seconds) << "the line is not on disk yet";
  EXPECT_EQ(event, "key");
  EXPECT_DOUBLE_EQ(seconds, 12.5);
  std::remove(path.c_str());
}

TEST(SilentLead, FramesBeforeTheFirstAudibleSample) {
  struct Case {
    std::vector<std::int16_t> samples;
    int channels;
    std::size_t lead;
  } cases[] = {
      {{500, 0, 0}, 1, 0},
      {{0, 32, -32, -33, 0}, 1, 3},     // 33 is the floor, either sign
      {{0, 0, 0, 0, 0, 900}, 2, 2},     // the right side of the third frame
      {{10, -10, 0, 0}, 2, 2},          // silent through: every frame
      {{}, 1, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(silentLead(c.samples.data(), c.samples.size(), c.channels), c.lead)
        << "first sample " << (c.samples.empty() ? 0 : c.samples[0]) << ", " << c.channels << " channels";
}

}  // namespace
}  // namespace vt::platform::desktop
