#pragma once
#include <windows.h>

#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/window.h"

namespace vt::platform::win32 {

// The program's one window: caption, the echo drawn with GDI, the timers as
// SetTimer timers, the key events as the system reports them, and every box
// a native MessageBox, which screen readers read by themselves.
class Win32Window : public Window {
 public:
  Win32Window() = default;
  ~Win32Window() override;
  Win32Window(const Win32Window&) = delete;
  Win32Window& operator=(const Win32Window&) = delete;

  // Opens and shows the window; a failure says why.
  Status open();
  // For the services that tie themselves to the window (sound, speech).
  HWND handle() const { return hwnd_; }

  std::string caption() const override { return caption_; }
  void setCaption(const std::string& text) override;
  int clientWidth() const override;
  void clear() override;
  Status drawText(int x, int y, const std::string& font, int points,
                  const std::string& text) override;
  Event waitEvent(WaitMode mode) override;
  void openBox(const std::string& title, const std::string& text, ButtonSet buttons) override;
  void showInTitle(const std::string& text) override;
  bool boxesReadBySystem() const override { return true; }

  // Who may answer WM_GETOBJECT (an accessibility client's request for the
  // window's element); without an answer, the system's default holds.
  using ObjectAnswer = std::function<std::optional<LRESULT>(HWND, WPARAM, LPARAM)>;
  void answerObjectRequests(ObjectAnswer answer) { objectAnswer_ = std::move(answer); }

  int createTimer(int intervalMs, bool enabled) override;
  void setInterval(int timer, int intervalMs) override;
  void setEnabled(int timer, bool enabled) override;
  int interval(int timer) const override;
  bool enabled(int timer) const override;

 private:
  static LRESULT CALLBACK windowProc(HWND hwnd, UINT message, WPARAM w, LPARAM l);
  LRESULT handleMessage(UINT message, WPARAM w, LPARAM l);
  void keyDown(WPARAM virtualKey);
  static int modifierBit(int virtualKey);
  void timerFired(int timer);
  void paint();
  HFONT font(const std::string& face, int points);
  void showTitle(const std::string& text);
  void applyTimer(int timer);
  // Pumps every waiting message into the queue of events.
  void pump();
  Event runBox();

  HWND hwnd_ = nullptr;
  std::deque<Event> events_;
  int ownModifiers_ = 0;  // modifier bits our own injected keys hold down
  std::string caption_ = kProgramTitle;
  std::string shownTitle_ = kProgramTitle;

  struct Line { int x, y; std::string face; int points; std::string text; };
  std::vector<Line> echo_;
  std::map<std::pair<std::string, int>, HFONT> fonts_;

  struct Timer { int intervalMs = 0; bool enabled = false; };
  std::vector<Timer> timers_;

  struct Box { std::string title, text; ButtonSet buttons; };
  std::optional<Box> box_;

  ObjectAnswer objectAnswer_;
};

}  // namespace vt::platform::win32
