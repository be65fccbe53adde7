#pragma once
#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/desktop/key_table.h"
#include "platform/desktop/xtest_keys.h"
#include "platform/message_box.h"
#include "platform/timer_table.h"
#include "platform/unique_handle.h"
#include "platform/window.h"

namespace vt::platform::desktop {

// The program's window on SDL2: caption, the echo drawn with SDL2_ttf, the
// timers, the key events and the message boxes, drawn in the window. A box
// says its announcement when it opens and the button that gets the focus.
class SdlWindow : public TableTimedWindow {
 public:
  SdlWindow(Clock& clock, InjectedKeys& injected);
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  // Opens the window; a failure says why.
  Status open();
  // SDL's name of the display system ("x11", "wayland", ...).
  std::string videoDriver() const;
  // Told, on the window's thread, each time the window gains (true) or
  // loses (false) the keyboard focus.
  void onFocusChange(std::function<void(bool)> listener) { focusListener_ = std::move(listener); }

  std::string caption() const override { return caption_; }
  void setCaption(const std::string& text) override;
  int clientWidth() const override;
  void clear() override;
  Status drawText(int x, int y, const std::string& font, int points,
                  const std::string& text) override;
  Event waitEvent(WaitMode mode) override;
  void openBox(const std::string& title, const std::string& text, ButtonSet buttons) override;
  void showInTitle(const std::string& text) override;

 private:
  std::optional<Event> translate(const SDL_Event& ev);
  std::optional<Event> boxKey(const VirtualKey& key);
  TTF_Font* font(int points, bool bold = false);
  void redraw();
  void drawBox();
  int textWidth(TTF_Font* f, const std::string& utf8);
  void blit(TTF_Font* f, const std::string& utf8, int x, int y, unsigned char grey = 255);
  void showTitle(const std::string& text);

  // SDL and SDL_ttf themselves, shut down after everything made with them.
  struct Library {
    Library() = default;
    Library(const Library&) = delete;
    Library& operator=(const Library&) = delete;
    ~Library();
  };

  Clock& clock_;
  InjectedKeys& injected_;
  Library library_;
  UniquePtr<SDL_Window, SDL_DestroyWindow> window_;
  UniquePtr<SDL_Renderer, SDL_DestroyRenderer> renderer_;
  std::string fontFile_, boldFontFile_;
  std::map<std::pair<int, bool>, UniquePtr<TTF_Font, TTF_CloseFont>> fonts_;
  std::string caption_ = kProgramTitle;
  std::string shownTitle_ = kProgramTitle;
  struct Line { int x, y, points; std::string text; };
  std::vector<Line> echo_;
  bool dirty_ = true;
  std::optional<MessageBox> box_;
  std::optional<std::string> opening_;  // the announcement of the box just opened
  std::function<void(bool)> focusListener_;
};

}  // namespace vt::platform::desktop
