#include "platform/win32/win32_window.h"

#include <algorithm>

#include "platform/box_announcement.h"
#include "platform/keys.h"
#include "platform/win32/ansi_text.h"
#include "platform/win32/win32_keys.h"

namespace vt::platform::win32 {

namespace {

constexpr wchar_t kClassName[] = L"VantorelWindow";
constexpr int kWidth = 875, kHeight = 550;  // the client area

Event eventOf(Event::Kind kind) {
  Event e;
  e.kind = kind;
  return e;
}

// A Timers id and the SetTimer id beside it (0 is no timer there).
UINT_PTR timerId(int timer) { return static_cast<UINT_PTR>(timer) + 1; }

}  // namespace

Win32Window::~Win32Window() {
  if (hwnd_) DestroyWindow(hwnd_);
  for (auto& [key, f] : fonts_) DeleteObject(f);
}

Status Win32Window::open() {
  const HINSTANCE instance = GetModuleHandleW(nullptr);
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = windowProc;
  wc.hInstance = instance;
  wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  wc.hIcon = LoadIconW(nullptr, IDI_APPLICATION);
  wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
  wc.lpszClassName = kClassName;
  if (!RegisterClassExW(&wc) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS)
    return Status::failure(lastError("cannot register the window class"));

  const DWORD style = WS_OVERLAPPEDWINDOW;
  RECT r{0, 0, kWidth, kHeight};
  AdjustWindowRect(&r, style, FALSE);
  hwnd_ = CreateWindowExW(0, kClassName, wide(kProgramTitle).c_str(), style, CW_USEDEFAULT,
                          CW_USEDEFAULT, r.right - r.left, r.bottom - r.top, nullptr, nullptr,
                          instance, this);
  if (!hwnd_) return Status::failure(lastError("cannot open the window"));
  for (int t = 0; t < static_cast<int>(timers_.size()); ++t) applyTimer(t);
  ShowWindow(hwnd_, SW_SHOWNORMAL);
  UpdateWindow(hwnd_);
  SetForegroundWindow(hwnd_);
  return Status::success();
}

LRESULT CALLBACK Win32Window::windowProc(HWND hwnd, UINT message, WPARAM w, LPARAM l) {
  if (message == WM_NCCREATE) {
    auto* self = static_cast<Win32Window*>(reinterpret_cast<CREATESTRUCTW*>(l)->lpCreateParams);
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    self->hwnd_ = hwnd;
  }
  auto* self = reinterpret_cast<Win32Window*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  if (!self) return DefWindowProcW(hwnd, message, w, l);
  return self->handleMessage(message, w, l);
}

LRESULT Win32Window::handleMessage(UINT message, WPARAM w, LPARAM l) {
  switch (message) {
    case WM_KEYDOWN:
      keyDown(w);
      return 0;
    case WM_SYSKEYDOWN:
      // Alt+F4 still closes the window the system's way.
      keyDown(w);
      break;
    case WM_KEYUP:
    case WM_SYSKEYUP:
      if (ownInjectedKey()) ownModifiers_ &= ~modifierBit(static_cast<int>(w));
      break;
    case WM_SYSCOMMAND:
      // F10 and Alt alone would enter the (empty) menu bar and swallow the
      // next keys.
      if ((w & 0xFFF0) == SC_KEYMENU) return 0;
      break;
    case WM_TIMER:
      timerFired(static_cast<int>(w) - 1);
      return 0;
    case WM_PAINT:
      paint();
      return 0;
    case WM_GETOBJECT:
      if (objectAnswer_)
        if (std::optional<LRESULT> answer = objectAnswer_(hwnd_, w, l)) return *answer;
      break;
    case WM_CLOSE:
      // The core decides; the window goes with the program.
      events_.push_back(eventOf(Event::Kind::Quit));
      return 0;
  }
  return DefWindowProcW(hwnd_, message, w, l);
}

// Shift, Ctrl and Alt pressed alone are no command: reported, they would
// come between a modifier and its key (Shift+] steps the review by five).
// The program's own read-title chord is no key of the player's, and a key
// the player presses while the chord holds Ctrl and Shift down is the
// player's key alone.
void Win32Window::keyDown(WPARAM virtualKey) {
  const int vk = static_cast<int>(virtualKey);
  if (const int bit = modifierBit(vk)) {
    if (ownInjectedKey()) ownModifiers_ |= bit;
    else ownModifiers_ &= ~bit;
    return;
  }
  if (ownInjectedKey()) return;
  Event e = eventOf(Event::Kind::Key);
  e.keyCode = vk;
  for (const int modifier : {VK_SHIFT, VK_CONTROL, VK_MENU})
    if (GetKeyState(modifier) < 0) e.shift |= modifierBit(modifier);
  e.shift &= ~ownModifiers_;
  events_.push_back(e);
}

int Win32Window::modifierBit(int virtualKey) {
  switch (virtualKey) {
    case VK_SHIFT: return keys::kShiftBit;
    case VK_CONTROL: return keys::kCtrlBit;
    case VK_MENU: return keys::kAltBit;
    default: return 0;
  }
}

// A tick that came while another was waiting (a box was open) is one tick:
// the timer's handler runs once for it.
void Win32Window::timerFired(int timer) {
  if (!enabled(timer) || interval(timer) <= 0) return;
  const bool waiting = std::any_of(events_.begin(), events_.end(), [timer](const Event& e) {
    return e.kind == Event::Kind::Timer && e.timer == timer;
  });
  if (waiting) return;
  Event e = eventOf(Event::Kind::Timer);
  e.timer = timer;
  events_.push_back(e);
}

// ---- caption and echo

// Only a real change reaches the system, where screen readers hear it.
void Win32Window::showTitle(const std::string& text) {
  if (!hwnd_ || text == shownTitle_) return;
  shownTitle_ = text;
  SetWindowTextW(hwnd_, wide(text).c_str());
}

void Win32Window::setCaption(const std::string& text) {
  caption_ = text;
  if (!box_) showTitle(text);
}

void Win32Window::showInTitle(const std::string& text) {
  if (box_) showTitle(text);
}

int Win32Window::clientWidth() const {
  RECT r{};
  if (hwnd_) GetClientRect(hwnd_, &r);
  return r.right - r.left;
}

void Win32Window::clear() {
  echo_.clear();
  if (hwnd_) InvalidateRect(hwnd_, nullptr, TRUE);
}

Status Win32Window::drawText(int x, int y, const std::string& face, int points,
                             const std::string& text) {
  if (!font(face, points)) return Status::failure(lastError("cannot make the font " + face));
  echo_.push_back({x, y, face, points, text});
  if (hwnd_) InvalidateRect(hwnd_, nullptr, TRUE);
  return Status::success();
}

HFONT Win32Window::font(const std::string& face, int points) {
  const auto key = std::make_pair(face, points);
  if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
  if (points <= 0) return nullptr;
  HDC dc = GetDC(hwnd_);
  const int height = -MulDiv(points, dc ? GetDeviceCaps(dc, LOGPIXELSY) : 96, 72);
  if (dc) ReleaseDC(hwnd_, dc);
  HFONT f = CreateFontW(height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                        OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY,
                        DEFAULT_PITCH | FF_SWISS, wide(face).c_str());
  if (f) fonts_[key] = f;
  return f;
}

void Win32Window::paint() {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd_, &ps);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, RGB(255, 255, 255));
  const HGDIOBJ before = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
  for (const Line& l : echo_) {
    if (HFONT f = font(l.face, l.points)) SelectObject(dc, f);
    const std::wstring text = wide(l.text);
    TextOutW(dc, l.x, l.y, text.c_str(), static_cast<int>(text.size()));
  }
  SelectObject(dc, before);
  EndPaint(hwnd_, &ps);
}

