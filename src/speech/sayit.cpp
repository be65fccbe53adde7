#include <algorithm>
#include <string_view>

#include "app/form1.h"
#include "base/text.h"
#include "base/utf8.h"

namespace vt {

namespace {

constexpr int kEchoPoints = 28;
constexpr int kEchoLeft = 5;
constexpr int kEchoTop = 15;
constexpr int kEchoLineStep = 40;

// Where the piece of `count` characters starting at `at` ends. In a UTF-8
// text a character is a lead byte and its continuation bytes, so no line
// break splits one; in any other text (ASCII too) a character is a byte.
std::size_t pieceEnd(std::string_view text, std::size_t at, std::size_t count, bool utf8) {
  if (!utf8) return std::min(text.size(), at + count);
  auto continuation = [&](std::size_t i) { return (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80; };
  std::size_t end = at;
  for (std::size_t chars = 0; end < text.size() && chars < count; ++chars) {
    ++end;
    while (end < text.size() && continuation(end)) ++end;
  }
  return end;
}

}  // namespace

void ReviewHistory::push(const std::string& text) {
  newest_ = (newest_ + kRing - 1) % kRing;
  slots_[place(1)] = text;
}

void ReviewHistory::clear() {
  for (std::string& slot : slots_) slot.clear();
  newest_ = 0;
}

void Form1::sayit(const std::string& tempm, bool purge) {
  port.trace.said(tempm);
  ++speech.saidcount;
  auto fail = [this](const std::string& why) { writelog("error in sayit: " + why); };

  // A review speaks without being recorded.
  if (!tempm.empty() && speech.reviewpos == 0) speech.reviewbuffer.push(tempm);

  // On-screen echo, cut into lines of so many characters.
  port.window.clear();
  const int width = port.window.clientWidth();
  const double pieceLength = text::roundHalfEven(width / 28.0 * 1.5);
  if (pieceLength < 1) {
    fail("no room for the echo in a window " + std::to_string(width) + " pixels wide");
  } else {
    const std::string_view all(tempm);
    const auto n = static_cast<std::size_t>(pieceLength);
    const bool utf8 = !isAscii(all) && isValidUtf8(all);
    int top = kEchoTop;
    std::string piece;
    for (std::size_t at = 0, end; at < all.size(); at = end, top += kEchoLineStep) {
      end = pieceEnd(all, at, n, utf8);
      // A text of one line is drawn as it is, without a copy.
      const bool whole = at == 0 && end == all.size();
      if (!whole) piece.assign(all.substr(at, end - at));
      Status drawn =
          port.window.drawText(kEchoLeft, top, "Arial", kEchoPoints, whole ? tempm : piece);
      if (!drawn) {
        fail(drawn.error);
        break;
      }
    }
  }

  auto ownvoice = [&] {
    if (speech.sapiok == 1) {
      if (Status spoken = port.voice.speak(tempm, purge); !spoken) fail(spoken.error);
    } else {
      port.window.setCaption(tempm);
    }
    doevents();
  };
  const int mode = speech.speechmode.value_or(0);
  if (mode == 0) ownvoice();
  if (mode == 1 || mode == 2) {
    // The screen reader reads a caption change; the same text twice must
    // still change it.
    if (port.window.caption() == tempm) {
      port.window.setCaption(" " + tempm);
      doevents();
    }
    port.window.setCaption(tempm);
  }
  if (mode == 2) {
    speech.sendingchord = true;
    for (int key : platform::kReadTitleChord) port.keys.press(key);
    doevents();
    for (int key : platform::kReadTitleChord) port.keys.release(key);
    speech.sendingchord = false;
    doevents();
  }
  if (mode == 3) {
    if (Status said = port.screenReader.say(tempm, false); !said) {
      // A server that went away or stopped answering is not tried again on
      // every text: the own voice says this one and why.
      fail(said.error);
      jawsfallback();
      ownvoice();
      sayit(kJawsMissing, false);
    }
  }
}

// The box is drawn on the window, so there is no echo; and a box is no text
// to review. Where the voice or the screen reader fails, the title carries
// the text, as it does in the caption modes.
void Form1::speakbox(const std::string& tempm) {
  port.trace.announced(tempm);
  const int mode = speech.speechmode.value_or(0);
  speech.boxchannel.reset();
  // The screen reader reads a system box itself; a second reading through
  // it or the title would only talk over the first.
  if (mode != 0 && port.window.boxesReadBySystem()) return;
  if (mode == 3) {
    Status said = port.screenReader.say(tempm, false);
    if (said) {
      speech.boxchannel = 3;
      return;
    }
    // As in sayit: the own voice from now on, and it says why.
    writelog("error in sayit: " + said.error);
    jawsfallback();
    port.trace.announced(kJawsMissing);
    if (speech.sapiok == 1 && port.voice.speak(tempm, true) && port.voice.speak(kJawsMissing, false)) {
      speech.boxchannel = 0;
      return;
    }
    port.window.showInTitle(tempm + "  " + kJawsMissing);
    return;
  }
  if (mode == 0 && speech.sapiok == 1 && port.voice.speak(tempm, true)) {
    speech.boxchannel = 0;
    return;
  }
  port.window.showInTitle(tempm);
  if (mode == 2) {
    // Unlike sayit, no events run in between: here they would take the
    // box's answer away from the wait of msgbox.
    for (int key : platform::kReadTitleChord) port.keys.press(key);
    for (int key : platform::kReadTitleChord) port.keys.release(key);
  }
}

}  // namespace vt
