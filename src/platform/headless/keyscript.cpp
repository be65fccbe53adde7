/*
 * Turns the text of a key script into key presses, answers and waits, and turns key codes back
 * into names. The reader cuts the text into words with nextWord; next makes one item of a word, or
 * of two for a wait, and passes a key word to parseKeyToken, which strips the modifiers before
 * keyCodeOf looks up the rest. parseKeyScript and checkKeyScript loop over that same reader, so
 * they refuse the same scripts. One name table serves parsing, naming and the help text.
 */
#include "platform/headless/keyscript.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <map>
#include <utility>

#include "platform/keys.h"

namespace vt::platform::headless {

namespace {

// Every key the window hands the engine that has a name of its own; letters,
// digits, F1..F24 and Num0..Num9 are formed in keyCodeOf. Punctuation goes
// by the character it carries on a US keyboard.
const std::map<std::string, int>& namedKeys() {
  // Built on the first call and sorted by name, which is also the order in which the help lists
  // the names.
  static const std::map<std::string, int> keys = {
      {"Left", keys::kLeft},           {"Up", keys::kUp},
      {"Right", keys::kRight},         {"Down", keys::kDown},
      {"Enter", keys::kEnter},         {"Esc", keys::kEscape},
      {"Tab", keys::kTab},             {"Space", keys::kSpace},
      {"Backspace", keys::kBackspace}, {"Delete", keys::kDelete},
      {"Insert", keys::kInsert},       {"Home", keys::kHome},
      {"End", keys::kEnd},             {"PgUp", keys::kPageUp},
      {"PgDn", keys::kPageDown},       {"Minus", keys::kMinus},
      {"Equals", keys::kEquals},       {"NumMinus", keys::kNumMinus},
      {"NumPlus", keys::kNumPlus},     {"NumMultiply", keys::kNumMultiply},
      {"NumDivide", keys::kNumDivide}, {"NumDecimal", keys::kNumDecimal},
      {"[", keys::kLeftBracket},       {"]", keys::kRightBracket},
      {",", keys::kComma},             {".", keys::kPeriod},
      {"-", keys::kMinus},             {"=", keys::kEquals},
      {";", keys::kSemicolon},         {"/", keys::kSlash},
      {"`", keys::kBackquote},         {"'", keys::kQuote},
      {"\\", keys::kBackslash},
  };
  return keys;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

constexpr int kFunctionKeys = 24;

// The virtual-key code of a key name without modifiers.
std::optional<int> keyCodeOf(const std::string& name) {
  if (auto it = namedKeys().find(name); it != namedKeys().end()) return it->second;
  // Either case gives the same code and adds no Shift: "a" and "A" are both 65.
  if (name.size() == 1 && isLetter(name[0]))
    return keys::letter(static_cast<char>(std::toupper(static_cast<unsigned char>(name[0]))));
  if (name.size() == 1 && isDigit(name[0])) return keys::digit(name[0] - '0');
  if (name.size() == 4 && name.compare(0, 3, "Num") == 0 && isDigit(name[3]))
    return keys::numpad(name[3] - '0');
  // A bare "F" was already taken as a letter. The ban on a leading zero refuses "F0" and "F01";
  // "F24" gives 111 + 24 = 135, while "F25" falls through and ends as no key.
  if ((name.size() == 2 || name.size() == 3) && name[0] == 'F' && name[1] != '0' &&
      std::all_of(name.begin() + 1, name.end(), isDigit)) {
    const int n = std::atoi(name.c_str() + 1);
    if (n <= kFunctionKeys) return keys::functionKey(n);
  }
  if (name.size() > 2 && name.compare(0, 2, "VK") == 0) {
    char* end = nullptr;
    const long v = std::strtol(name.c_str() + 2, &end, 10);
    // For "VK65x" end stops at the x, and a number too large for a long comes back as the largest
    // long, so both are refused.
    if (*end == '\0' && v >= 0 && v <= 65535) return static_cast<int>(v);
  }
  return std::nullopt;
}

}  // namespace

std::string keyNameOf(int keyCode) {
  if ((keyCode >= keys::letter('A') && keyCode <= keys::letter('Z')) ||
      (keyCode >= keys::digit(0) && keyCode <= keys::digit(9)))
    return std::string(1, static_cast<char>(keyCode));
  if (keyCode >= keys::numpad(0) && keyCode <= keys::numpad(9))
    return "Num" + std::to_string(keyCode - keys::numpad(0));
  // Starts at F1 because functionKey(0) is 111, the code of NumDivide, which the table has to
  // name.
  if (keyCode >= keys::functionKey(1) && keyCode <= keys::functionKey(kFunctionKeys))
    return "F" + std::to_string(keyCode - keys::functionKey(0));
  // Names before the punctuation characters that share their code.
  std::string found;
  // For 189 the map yields "-" first, and "Minus" then replaces it by its length.
  for (const auto& [name, code] : namedKeys())
    if (code == keyCode && (found.empty() || name.size() > found.size())) found = name;
  return found;
}

// The single names come from the table, so a key added there appears here by itself. The ranges
// and script words are literal text: a change of kFunctionKeys must be repeated here by hand.
std::string keyNamesHelp() {
  std::string names;
  for (const auto& [name, code] : namedKeys()) names += (names.empty() ? "" : " ") + name;
  return "Keys: A-Z, 0-9, F1-F24, Num0-Num9, " + names +
         ", VKn (any virtual-key code n); with Shift+, Ctrl+ and Alt+ in front. "
         "Also: wait SECONDS, yes and no (the answer to a Yes/No box), ~KEY (a key pressed "
         "during the next pause), # to the end of the line is a comment.";
}

std::optional<KeyPress> parseKeyToken(const std::string& token) {
  KeyPress key;
  std::string rest = token;
  static const std::pair<const char*, int> prefixes[] = {
      {"Shift+", keys::kShiftBit}, {"Ctrl+", keys::kCtrlBit}, {"Alt+", keys::kAltBit}};
  // Passes repeat until one strips nothing, so modifiers may come in any order. "Ctrl+Shift+Tab"
  // loses "Ctrl+" in the first pass and "Shift+" in the second, giving code 9 with bits 2 | 1 = 3.
  for (bool again = true; again;) {
    again = false;
    for (const auto& [name, bit] : prefixes) {
      const std::string p = name;
      // Strictly longer, so a prefix with no key after it stays in rest and is then refused as an
      // unknown name.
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

KeyScriptReader::KeyScriptReader(std::string script) : text_(std::move(script)) {}

// White space separates words (as a stream reads them); "#" ends a word and
// hides the rest of its line.
std::optional<std::string> KeyScriptReader::nextWord() {
  auto space = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
  for (;;) {
    while (pos_ < text_.size() && space(text_[pos_])) ++pos_;
    // pos_ stays at the end, so further calls keep returning nothing.
    if (pos_ == text_.size()) return std::nullopt;
    if (text_[pos_] != '#') break;
    // Without a line break find gives npos, which min turns into the end of the text. Otherwise
    // pos_ rests on the break, and the next round skips it as white space.
    pos_ = std::min(text_.find('\n', pos_), text_.size());
  }
  // The character here is neither space nor "#", so a word is never empty. "A#note" yields "A" and
  // leaves the comment to the next call.
  const std::size_t start = pos_;
  while (pos_ < text_.size() && !space(text_[pos_]) && text_[pos_] != '#') ++pos_;
  return text_.substr(start, pos_ - start);
}

std::optional<ScriptItem> KeyScriptReader::next() {
  const std::optional<std::string> w = nextWord();
  if (!w) return std::nullopt;
  ScriptItem item;
  item.token = *w;
  if (*w == "wait") {
    item.kind = ScriptItem::Kind::Wait;
    // Line breaks are plain white space to nextWord, so the number may stand on the following
    // line.
    const std::optional<std::string> number = nextWord();
    if (!number) throw ScriptError{"wait without a number of seconds"};
    char* end = nullptr;
    const double s = std::strtod(number->c_str(), &end);
    // Written as !(s >= 0) so that NaN fails too; the upper bound also stops infinity.
    if (*end != '\0' || !(s >= 0) || s > 1e7) throw ScriptError{"bad number of seconds after wait: " + *number};
    item.seconds = s;
    return item;
  }
  if (*w == "yes" || *w == "no") {
    item.kind = ScriptItem::Kind::Answer;
    item.yes = *w == "yes";
    return item;
  }
  // A lone "~" is not stripped and fails as a key. After "~" only keys are accepted: "~yes"
  // reaches parseKeyToken as "yes" and throws.
  if (w->size() > 1 && (*w)[0] == '~') {
    item.inPause = true;
    item.token = w->substr(1);
  }
  // item.kind is still Key here, its default.
  const std::optional<KeyPress> press = parseKeyToken(item.token);
  if (!press) throw ScriptError{"unknown key token: " + *w};
  item.keyCode = press->keyCode;
  item.shift = press->shift;
  return item;
}

std::vector<ScriptItem> parseKeyScript(const std::string& script) {
  std::vector<ScriptItem> items;
  KeyScriptReader reader(script);
  while (std::optional<ScriptItem> item = reader.next()) items.push_back(std::move(*item));
  return items;
}

void checkKeyScript(const std::string& script) {
  KeyScriptReader reader(script);
  while (reader.next()) {
  }
}

}  // namespace vt::platform::headless
