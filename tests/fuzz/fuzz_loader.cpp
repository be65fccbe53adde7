// The loader as start-up runs it: a compiled game's section from the
// executable, or the testing phase's cards.txt, then the first deal.
#include <cstdint>

#include "fuzz_support.h"

using namespace vt;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static fuzz::ScratchFolder folder;
  static fuzz::HeadlessForm run(folder, "game", [] {
    platform::headless::Options o;
    o.decodeMedia = false;  // the media readers have targets of their own
    o.readOnly = true;
    return o;
  }());
  if (size == 0) return -1;
  // The first byte says where the rest goes: the executable (a compiled
  // game) or cards.txt beside an executable without a game.
  const bool compiled = data[0] & 1;
  const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  folder.write("game", compiled ? bytes : std::string_view("runtime"));
  folder.write("cards.txt", compiled ? std::string_view() : bytes);
  try {
    run.form.startusout();
  } catch (const ProgramEnd&) {
  }
  if (run.form.game.cardcount > limits::kMaxCards) __builtin_trap();
  return 0;
}
