/*
 * Shows the program's window through SDL2 and turns what SDL reports into the program's events.
 * Drawing is deferred: clear and drawText change echo_ and set dirty_, and waitEvent repaints the
 * whole picture before it waits again. That loop takes, in order, a repaint, the announcement of a
 * new box, a due timer and then SDL's own events, which translate turns into an Event or swallows.
 * While a message box is open, key presses go to boxKey and the title to showInTitle; the answer
 * brings the caption back.
 */
#include "platform/desktop/sdl_window.h"

#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <utility>

#include "base/utf8.h"
#include "platform/desktop/latency_log.h"

namespace vt::platform::desktop {

namespace {

constexpr int kWidth = 875, kHeight = 550;
// Windows draws points at 96 pixels per inch.
constexpr int kDpi = 96;

// A path counts once this process may read it. With none readable the result is empty: open() then
// fails for the regular font and falls back for the bold one.
std::string firstExisting(std::initializer_list<const char*> paths) {
  for (const char* p : paths)
    if (::access(p, R_OK) == 0) return p;
  return "";
}

// Splits a text into lines no wider than `width`, at blanks.
std::vector<std::string> wrap(const std::string& text, int width,
                              const std::function<int(const std::string&)>& measure) {
  std::vector<std::string> lines;
  std::string line, word;
  auto place = [&] {
    const std::string tried = line.empty() ? word : line + " " + word;
    // With a width of 5 and one unit for each character, "ab cd ef" gives "ab cd" (5 is not more
    // than 5) and "ef". A word too wide by itself is not cut: it gets its own line and runs past
    // the width.
    if (!line.empty() && measure(tried) > width) {
      lines.push_back(line);
      line = word;
    } else {
      line = tried;
    }
    word.clear();
  };
  for (char c : text) {
    if (c == ' ') place();
    else if (c != '\r' && c != '\n') word += c;
    else { place(); lines.push_back(line); line.clear(); }
  }
  place();
  // A text that ends in a line break gets no empty line at its end, while empty lines inside it
  // are kept.
  if (!line.empty()) lines.push_back(line);
  return lines;
}

// The drivers that open a window on the player's screen ("x11,wayland"), by
// the variables that name their displays, and those displays for a message
// (" on DISPLAY=:1, WAYLAND_DISPLAY=wayland-0", or nothing).
struct Displays {
  std::string drivers, names;
};
Displays displaysSet() {
  Displays d;
  // x11 stands first, so SDL tries it before wayland when both displays are set.
  const std::pair<const char*, const char*> known[] = {{"DISPLAY", "x11"}, {"WAYLAND_DISPLAY", "wayland"}};
  for (auto [variable, driver] : known) {
    const char* value = std::getenv(variable);
    if (!value || !*value) continue;
    d.drivers += (d.drivers.empty() ? "" : ",") + std::string(driver);
    d.names += (d.names.empty() ? " on " : ", ") + std::string(variable) + "=" + value;
  }
  return d;
}

Event boxSpeech(std::string text) {
  Event e;
  e.kind = Event::Kind::BoxSpeech;
  e.text = std::move(text);
  return e;
}

}  // namespace

SdlWindow::SdlWindow(Clock& clock, InjectedKeys& injected)
    : TableTimedWindow(clock), clock_(clock), injected_(injected) {}

// Members are destroyed in reverse order of declaration, so library_ has to stay declared before
// window_, renderer_ and fonts_; below them, it would shut SDL down while they still need it. The
// check covers an open() that failed before SDL_ttf started.
SdlWindow::Library::~Library() {
  if (TTF_WasInit()) TTF_Quit();
  SDL_Quit();
}

Status SdlWindow::open() {
  fontFile_ = firstExisting({"/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf",
                             "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf"});
  boldFontFile_ = firstExisting({"/usr/share/fonts/truetype/liberation2/LiberationSans-Bold.ttf",
                                 "/usr/share/fonts/truetype/liberation/LiberationSans-Bold.ttf"});
  if (fontFile_.empty()) return Status::failure("the font Liberation Sans is not installed");
  if (boldFontFile_.empty()) boldFontFile_ = fontFile_;
  // Plain X11 drawing: no OpenGL (and its threads) for a black window.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  // Only drivers that put a window on the player's screen: without this SDL
  // falls back to an invisible one when the display does not answer, and the
  // game talks on with no keyboard. SDL_VIDEODRIVER still chooses on purpose.
  const Displays displays = displaysSet();
  // Has to come before SDL_Init, which picks the driver.
  SDL_SetHint(SDL_HINT_VIDEODRIVER, displays.drivers.c_str());
  if (SDL_Init(SDL_INIT_VIDEO) != 0)
    return Status::failure("cannot open the game window" + displays.names + ": " + SDL_GetError());
  if (TTF_Init() != 0) return Status::failure(std::string("cannot start SDL_ttf: ") + TTF_GetError());
  // This title equals the starting value of shownTitle_, so showTitle compares rightly from the
  // first call.
  window_.reset(SDL_CreateWindow(kProgramTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                 kWidth, kHeight, SDL_WINDOW_SHOWN));
  if (!window_) return Status::failure(std::string("cannot open the window: ") + SDL_GetError());
  renderer_.reset(SDL_CreateRenderer(window_.get(), -1, SDL_RENDERER_SOFTWARE));
  if (!renderer_) return Status::failure(std::string("cannot draw in the window: ") + SDL_GetError());
  // Keys only; no input method needed.
  SDL_StopTextInput();
  // Drawn when the program first waits, after the game has started talking.
  dirty_ = true;
  return Status::success();
}

std::string SdlWindow::videoDriver() const {
  const char* d = SDL_GetCurrentVideoDriver();
  return d ? d : "";
}

// ---- caption and echo

// Only a real change reaches the window system, where screen readers hear it.
void SdlWindow::showTitle(const std::string& text) {
  if (!window_ || text == shownTitle_) return;
  shownTitle_ = text;
  SDL_SetWindowTitle(window_.get(), toUtf8(text).c_str());
}

// While a box is open the caption is only remembered; boxKey shows it once the box is answered.
void SdlWindow::setCaption(const std::string& text) {
  caption_ = text;
  if (!box_) showTitle(text);
}

void SdlWindow::showInTitle(const std::string& text) {
  if (box_) showTitle(text);
}

int SdlWindow::clientWidth() const {
  int w = 0, h = 0;
  if (window_) SDL_GetWindowSize(window_.get(), &w, &h);
  return w;
}

void SdlWindow::clear() {
  echo_.clear();
  dirty_ = true;
}

// Every font name is drawn in Liberation Sans, which has Arial's metrics.
Status SdlWindow::drawText(int x, int y, const std::string&, int points, const std::string& text) {
  // Loading the font here lets a failure reach the caller; redraw would leave the text out and
  // report nothing.
  if (!font(points)) return Status::failure(std::string("cannot load the font: ") + TTF_GetError());
  echo_.push_back({x, y, points, text});
  dirty_ = true;
  return Status::success();
}

// The fonts belong to fonts_ and stay valid as long as the window object. A failure is not
// remembered, so the next call tries the file again. At kDpi, 12 points are 12 * 96 / 72 = 16
// pixels.
TTF_Font* SdlWindow::font(int points, bool bold) {
  auto key = std::make_pair(points, bold);
  if (auto it = fonts_.find(key); it != fonts_.end()) return it->second.get();
  if (points <= 0) return nullptr;
  UniquePtr<TTF_Font, TTF_CloseFont> f(
      TTF_OpenFontDPI((bold ? boldFontFile_ : fontFile_).c_str(), points, kDpi, kDpi));
  if (!f) return nullptr;
  return (fonts_[key] = std::move(f)).get();
}

// A text that cannot be measured counts as 0 wide, which wrap takes as fitting.
int SdlWindow::textWidth(TTF_Font* f, const std::string& utf8) {
  int w = 0, h = 0;
  if (utf8.empty() || TTF_SizeUTF8(f, utf8.c_str(), &w, &h) != 0) return 0;
  return w;
}

void SdlWindow::blit(TTF_Font* f, const std::string& utf8, int x, int y, unsigned char grey) {
  if (!f || utf8.empty()) return;
  const UniquePtr<SDL_Surface, SDL_FreeSurface> s(
      TTF_RenderUTF8_Blended(f, utf8.c_str(), SDL_Color{grey, grey, grey, 255}));
  if (!s) return;
  const UniquePtr<SDL_Texture, SDL_DestroyTexture> t(SDL_CreateTextureFromSurface(renderer_.get(), s.get()));
  if (!t) return;
  const SDL_Rect where{x, y, s->w, s->h};
  SDL_RenderCopy(renderer_.get(), t.get(), nullptr, &where);
}

void SdlWindow::redraw() {
  dirty_ = false;
  if (!renderer_) return;
  SDL_SetRenderDrawColor(renderer_.get(), 0, 0, 0, 255);
  SDL_RenderClear(renderer_.get());
  for (const Line& l : echo_) blit(font(l.points), toUtf8(l.text), l.x, l.y);
  if (box_) drawBox();
  SDL_RenderPresent(renderer_.get());
}

void SdlWindow::drawBox() {
  TTF_Font* titleFont = font(18, true);
  TTF_Font* textFont = font(16);
  if (!titleFont || !textFont) return;
  const int width = 640, pad = 20, buttonW = 120, buttonH = 40, lineH = TTF_FontLineSkip(textFont);
  const auto lines = wrap(toUtf8(box_->text()), width - 2 * pad,
                          [&](const std::string& s) { return textWidth(textFont, s); });
  // Adds up the same steps that y takes below; change both together or the buttons leave the
  // panel's bottom margin.
  const int height = pad + TTF_FontLineSkip(titleFont) + pad / 2 +
                     static_cast<int>(lines.size()) * lineH + pad + buttonH + pad;
  const SDL_Rect panel{(kWidth - width) / 2, (kHeight - height) / 2, width, height};
  SDL_SetRenderDrawColor(renderer_.get(), 48, 48, 48, 255);
  SDL_RenderFillRect(renderer_.get(), &panel);
  SDL_SetRenderDrawColor(renderer_.get(), 255, 255, 255, 255);
  SDL_RenderDrawRect(renderer_.get(), &panel);

  int y = panel.y + pad;
  blit(titleFont, toUtf8(box_->title()), panel.x + pad, y);
  y += TTF_FontLineSkip(titleFont) + pad / 2;
  for (const std::string& l : lines) {
    blit(textFont, l, panel.x + pad, y);
    y += lineH;
  }
  y += pad;
  const auto& names = box_->buttons();
  const int count = static_cast<int>(names.size());
  // Centres the row of buttons: two take 2 * 120 + 20 = 260 of the 640, so the first starts 190
  // inside the panel.
  int x = panel.x + (width - count * buttonW - (count - 1) * pad) / 2;
  for (int i = 0; i < count; ++i, x += buttonW + pad) {
    const SDL_Rect button{x, y, buttonW, buttonH};
    const bool focused = i == box_->focus();
    SDL_SetRenderDrawColor(renderer_.get(), 255, 255, 255, 255);
    if (focused) SDL_RenderFillRect(renderer_.get(), &button);
    else SDL_RenderDrawRect(renderer_.get(), &button);
    const int w = textWidth(textFont, names[i]);
    blit(textFont, names[i], x + (buttonW - w) / 2, y + (buttonH - lineH) / 2, focused ? 0 : 255);
  }
}

// ---- boxes and events

void SdlWindow::openBox(const std::string& title, const std::string& text, ButtonSet buttons) {
  box_.emplace(title, text, buttons);
  // Held until the next waitEvent, which returns it before it reads any key, so a box is announced
  // before it can be answered.
  opening_ = box_->announcement();
  redraw();
}

std::optional<Event> SdlWindow::boxKey(const VirtualKey& key) {
  // The outcome is held apart from the box, so its answer can still be read after box_.reset().
  MessageBox::Outcome outcome = box_->key(key);
  dirty_ = true;
  if (outcome.answer) {
    box_.reset();
    showTitle(caption_);
    Event e;
    e.kind = Event::Kind::BoxClosed;
    e.answer = *outcome.answer;
    return e;
  }
  if (!outcome.speak.empty()) return boxSpeech(std::move(outcome.speak));
  return std::nullopt;
}

// An empty result means the event was dealt with here and waitEvent goes on waiting.
std::optional<Event> SdlWindow::translate(const SDL_Event& ev) {
  switch (ev.type) {
    case SDL_QUIT: {
      Event e;
      e.kind = Event::Kind::Quit;
      return e;
    }
    case SDL_WINDOWEVENT:
      if (ev.window.event == SDL_WINDOWEVENT_EXPOSED || ev.window.event == SDL_WINDOWEVENT_SHOWN ||
          ev.window.event == SDL_WINDOWEVENT_RESTORED || ev.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
        dirty_ = true;
      if (focusListener_ && (ev.window.event == SDL_WINDOWEVENT_FOCUS_GAINED ||
                             ev.window.event == SDL_WINDOWEVENT_FOCUS_LOST))
        focusListener_(ev.window.event == SDL_WINDOWEVENT_FOCUS_GAINED);
      return std::nullopt;
    case SDL_KEYUP:
    case SDL_KEYDOWN: {
      const bool down = ev.type == SDL_KEYDOWN;
      // Modifiers are taken on press and release alike, before releases are dropped below;
      // injected_ needs both to follow what is held.
      if (const auto m = modifierKeyFor(ev.key.keysym.sym)) {
        injected_.modifier(m->keyCode, m->bits, down, clock_.now());
        return std::nullopt;
      }
      auto key = down ? virtualKeyFor(ev.key.keysym) : std::nullopt;
      // Releases and keys without a virtual key stop here, so takeEcho is asked only about presses
      // the program would otherwise receive.
      if (!key || injected_.takeEcho(key->keyCode, clock_.now())) return std::nullopt;
      key->shift = injected_.playersModifiers(key->shift);
      if (LatencyLog* log = LatencyLog::get()) log->record("key");
      if (box_) return boxKey(*key);
      Event e;
      e.kind = Event::Kind::Key;
      e.keyCode = key->keyCode;
      e.shift = key->shift;
      return e;
    }
    default:
      return std::nullopt;
  }
}

Event SdlWindow::waitEvent(WaitMode mode) {
  for (;;) {
    if (dirty_) redraw();
    if (opening_) {
      Event e = boxSpeech(std::move(*opening_));
      // Moving the text out leaves the optional set; without the reset the next call would return
      // a second, emptied announcement.
      opening_.reset();
      return e;
    }
    const double now = clock_.now();
    // A due timer goes ahead of keys already queued.
    if (auto tick = dueTimerEvent(now)) return *tick;
    SDL_Event ev;
    int got = 0;
    if (mode == WaitMode::Pending) {
      got = SDL_PollEvent(&ev);
    } else if (auto due = timers_.nextDue()) {
      // Rounded up, so the wait does not end just before the timer is due: 0.0123 s becomes 13 ms,
      // not 12. The minimum of 1 covers a timer that fell due since `now` was read.
      const int ms = std::max(1, static_cast<int>(std::ceil((*due - now) * 1000)));
      got = SDL_WaitEventTimeout(&ev, ms);
    } else {
      got = SDL_WaitEvent(&ev);
    }
    if (!got) {
      // Pending returns an empty Event once the queue holds nothing more; in the other modes a
      // timeout goes round again to fire the timer.
      if (mode == WaitMode::Pending) return {};
      continue;
    }
    if (auto e = translate(ev)) return *e;
  }
}

}  // namespace vt::platform::desktop
