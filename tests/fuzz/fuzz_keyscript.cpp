// The scripted player's key-script reader on any text, item by item as play
// reads it.
#include <cstdint>
#include <optional>
#include <string>

#include "platform/headless/keyscript.h"

using namespace vt::platform::headless;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    KeyScriptReader reader(std::string(reinterpret_cast<const char*>(data), size));
    while (const std::optional<ScriptItem> item = reader.next()) {
      if (item->kind != ScriptItem::Kind::Key) continue;
      // A key read from a script names itself the same way again.
      const auto again = parseKeyToken(item->token);
      if (!again || again->keyCode != item->keyCode || again->shift != item->shift) __builtin_trap();
      (void)keyNameOf(item->keyCode);
    }
  } catch (const ScriptError&) {
  }
  return 0;
}
