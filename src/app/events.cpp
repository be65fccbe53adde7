#include <utility>

#include "app/form1.h"

namespace vt {

using platform::Event;
using platform::WaitMode;

namespace {

void dispatch(Form1& f, const Event& e) {
  switch (e.kind) {
    case Event::Kind::Key:
      f.dispatchkey(e.keyCode, e.shift);
      break;
    case Event::Kind::Timer:
      if (e.timer == f.Timer1) f.Timer1_Timer();
      else if (e.timer == f.holder) f.holder_Timer();
      break;
    case Event::Kind::BoxSpeech:
      f.speakbox(e.text);
      break;
    case Event::Kind::Quit:
      f.endprogram(ProgramEnd::Why::WindowClosed);
    case Event::Kind::BoxClosed:  // no box of ours is waiting for it
    case Event::Kind::None:
      break;
  }
}

// Keeps keydepth right however the handler is left.
struct KeyDepth {
  explicit KeyDepth(int& d) : depth(d) { ++depth; }
  ~KeyDepth() { --depth; }
  int& depth;
};

}  // namespace

void Form1::runevent(WaitMode mode) { dispatch(*this, port.window.waitEvent(mode)); }

void Form1::doevents() {
  // Bounded, so a flood of events cannot keep the caller from going on.
  for (int i = 0; i < 64; ++i) {
    Event e = port.window.waitEvent(WaitMode::Pending);
    if (e.kind == Event::Kind::None) return;
    dispatch(*this, e);
  }
}

void Form1::run() {
  for (;;) runevent(WaitMode::Idle);
}

void Form1::dispatchkey(int KeyCode, int Shift) {
  // Inside a pause the handler itself drops the key (Escape excepted); at
  // any other time a key never nests inside the one being handled.
  if (keydepth > 0 && !port.window.enabled(holder)) {
    Event later;
    later.kind = Event::Kind::Key;
    later.keyCode = KeyCode;
    later.shift = Shift;
    // The read-title chord's own keys are not the player's.
    if (!speech.sendingchord) laterkeys.push_back(later);
    return;
  }
  {
    KeyDepth d(keydepth);
    Form_KeyDown(KeyCode, Shift);
  }
  if (keydepth > 0) return;
  while (!laterkeys.empty()) {
    Event next = laterkeys.front();
    laterkeys.pop_front();
    KeyDepth d(keydepth);
    Form_KeyDown(next.keyCode, next.shift);
  }
}

platform::BoxAnswer Form1::msgbox(const std::string& text,
                                  const std::string& title,
                                  platform::ButtonSet buttons) {
  port.window.openBox(title.empty() ? platform::kProgramTitle : title, text, buttons);
  for (;;) {
    Event e = port.window.waitEvent(WaitMode::Modal);
    if (e.kind == Event::Kind::BoxClosed) {
      silencebox();
      return e.answer;
    }
    dispatch(*this, e);
  }
}

// An answered box is not read on: its speech stops with it.
void Form1::silencebox() {
  const std::optional<int> channel = std::exchange(speech.boxchannel, std::nullopt);
  if (channel == 0 && speech.sapiok == 1)
    port.voice.speak("", true).ignore("the next text purges the voice anyway");
  if (channel == 3)
    port.screenReader.say("", true).ignore("a server that went away has nothing left to read");
}

void Form1::endprogram(ProgramEnd::Why why) { throw ProgramEnd{why}; }

}  // namespace vt
