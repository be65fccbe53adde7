// The WAV reader behind a sound buffer, on any file.
#include <cstdint>

#include "fuzz_support.h"

using namespace vt;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static fuzz::ScratchFolder folder;
  static fuzz::HeadlessForm run(folder);
  static const bool opened = static_cast<bool>(run.form.port.sound.open());
  if (!opened) __builtin_trap();
  folder.write("sound.wav", std::string_view(reinterpret_cast<const char*>(data), size));
  (void)run.form.port.sound.createBuffer(folder.path("sound.wav"), 226);
  return 0;
}
