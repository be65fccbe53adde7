#include "platform/desktop/worker_start.h"

#include <gtest/gtest.h>

#include <future>
#include <thread>

namespace vt::platform::desktop {
namespace {

// Fills the stack below the caller, where a returned frame lay.
[[gnu::noinline]] void overwriteDeadFrames() {
  volatile unsigned char junk[16384];
  for (unsigned char& c : const_cast<unsigned char(&)[16384]>(junk)) c = 0x5a;
}

int startAndAwait(std::thread& worker, std::shared_future<void> callerGone, bool& secondRefused) {
  return startWorker<int>(worker, [callerGone, &secondRefused](std::promise<int>& answer) {
    answer.set_value(7);
    callerGone.wait();
    try {
      answer.set_value(8);
    } catch (const std::future_error& e) {
      secondRefused = e.code() == std::future_errc::promise_already_satisfied;
    }
  }).get();
}

// The worker goes on using what it answered through after the frame that
// waited for the answer is gone; a promise left in that frame would be
// garbage here (and a stack use after return under AddressSanitizer).
TEST(StartWorker, TheWorkerOwnsWhatItAnswersThrough) {
  std::thread worker;
  std::promise<void> gone;
  bool secondRefused = false;
  EXPECT_EQ(startAndAwait(worker, gone.get_future().share(), secondRefused), 7);
  overwriteDeadFrames();
  gone.set_value();
  worker.join();
  EXPECT_TRUE(secondRefused);
}

}  // namespace
}  // namespace vt::platform::desktop
