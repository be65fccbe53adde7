#include "platform/headless/keyscript.h"

#include <cctype>
#include <cstdlib>
#include <map>
#include <sstream>

#include "platform/keys.h"

namespace vt::platform::headless {

namespace {

const std::map<std::string, int>& namedKeys() {
  static const std::map<std::string, int> keys = {
      {"Left", keys::kLeft},         {"Up", keys::kUp},
      {"Right", keys::kRight},       {"Down", keys::kDown},
      {"Enter", keys::kEnter},       {"Esc", keys::kEscape},
      {"Tab", keys::kTab},           {"Space", keys::kSpace},
      {"Backspace", keys::kBackspace}, {"Delete", keys::kDelete},
      {"PgUp", keys::kPageUp},       {"PgDn", keys::kPageDown},
      {"Minus", keys::kMinus},       {"Equals", keys::kEquals},
      {"NumMinus", keys::kNumMinus}, {"NumPlus", keys::kNumPlus},
      {"[", keys::kLeftBracket},     {"]", keys::kRightBracket},
      {",", keys::kComma},           {".", keys::kPeriod},
  };
  return keys;
}

// The virtual-key code of a key name without modifiers.
std::optional<int> keyCodeOf(const std::string& name) {
  if (auto it = namedKeys().find(name); it != namedKeys().end()) return it->second;
  if (name.size() == 4 && name.compare(0, 3, "Num") == 0 && std::isdigit(static_cast<unsigned char>(name[3])))
    return keys::numpad(name[3] - '0');
  if (name.size() == 1 && std::isalpha(static_cast<unsigned char>(name[0])))
    return keys::letter(static_cast<char>(std::toupper(static_cast<unsigned char>(name[0]))));
  if (name.size() == 1 && std::isdigit(static_cast<unsigned char>(name[0])))
    return keys::digit(name[0] - '0');
  if (name.size() > 2 && name.compare(0, 2, "VK") == 0) {
    char* end = nullptr;
    const long v = std::strtol(name.c_str() + 2, &end, 10);
    if (*end == '\0' && v >= 0 && v <= 65535) return static_cast<int>(v);
  }
  return std::nullopt;
}

}  // namespace

std::optional<KeyPress> parseKeyToken(const std::string& token) {
  KeyPress key;
  std::string rest = token;
  static const std::pair<const char*, int> prefixes[] = {
      {"Shift+", keys::kShiftBit}, {"Ctrl+", keys::kCtrlBit}, {"Alt+", keys::kAltBit}};
  for (bool again = true; again;) {
    again = false;
    for (const auto& [name, bit] : prefixes) {
      const std::string p = name;
      if (rest.size() > p.size() && rest.compare(0, p.size(), p) == 0) {
        key.shift |= bit;
        rest = rest.substr(p.size());
        again = true;
      }
    }
  }
  const std::optional<int> code = keyCodeOf(rest);
  if (!code) return std::nullopt;
  key.keyCode = *code;
  return key;
}

std::vector<ScriptItem> parseKeyScript(const std::string& script) {
  std::vector<ScriptItem> items;
  std::istringstream lines(script);
  std::string line;
  bool expectSeconds = false;
  while (std::getline(lines, line)) {
    if (const auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
    std::istringstream words(line);
    std::string w;
    while (words >> w) {
      if (expectSeconds) {
        char* end = nullptr;
        const double s = std::strtod(w.c_str(), &end);
        if (*end != '\0' || !(s >= 0) || s > 1e7) throw ScriptError{"bad number of seconds after wait: " + w};
        items.back().seconds = s;
        expectSeconds = false;
        continue;
      }
      ScriptItem item;
      if (w == "wait") {
        item.kind = ScriptItem::Kind::Wait;
        item.token = w;
        items.push_back(item);
        expectSeconds = true;
        continue;
      }
      if (w == "yes" || w == "no") {
        item.kind = ScriptItem::Kind::Answer;
        item.token = w;
        item.yes = w == "yes";
        items.push_back(item);
        continue;
      }
      std::string key = w;
      if (key.size() > 1 && key[0] == '~') {
        item.inPause = true;
        key = key.substr(1);
      }
      const std::optional<KeyPress> press = parseKeyToken(key);
      if (!press) throw ScriptError{"unknown key token: " + w};
      item.keyCode = press->keyCode;
      item.shift = press->shift;
      item.token = key;
      items.push_back(item);
    }
  }
  if (expectSeconds) throw ScriptError{"wait without a number of seconds"};
  return items;
}

}  // namespace vt::platform::headless
