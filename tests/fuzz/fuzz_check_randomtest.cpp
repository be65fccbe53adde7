// check against randomtest: a game made from the input that check passes
// without an error starts, and no action of it fails in random play. The
// game is a folder's cards.txt or, compiled, a game file.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "author/check.h"
#include "author/randomtest.h"
#include "fuzz_support.h"
#include "gamefile/compile.h"

using namespace vt;

namespace {

// N is deduced from the array, so a word table can grow without a bound to update. The range
// includes both ends, hence N - 1.
template <std::size_t N>
const char* pick(FuzzedDataProvider& in, const char* const (&words)[N]) {
  return words[in.ConsumeIntegralInRange<std::size_t>(0, N - 1)];
}

const char* const kNames[] = {"A", "B", "c", ""};
const char* const kTypes[] = {"x", "Y", ""};
const char* const kVars[] = {"a", "b", "C", "d"};  // d is never declared
const char* const kCounters[] = {"Good", "Bad", "Money", "Health", "Power"};
const char* const kChanges[] = {"+", "-", "="};
const char* const kTests[] = {">", "<", "=", "!"};

// Small numbers, or a few bytes of anything: no run of a few dozen turns can
// overflow them, so a failure is never one check cannot foresee.
std::string number(FuzzedDataProvider& in) {
  if (in.ConsumeBool()) return std::to_string(in.ConsumeIntegralInRange(-20, 20));
  return in.ConsumeRandomLengthString(3);
}

// Seven draws in eight give a listed operator, the eighth a string of at most one byte. Once the
// input is used up a range yields its low end, here 0, and the operator comes out empty.
std::string op(FuzzedDataProvider& in, const char* const (&ops)[3]) {
  return in.ConsumeIntegralInRange(0, 7) ? pick(in, ops) : in.ConsumeRandomLengthString(1);
}
std::string test(FuzzedDataProvider& in) {
  return in.ConsumeIntegralInRange(0, 7) ? pick(in, kTests) : in.ConsumeRandomLengthString(1);
}

std::string operand(FuzzedDataProvider& in) {
  return in.ConsumeBool() ? number(in) : std::string("$") + pick(in, kVars);
}

// Cases 0 to 13 build tags of a known form, though their operators and numbers may still be junk.
// Case 14 puts up to six random bytes in brackets, and 15 leaves the brackets out as well.
std::string tag(FuzzedDataProvider& in) {
  switch (in.ConsumeIntegralInRange(0, 15)) {
    case 0: return "[Start]";
    case 1: return std::string("[Add=") + pick(in, kNames) + "]";
    case 2: return std::string("[Remove=") + pick(in, kNames) + "]";
    case 3: return std::string("[RemoveAll=") + pick(in, kNames) + "]";
    case 4: return std::string("[NextCard=") + pick(in, kTypes) + "]";
    case 5: return "[Clear]";
    case 6: return "[End]";
    case 7: return std::string("[") + pick(in, kCounters) + op(in, kChanges) + number(in) + "]";
    case 8: return std::string("[If") + pick(in, kCounters) + test(in) + number(in) + "]";
    case 9: return std::string("[OnlyIf$") + pick(in, kVars) + test(in) + operand(in) + "]";
    case 10: return std::string("[$") + pick(in, kVars) + op(in, kChanges) + operand(in) + "]";
    case 11: return std::string("[When") + pick(in, kCounters) + test(in) + number(in) + "]";
    case 12: return std::string("[When$") + pick(in, kVars) + test(in) + number(in) + "]";
    case 13: return in.ConsumeBool() ? "[WAV=s.wav]" : "[MP3=m.mp3]";
    case 14: return "[" + in.ConsumeRandomLengthString(6) + "]";
    default: return in.ConsumeRandomLengthString(6);
  }
}

// Variables come first, then perhaps one counter's starting value, then one to five cards. The
// list holds at most 97 entries: 6 for variables, 1 for the counter, and 18 per card (Card, Type,
// Text, seven Option and Action pairs, one stray line). Random bytes in an entry may themselves
// contain line breaks.
std::vector<std::string> game(FuzzedDataProvider& in) {
  std::vector<std::string> lines;
  for (const char* v : {"a", "b", "C"}) {
    if (!in.ConsumeBool()) continue;
    lines.push_back(std::string("Var=$") + v);
    if (in.ConsumeBool()) lines.push_back(std::string("$") + v + "=" + number(in));
  }
  if (in.ConsumeBool()) lines.push_back(std::string(pick(in, kCounters)) + "=" + number(in));
  for (int cards = in.ConsumeIntegralInRange(1, 5), c = 1; c <= cards; ++c) {
    lines.push_back(std::string("Card=") + pick(in, kNames));
    if (in.ConsumeBool()) lines.push_back(std::string("Type=") + pick(in, kTypes));
    lines.push_back("Text=t");
    for (int k = 1; k <= 7 && in.remaining_bytes() > 0; ++k) {
      if (!in.ConsumeBool()) continue;
      const std::string n = std::to_string(k);
      // One time in eight the Option line is left out, giving an action without its option.
      if (in.ConsumeIntegralInRange(0, 7)) lines.push_back("Option" + n + "=o" + n);
      // The condition is the whole && chain, so the extra draw is made for action 1 of card 1
      // alone. Three draws in four start it with [Start]; other actions get that tag just by
      // chance from tag.
      std::string action = c == 1 && k == 1 && in.ConsumeIntegralInRange(0, 3) ? "[Start]" : "";
      for (int tags = in.ConsumeIntegralInRange(0, 3); tags > 0; --tags) action += tag(in);
      lines.push_back("Action" + n + "=" + action);
    }
    if (in.ConsumeIntegralInRange(0, 15) == 0) lines.push_back(in.ConsumeRandomLengthString(12));
  }
  return lines;
}

}  // namespace

// Draws are taken in a fixed order: the compiled flag, the game, then the seed. Changing that
// order gives saved inputs a different meaning.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static fuzz::ScratchFolder folder;
  FuzzedDataProvider in(data, size);
  const bool compiled = in.ConsumeBool();
  const std::vector<std::string> lines = game(in);
  std::string cards;
  for (const std::string& l : lines) cards += l + "\r\n";
  folder.write("cards.txt", cards);
  if (compiled) {
    const Result<std::string> bytes = gamefile::compiledBytes("runtime", lines);
    if (!bytes) __builtin_trap();  // a few hundred lines cannot be too big
    folder.write("game", *bytes);
  }
  const Result<author::GameSource> source =
      author::locateGame(compiled ? folder.path("game") : folder.dir());
  if (!source) __builtin_trap();
  // A game with errors is outside the promise being tested, so the input ends here without a
  // random run.
  if (author::checkGame(*source).errors() > 0) return 0;

  author::RandomTestOptions options;
  // Small figures keep each input cheap. The claim at number that values cannot overflow also
  // rests on short runs, so raise the limit with that in mind.
  options.runs = 3;
  options.limit = 30;
  options.seed = in.ConsumeIntegral<std::uint64_t>();
  const author::RandomTestReport report = author::runRandomTest(*source, options);
  // Not starting and failing in play both break the promise. The cards text is printed for a
  // compiled game too, as it is the readable form of the same lines.
  if (report.notStarted.empty() && !report.failing) return 0;
  std::fprintf(stderr, "check passed a %sgame that randomtest %s:\n%s\n--\n%s",
               compiled ? "compiled " : "", report.failing ? "fails on" : "cannot start",
               report.failing ? report.failing->why.c_str() : report.notStarted.c_str(),
               cards.c_str());
  __builtin_trap();
}
