/*
 * Puts the current values of the declared variables into a text, replacing "$" and the name
 * wherever they stand in exact case.
 */
#include "base/text.h"
#include "engine/rules.h"

namespace vt {

namespace engine {

bool replaceExact(std::string& s, std::string_view find, std::string_view with) {
  std::size_t at = s.find(find);
  // An empty `find` would match without moving `from`, and the loop would never end.
  if (find.empty() || at == std::string::npos) return false;
  std::string out;
  std::size_t from = 0;
  for (; at != std::string::npos; at = s.find(find, from)) {
    out.append(s, from, at - from).append(with);
    from = at + find.size();
  }
  out.append(s, from);
  s = std::move(out);
  return true;
}

}  // namespace engine

std::string Form1::fillout(const std::string& tempm) const {
  std::string out = tempm;
  // Slots are replaced in order, each working on the result of the one before.
  for (int k = 1; k <= engine::lastVariable(*this); ++k)
    engine::replaceExact(out, "$" + game.varname[k], text::numtext(game.varvalue[k]));
  return out;
}

}  // namespace vt
