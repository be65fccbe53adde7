// fillout over any text with any variable names and values.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>

#include "fuzz_support.h"

using namespace vt;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static fuzz::ScratchFolder folder;
  static fuzz::HeadlessForm run(folder);
  Form1& f = run.form;
  FuzzedDataProvider in(data, size);
  f.game.varcount = in.ConsumeIntegralInRange(0, limits::kMaxVars + 1);
  for (int k = 1; k <= std::min(f.game.varcount, limits::kMaxVars); ++k) {
    f.game.varname[k] = in.ConsumeRandomLengthString(4);
    f.game.varvalue[k] = in.ConsumeIntegral<std::int64_t>();
  }
  const std::string text = in.ConsumeRemainingBytesAsString();
  const std::string out = f.fillout(text);
  // Only "$" and a name is replaced: text without "$" comes back as it was.
  if (text.find('$') == std::string::npos && out != text) __builtin_trap();
  return 0;
}
