// The loader's parsing on a compiled game's section or on a testing-phase
// cards.txt, from bytes no file holds.
#include <cstdint>

#include "base/lines.h"
#include "fuzz_support.h"
#include "gamefile/gamelines.h"

using namespace vt;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static fuzz::ScratchFolder folder;
  static fuzz::HeadlessForm run(folder, "game", [] {
    platform::headless::Options o;
    o.decodeMedia = false;  // the media readers have targets of their own
    o.readOnly = true;
    return o;
  }());
  Form1& f = run.form;
  if (size == 0) return -1;
  // The first byte says what the rest is: bit 0 a compiled game (else
  // cards.txt), bit 1 the testing phase (the loader's boxes).
  const bool compiled = data[0] & 1;
  f.testingphase = data[0] & 2 ? 1 : 0;
  // What start-up's fresh table and loadcards' start would hold. A new
  // table per input would cost more than the parsing.
  f.game.cardcount = f.game.keycount = f.game.varcount = 0;
  f.game.gametitle.clear();
  f.game.gameabout.clear();
  f.game.musicfile.clear();
  f.game.rewritten();
  f.play = {};
  f.List2 = lines::Lines(std::string(reinterpret_cast<const char*>(data) + 1, size - 1),
                         compiled ? gamefile::nextSectionLine : lines::nextTextLine);
  f.parsecards(compiled ? "game" : "cards.txt");
  if (f.game.cardcount > limits::kMaxCards || f.game.keycount > limits::kMaxKeys ||
      f.game.varcount > limits::kMaxVars)
    __builtin_trap();
  return 0;
}
