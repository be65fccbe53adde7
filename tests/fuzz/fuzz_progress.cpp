// The speech settings file's values: each value read from any bytes is
// written as a line that reads back as the same value.
#include <cstdint>
#include <string_view>

#include "app/form1.h"

using namespace vt;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  for (const IniValue& value : progressValues(bytes)) {
    const std::vector<IniValue> again = progressValues(progressField(value) + "\r\n");
    const IniValue back = again.empty() ? IniValue{} : again.front();
    if (back.kind != value.kind) __builtin_trap();
    if (value.kind == IniValue::Kind::Text && back.text != value.text) __builtin_trap();
    if (value.kind == IniValue::Kind::Number && back.number != value.number) __builtin_trap();
  }
  return 0;
}
