#include "platform/headless/keyscript.h"

#include <cctype>
#include <cstdlib>
#include <map>
#include <sstream>

namespace vt::platform::headless {

namespace {

const std::map<std::string, int>& namedKeys() {
  static const std::map<std::string, int> keys = {
      {"Left", 37},    {"Up", 38},        {"Right", 39},    {"Down", 40},
      {"Enter", 13},   {"Esc", 27},       {"Tab", 9},       {"Space", 32},
      {"Backspace", 8}, {"Delete", 46},   {"PgUp", 33},     {"PgDn", 34},
      {"Minus", 189},  {"Equals", 187},   {"NumMinus", 109}, {"NumPlus", 107},
      {"[", 219},      {"]", 221},        {",", 188},       {".", 190},
  };
  return keys;
}

}  // namespace

bool parseKeyToken(const std::string& token, int& keyCode, int& shift) {
  shift = 0;
  std::string rest = token;
  static const std::pair<const char*, int> prefixes[] = {
      {"Shift+", 1}, {"Ctrl+", 2}, {"Alt+", 4}};
  for (bool again = true; again;) {
    again = false;
    for (const auto& [name, bit] : prefixes) {
      const std::string p = name;
      if (rest.size() > p.size() && rest.compare(0, p.size(), p) == 0) {
        shift |= bit;
        rest = rest.substr(p.size());
        again = true;
      }
    }
  }
  if (auto it = namedKeys().find(rest); it != namedKeys().end()) {
    keyCode = it->second;
    return true;
  }
  if (rest.size() == 4 && rest.compare(0, 3, "Num") == 0 && std::isdigit(static_cast<unsigned char>(rest[3]))) {
    keyCode = 96 + (rest[3] - '0');
    return true;
  }
  if (rest.size() == 1 && std::isalpha(static_cast<unsigned char>(rest[0]))) {
    keyCode = std::toupper(static_cast<unsigned char>(rest[0]));
    return true;
  }
  if (rest.size() == 1 && std::isdigit(static_cast<unsigned char>(rest[0]))) {
    keyCode = rest[0];
    return true;
  }
  if (rest.size() > 2 && rest.compare(0, 2, "VK") == 0) {
    char* end = nullptr;
    const long v = std::strtol(rest.c_str() + 2, &end, 10);
    if (*end == '\0' && v >= 0 && v <= 65535) {
      keyCode = static_cast<int>(v);
      return true;
    }
  }
  return false;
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
      if (!parseKeyToken(key, item.keyCode, item.shift)) throw ScriptError{"unknown key token: " + w};
      item.token = key;
      items.push_back(item);
    }
  }
  if (expectSeconds) throw ScriptError{"wait without a number of seconds"};
  return items;
}

}  // namespace vt::platform::headless