// ---- timers: a table of what the core set, applied as SetTimer timers

int Win32Window::createTimer(int intervalMs, bool enabled) {
  timers_.push_back({intervalMs, enabled});
  const int timer = static_cast<int>(timers_.size()) - 1;
  applyTimer(timer);
  return timer;
}

// SetTimer on a running timer starts its count again.
void Win32Window::setInterval(int timer, int intervalMs) {
  if (timer < 0 || timer >= static_cast<int>(timers_.size())) return;
  timers_[static_cast<std::size_t>(timer)].intervalMs = intervalMs;
  applyTimer(timer);
}

void Win32Window::setEnabled(int timer, bool enabled) {
  if (timer < 0 || timer >= static_cast<int>(timers_.size())) return;
  Timer& t = timers_[static_cast<std::size_t>(timer)];
  if (t.enabled == enabled) return;
  t.enabled = enabled;
  applyTimer(timer);
}

int Win32Window::interval(int timer) const {
  if (timer < 0 || timer >= static_cast<int>(timers_.size())) return 0;
  return timers_[static_cast<std::size_t>(timer)].intervalMs;
}

bool Win32Window::enabled(int timer) const {
  if (timer < 0 || timer >= static_cast<int>(timers_.size())) return false;
  return timers_[static_cast<std::size_t>(timer)].enabled;
}

