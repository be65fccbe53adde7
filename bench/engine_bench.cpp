// The card engine's hot paths: the trigger scan over a full card table and
// process() on typical action strings.
#include <benchmark/benchmark.h>

#include <string>

#include "app/form1.h"
#include "engine/rules.h"
#include "platform/headless/headless.h"
#include "temp_folder.h"

namespace {

using vt::Form1;

vt::platform::headless::Options options(const TempFolder& folder) {
  vt::platform::headless::Options o;
  o.executable = folder.dir + "/vantorel";
  o.seed = 1;
  return o;
}

// 999 cards, each with a few markers in its first action; `firing` markers
// are satisfied by every value above 1, the others by none of the values
// measured.
struct FullTable {
  explicit FullTable(const std::string& firing = "")
      : hp(options(folder)), f(hp.ports()) {
    f.game.varcount = 1;
    f.game.varname[1] = "b";
    for (int i = 1; i <= 999; ++i) {
      vt::Card& c = f.game.cards[i];
      c.cardname = "Card " + std::to_string(i);
      c.cardtype = i % 10 == 0 ? "T" : "U";
      c.cardaction[1] = "[Start][WhenBad=3][WhenBad>2000000000][WhenBad<-7][When$b=" +
                        std::to_string(i) + "]" + firing;
    }
    f.game.cardcount = 999;
    f.play.List1 = {7, 20, 3, 40, 5};
    f.setupsapi();
  }
  TempFolder folder{"vantorel-bench"};
  vt::platform::headless::HeadlessPlatform hp;
  Form1 f;
};

void BM_TriggerScan(benchmark::State& state) {
  FullTable t;
  const std::int64_t value = state.range(0);
  for (auto _ : state) vt::engine::triggerScan(t.f, "[WhenBad", value);
  benchmark::DoNotOptimize(t.f.play.List1.size());
}
BENCHMARK(BM_TriggerScan)->Arg(5)->Arg(2000000000);

// The first scan after loading reads every card's markers.
void BM_TriggerScanFirst(benchmark::State& state) {
  FullTable t;
  for (auto _ : state) {
    t.f.game.rewritten();
    vt::engine::triggerScan(t.f, "[WhenBad", 5);
  }
}
BENCHMARK(BM_TriggerScanFirst);

// Every card enters once per scan: the cost is then the 999 shuffle-ins.
void BM_TriggerScanAllFire(benchmark::State& state) {
  FullTable t("[WhenBad>1]");
  for (auto _ : state) {
    t.f.play.List1.clear();
    vt::engine::triggerScan(t.f, "[WhenBad", state.range(0));
  }
}
BENCHMARK(BM_TriggerScanAllFire)->Arg(5)->Arg(2000000000);

// One card shuffled into a deck of n and one drawn: the deck keeps its size.
void BM_ShuffleIn(benchmark::State& state) {
  FullTable t;
  t.f.play.List1 = vt::Deck(std::vector<int>(static_cast<std::size_t>(state.range(0)), 7));
  for (auto _ : state) {
    t.f.shufflein(t.f.play.List1, 3);
    (void)t.f.drawcard();
  }
}
BENCHMARK(BM_ShuffleIn)->Arg(1000)->Arg(1000000)->Arg(10000000);

void BM_Process(benchmark::State& state, const char* action) {
  FullTable t;
  const std::string tags = action;
  const std::vector<int> deck = t.f.play.List1.cards();
  for (auto _ : state) {
    benchmark::DoNotOptimize(t.f.process(tags));
    t.f.play.List1 = vt::Deck(deck);
    t.hp.recorder().clear();
  }
}
BENCHMARK_CAPTURE(BM_Process, counters, "[Bad+1][Bad-1][Money+5]");
BENCHMARK_CAPTURE(BM_Process, variable, "[OnlyIf$b<100][$b+1][$b-1]");
BENCHMARK_CAPTURE(BM_Process, deck_announced, "[Add=Card 7][Remove=Card 40]");
BENCHMARK_CAPTURE(BM_Process, next_card, "[IfBad<100][NextCard=T]");
BENCHMARK_CAPTURE(BM_Process, markers_only, "[Start][When$b=1][WhenBad>3]");

}  // namespace
