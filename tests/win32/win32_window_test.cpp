// The Windows window's timers and waits, on a real window (under wine in
// CI, on the test session's display).
#include <gtest/gtest.h>
#include <windows.h>

#include "platform/win32/win32_clock.h"
#include "platform/win32/win32_window.h"

namespace vt::platform::win32 {
namespace {

class Win32WindowTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(window_.open()); }

  // The next event that is not a repaint's or the like: waits in Idle.
  Event next() {
    for (;;) {
      Event e = window_.waitEvent(WaitMode::Idle);
      if (e.kind != Event::Kind::None) return e;
    }
  }

  Win32Clock clock_;
  Win32Window window_;
};

TEST_F(Win32WindowTest, ATimerTicksAtItsIntervalUntilStopped) {
  const int timer = window_.createTimer(50, true);
  const double start = clock_.now();
  for (int tick = 1; tick <= 3; ++tick) {
    const Event e = next();
    ASSERT_EQ(e.kind, Event::Kind::Timer);
    EXPECT_EQ(e.timer, timer);
  }
  // Three ticks of 50 ms: not before 150 ms less the timer's granularity.
  EXPECT_GT(clock_.now() - start, 0.12);
  window_.setEnabled(timer, false);
  Sleep(120);
  EXPECT_EQ(window_.waitEvent(WaitMode::Pending).kind, Event::Kind::None);
}

TEST_F(Win32WindowTest, AnIntervalOfZeroKeepsATimerFromFiring) {
  const int held = window_.createTimer(30, true);
  const int other = window_.createTimer(200, true);
  window_.setInterval(held, 0);
  EXPECT_TRUE(window_.enabled(held));
  EXPECT_EQ(window_.interval(held), 0);
  const Event e = next();
  ASSERT_EQ(e.kind, Event::Kind::Timer);
  EXPECT_EQ(e.timer, other);
}

TEST_F(Win32WindowTest, PendingNeverBlocks) {
  window_.createTimer(5000, true);
  const double start = clock_.now();
  for (int i = 0; i < 10; ++i) window_.waitEvent(WaitMode::Pending);
  EXPECT_LT(clock_.now() - start, 1.0);
}

TEST_F(Win32WindowTest, TheCaptionIsTheWindowsTextInTheCodePage) {
  EXPECT_EQ(window_.caption(), "Vantorel");
  window_.setCaption("Caf\xE9");
  wchar_t text[32] = {};
  GetWindowTextW(window_.handle(), text, 32);
  EXPECT_EQ(std::wstring(text), L"Caf\u00E9");  // code page 1252 here
  EXPECT_EQ(window_.caption(), "Caf\xE9");
  EXPECT_EQ(window_.clientWidth(), 875);
}

TEST_F(Win32WindowTest, ABoxSaysWhatItIsBeforeItOpens) {
  window_.openBox("Exit", "Exit the game?", ButtonSet::YesNo);
  const Event e = window_.waitEvent(WaitMode::Modal);
  ASSERT_EQ(e.kind, Event::Kind::BoxSpeech);
  EXPECT_EQ(e.text, "Exit.  Exit the game?  Yes or No.");
}

}  // namespace
}  // namespace vt::platform::win32
