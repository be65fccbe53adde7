// Random play on the 300-card benchmark game: turns (accepted options) a
// second, start-up of every game included, as `vantorel-author randomtest`
// runs them.
#include <benchmark/benchmark.h>

#include <string>

#include "author/randomtest.h"

namespace {

void RandomtestStory300(benchmark::State& state) {
  const auto source = vt::author::locateGame(std::string(VT_SOURCE_DIR) + "/bench/story300");
  if (!source) {
    state.SkipWithError(source.error().c_str());
    return;
  }
  vt::author::RandomTestOptions options;
  options.runs = static_cast<int>(state.range(0));
  std::int64_t turns = 0;
  for (auto _ : state) {
    ++options.seed;
    const vt::author::RandomTestReport report = vt::author::runRandomTest(*source, options);
    turns += report.turns;
    benchmark::DoNotOptimize(report.reachedEnd);
  }
  state.counters["turns/s"] =
      benchmark::Counter(static_cast<double>(turns), benchmark::Counter::kIsRate);
  state.counters["turns/game"] = benchmark::Counter(
      static_cast<double>(turns) / (static_cast<double>(state.iterations()) * options.runs));
}
BENCHMARK(RandomtestStory300)
    ->Arg(100)
    ->Arg(1000)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime();

}  // namespace
