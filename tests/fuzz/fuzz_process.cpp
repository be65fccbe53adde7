// process on any action string, over a small table whose counters,
// variables, first actions (trigger markers) and deck come from the input.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <limits>

#include "fuzz_support.h"

using namespace vt;

namespace {

// Mostly small numbers, often the edges, where the overflow checks are.
std::int64_t counter(FuzzedDataProvider& in) {
  // The edge cases step inward from the limit, giving max - 3 to max or min to min + 3, so the
  // generator itself cannot overflow.
  switch (in.ConsumeIntegralInRange(0, 3)) {
    case 0: return in.ConsumeIntegralInRange<std::int64_t>(-10, 10);
    case 1: return std::numeric_limits<std::int64_t>::max() - in.ConsumeIntegralInRange(0, 3);
    case 2: return std::numeric_limits<std::int64_t>::min() + in.ConsumeIntegralInRange(0, 3);
    default: return in.ConsumeIntegral<std::int64_t>();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static fuzz::ScratchFolder folder;
  static fuzz::HeadlessForm run(folder, "vantorel", [] {
    platform::headless::Options o;
    o.decodeMedia = false;
    o.readOnly = true;
    return o;
  }());
  Form1& f = run.form;
  FuzzedDataProvider in(data, size);

  // Gate and gate differ in case alone, one name and one type are empty, and x appears twice as a
  // type, so lookups meet near matches and duplicates.
  static const char* const names[] = {"A", "b", "Gate", "", "gate"};
  static const char* const types[] = {"x", "", "Y", "x", "y"};
  f.game.cardcount = in.ConsumeIntegralInRange(1, 5);
  // All five slots are reset even when cardcount is lower, because the form is static and would
  // otherwise carry actions over from an earlier input.
  for (int i = 1; i <= 5; ++i) {
    Card& c = f.game.cards[i];
    c = Card{};
    c.cardname = names[i - 1];
    c.cardtype = types[i - 1];
    c.cardaction[1] = in.ConsumeRandomLengthString(40);
  }
  f.game.rewritten();
  f.game.varcount = in.ConsumeIntegralInRange(0, 4);
  for (int k = 1; k <= f.game.varcount; ++k) {
    // The fixed names are a, b, A, B for k 1 to 4, so variables 1 and 3 can differ in case alone.
    // A varcount above 4 would index past them.
    f.game.varname[k] = in.ConsumeBool() ? std::string(1, "abAB"[k - 1]) : in.ConsumeRandomLengthString(3);
    f.game.varvalue[k] = counter(in);
  }
  f.play = {};
  for (std::int64_t* stat : {&f.play.statgood, &f.play.statbad, &f.play.statmoney,
                             &f.play.stathealth, &f.play.statpower})
    *stat = counter(in);
  // Entries start within 1 to cardcount, so one outside that range at the end was put there by
  // process.
  for (int n = in.ConsumeIntegralInRange(0, 6); n > 0; --n)
    f.play.List1.insert(f.play.List1.size(), in.ConsumeIntegralInRange(1, f.game.cardcount));

  // Taken last because it uses up all the remaining input.
  const std::string action = in.ConsumeRemainingBytesAsString();
  try {
    const int accepted = f.process(action);
    if (accepted != 0 && accepted != 1) __builtin_trap();
  } catch (const ProgramEnd&) {
  }
  // This runs after a ProgramEnd as well, so an action that ends the program must still leave
  // valid deck entries.
  f.play.List1.forEach([&](int entry) {
    if (entry < 1 || entry > f.game.cardcount) __builtin_trap();
  });
  return 0;
}
