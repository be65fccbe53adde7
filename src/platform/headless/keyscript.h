#pragma once
#include <optional>
#include <string>
#include <vector>

namespace vt::platform::headless {

// One item of a key script.
struct ScriptItem {
  enum class Kind { Key, Answer, Wait } kind = Kind::Key;
  std::string token;      // as written, without a leading "~"
  int keyCode = 0;
  int shift = 0;
  bool inPause = false;   // written with "~": delivered during the next pause
  bool yes = false;       // Answer
  double seconds = 0;     // Wait
};

// A script that cannot be run; the scripted player exits with status 2.
// Not a std::exception, so no failure guard of the engine swallows it.
struct ScriptError {
  std::string message;
};

// Reads a key script (tokens separated by white space, "#" to the end of a
// line is a comment) one item at a time, keeping only its text, so a script
// of any length is played in the memory of its text.
class KeyScriptReader {
 public:
  explicit KeyScriptReader(std::string script);
  // The next item; nothing at the end. Throws ScriptError for an unknown
  // token or a wait without its seconds.
  std::optional<ScriptItem> next();

 private:
  std::optional<std::string> nextWord();
  std::string text_;
  std::size_t pos_ = 0;
};

// Every item of a key script at once; throws as KeyScriptReader does.
std::vector<ScriptItem> parseKeyScript(const std::string& script);
// Throws as parseKeyScript would, keeping no item.
void checkKeyScript(const std::string& script);

// One key token ("Shift+Space"): its virtual-key code and modifier bits.
struct KeyPress {
  int keyCode = 0;
  int shift = 0;
};
std::optional<KeyPress> parseKeyToken(const std::string& token);

// The script's name for a virtual-key code ("A", "Num1", "F2", "Home"); empty
// when the script has none but VKn.
std::string keyNameOf(int keyCode);

// The key names and the other words of a key script, for a help text.
std::string keyNamesHelp();

}  // namespace vt::platform::headless
