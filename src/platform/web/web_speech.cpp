/*
 * Speaks through the browser's voice, or through the page's announcements when there is none. The
 * voice is looked for at each text, so the route can change between two of them; the rate affects
 * the voice alone.
 */
#include "platform/web/web_speech.h"

#include "base/utf8.h"
#include "platform/speech_rate.h"
#include "platform/web/page_calls.h"

namespace vt::platform::web {

namespace {
constexpr char kNoVoice[] =
    "This browser has no voice of its own; the game speaks through your screen reader.";
}

Status WebVoice::setRate(int rate) {
  rate_ = speechRateFactor(rate);
  return Status::success();
}

Status WebVoice::speak(const std::string& text, bool purge) {
  const std::string utf8 = toUtf8(text);
  if (vt_page_voice_available()) {
    vt_page_voice_speak(utf8.c_str(), purge, rate_);
    return Status::success();
  }
  if (!toldNoVoice_) {
    toldNoVoice_ = true;
    vt_page_announce(kNoVoice, 1);
  }
  // `purge` serves as the assertive flag here. An empty text can still bring the notice above, but
  // is not announced itself.
  if (!utf8.empty()) vt_page_announce(utf8.c_str(), purge);
  return Status::success();
}

bool WebVoice::speaking() { return vt_page_voice_speaking() != 0; }

Status LiveRegions::say(const std::string& text, bool flush) {
  if (text.empty()) return Status::success();
  vt_page_announce(toUtf8(text).c_str(), flush);
  return Status::success();
}

}  // namespace vt::platform::web
