// The scripted player's key-script reader on any text.
#include <cstdint>
#include <string>

#include "platform/headless/keyscript.h"

using namespace vt::platform::headless;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string script(reinterpret_cast<const char*>(data), size);
  try {
    for (const ScriptItem& item : parseKeyScript(script)) {
      if (item.kind != ScriptItem::Kind::Key) continue;
      // A key read from a script names itself the same way again.
      const auto again = parseKeyToken(item.token);
      if (!again || again->keyCode != item.keyCode || again->shift != item.shift) __builtin_trap();
      (void)keyNameOf(item.keyCode);
    }
  } catch (const ScriptError&) {
  }
  return 0;
}
