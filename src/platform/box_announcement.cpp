#include "platform/box_announcement.h"

namespace vt::platform {

namespace {

// Ends a spoken piece with a stop unless it already ends in punctuation.
std::string sentence(const std::string& piece) {
  if (piece.empty()) return piece;
  const char last = piece.back();
  if (last == '.' || last == '?' || last == '!' || last == ':') return piece;
  return piece + ".";
}

}  // namespace

std::string boxAnnouncement(const std::string& title, const std::string& text, ButtonSet buttons) {
  const std::string choices = buttons == ButtonSet::Ok ? "OK" : "Yes or No";
  return sentence(title) + "  " + sentence(text) + "  " + sentence(choices);
}

}  // namespace vt::platform