void Win32Window::applyTimer(int timer) {
  if (!hwnd_) return;
  const Timer& t = timers_[static_cast<std::size_t>(timer)];
  if (t.enabled && t.intervalMs > 0) {
    SetTimer(hwnd_, timerId(timer), static_cast<UINT>(t.intervalMs), nullptr);
  } else {
    KillTimer(hwnd_, timerId(timer));
    std::erase_if(events_, [timer](const Event& e) {
      return e.kind == Event::Kind::Timer && e.timer == timer;
    });
  }
}

// ---- events and boxes

void Win32Window::pump() {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) {
      events_.push_back(eventOf(Event::Kind::Quit));
      continue;
    }
    DispatchMessageW(&msg);
  }
}

Event Win32Window::waitEvent(WaitMode mode) {
  for (;;) {
    if (!events_.empty()) {
      Event e = std::move(events_.front());
      events_.pop_front();
      return e;
    }
    if (box_ && mode == WaitMode::Modal) return runBox();
    pump();
    if (!events_.empty()) continue;
    if (mode == WaitMode::Pending) return {};
    // Blocks until a message comes: a key, a repaint, or a timer's tick.
    MsgWaitForMultipleObjectsEx(0, nullptr, INFINITE, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
  }
}

// The box opens on the next wait for its answer, after its announcement has
// been handed to the core.
void Win32Window::openBox(const std::string& title, const std::string& text, ButtonSet buttons) {
  box_ = Box{title, text, buttons};
  Event e = eventOf(Event::Kind::BoxSpeech);
  e.text = boxAnnouncement(title, text, buttons);
  events_.push_front(std::move(e));
}

// MessageBox runs its own message loop: the window's ticks meanwhile wait in
// the queue. Escape (IDCANCEL) answers No, or OK.
Event Win32Window::runBox() {
  const Box box = *box_;
  const UINT type = (box.buttons == ButtonSet::YesNo ? MB_YESNO : MB_OK) | MB_SETFOREGROUND;
  const int answer = MessageBoxW(hwnd_, wide(box.text).c_str(), wide(box.title).c_str(), type);
  box_.reset();
  // The keys come back to the game at once: wine, when boxes follow fast,
  // can leave no window active and drop every key until a click.
  SetActiveWindow(hwnd_);
  SetFocus(hwnd_);
  showTitle(caption_);
  Event e = eventOf(Event::Kind::BoxClosed);
  if (box.buttons == ButtonSet::Ok) e.answer = BoxAnswer::Ok;
  else e.answer = answer == IDYES ? BoxAnswer::Yes : BoxAnswer::No;
  return e;
}

}  // namespace vt::platform::win32
