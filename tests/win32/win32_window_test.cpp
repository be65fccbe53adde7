// The Windows window's timers and waits, on a real window (under wine in
// CI, on the test session's display).
#include <gtest/gtest.h>
#include <windows.h>

#include <optional>
#include <vector>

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

// A request the answer takes gets its result; one it leaves, or any once
// the answer is gone, gets the system's.
TEST_F(Win32WindowTest, ObjectRequestsGoToTheirAnswerWhileThereIsOne) {
  constexpr LPARAM kRoot = -25, kOther = 1;  // UI Automation's root; an id of no one's
  std::vector<LPARAM> asked;
  window_.answerObjectRequests([&](HWND hwnd, WPARAM, LPARAM l) -> std::optional<LRESULT> {
    EXPECT_EQ(hwnd, window_.handle());
    asked.push_back(l);
    if (l == kRoot) return 77;
    return std::nullopt;
  });
  const LRESULT standard = DefWindowProcW(window_.handle(), WM_GETOBJECT, 0, kOther);
  EXPECT_EQ(SendMessageW(window_.handle(), WM_GETOBJECT, 0, kRoot), 77);
  EXPECT_EQ(SendMessageW(window_.handle(), WM_GETOBJECT, 0, kOther), standard);
  EXPECT_EQ(asked, (std::vector<LPARAM>{kRoot, kOther}));
  window_.answerObjectRequests(nullptr);
  EXPECT_NE(SendMessageW(window_.handle(), WM_GETOBJECT, 0, kRoot), 77);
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
