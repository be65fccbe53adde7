#include "author/randomtest.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <functional>
#include <map>
#include <ostream>
#include <string_view>
#include <thread>

#include "app/form1.h"
#include "author/run_table.h"
#include "base/limits.h"
#include "base/text.h"
#include "base/utf8.h"
#include "gamefile/gamelines.h"
#include "platform/posix/files_posix.h"

namespace vt::author {

namespace {

std::uint64_t splitmix(std::uint64_t& state) {
  std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

// What all games found, by card and option.
struct Tallies {
  std::vector<std::array<OptionTally, 8>> options =
      std::vector<std::array<OptionTally, 8>>(limits::kMaxCards + 1);
  std::vector<char> drawn = std::vector<char>(limits::kMaxCards + 1);
};

// One game from its start to END or the limit. The player's choices come
// from a generator of their own, so the engine's random numbers are exactly
// those of `vantorel-author play --seed`.
class Game {
 public:
  Game(Form1& form, std::uint64_t seed) : form_(form), choices_(seed ^ 0x5DEECE66Dull) {}

  struct Result {
    bool reachedEnd = false;
    int endCard = 0, endOption = 0;  // whose [End] ended the game
    int turns = 0;
    int stuckAfter = -1;  // confirmed options until the game was stuck for good
    int stuckCard = 0;
  };

  // Calls failed(confirmed, card, option, why) for every failing action.
  template <class OnFailure>
  Result play(int limit, Tallies& tallies, OnFailure failed) {
    Result result;
    tallies.drawn[form_.play.currentcard] = 1;
    int cursor = 0;  // the menu's menupos
    unsigned triedSinceDraw = 0;
    for (int confirmed = 0; confirmed < limit; ++confirmed) {
      const int card = form_.play.currentcard;
      const int items = menuitems(form_.game.cards[card]);
      const int option =
          1 + static_cast<int>(splitmix(choices_) % static_cast<std::uint64_t>(items - 1));
      downs_.push_back(static_cast<std::uint8_t>(downsTo(cursor, option + 1, items)));
      cursor = option + 1;
      OptionTally& tally = tallies.options[card][option];
      ActionResult r;
      try {
        // A step that fails as the menu lets it counts there as a refusal.
        const std::string& action = form_.game.cards[card].cardaction[option];
        if (auto why = menustep([&] { r = form_.runaction(action); }))
          r = {ActionResult::Kind::Failed, *why};
      } catch (const ProgramEnd&) {
        ++tally.accepted;
        result.reachedEnd = true;
        result.endCard = card;
        result.endOption = option;
        ++result.turns;
        return result;
      }
      bool drew = false;
      switch (r.kind) {
        case ActionResult::Kind::Accepted:
          ++tally.accepted;
          ++result.turns;
          drew = form_.drawcard();
          cursor = 1;
          break;
        case ActionResult::Kind::Refused:
          ++tally.refused;
          break;
        case ActionResult::Kind::Failed:
          ++tally.failed;
          failed(confirmed + 1, card, option, r.reason);
          break;
      }
      if (drew) {
        tallies.drawn[form_.play.currentcard] = 1;
        triedSinceDraw = 0;
        result.stuckAfter = -1;
        continue;
      }
      triedSinceDraw |= 1u << option;
      const unsigned every = ((1u << items) - 1) & ~1u;  // options 1..items-1
      if (result.stuckAfter < 0 && triedSinceDraw == every) {
        result.stuckAfter = confirmed + 1;
        result.stuckCard = card;
      }
    }
    return result;
  }

  // The key script of the first `confirmed` options: one line each.
  std::string keys(int confirmed) const {
    std::string script;
    for (int i = 0; i < confirmed && i < static_cast<int>(downs_.size()); ++i) {
      for (int d = 0; d < downs_[i]; ++d) script += "Down ";
      script += "Enter\n";
    }
    return script;
  }

 private:
  // Down presses that take the cursor to `item` (Down wraps from the last
  // item to the first; from rest it goes to the first).
  static int downsTo(int cursor, int item, int items) {
    int downs = 0;
    if (cursor == 0) {
      cursor = 1;
      ++downs;
    }
    while (cursor != item) {
      cursor = cursor % items + 1;
      ++downs;
    }
    return downs;
  }

  Form1& form_;
  std::uint64_t choices_;
  std::vector<std::uint8_t> downs_;  // per confirmed option
};

// Line of each card's Card= line, by card number.
std::vector<int> cardLinesOf(const lines::Lines& lines) {
  std::vector<int> at(1, 0);
  int line = 0;
  for (const std::string_view l : lines) {
    ++line;
    if (gamefile::matchLine(l).key == gamefile::LineKey::Card) at.push_back(line);
  }
  return at;
}

void describeGame(RandomTestReport& report, const Form1& form) {
  report.cardLines = cardLinesOf(form.List2);
  report.cardNames.assign(static_cast<std::size_t>(form.game.cardcount) + 1, "");
  report.optionTexts.assign(report.cardNames.size() * 8, "");
  for (int c = 1; c <= form.game.cardcount; ++c) {
    report.cardNames[c] = form.game.cards[c].cardname;
    for (int k = 1; k <= 7; ++k) report.optionTexts[c * 8 + k] = form.game.cards[c].cardoption[k];
  }
}

double median(std::vector<int> turns) {
  if (turns.empty()) return 0;
  std::sort(turns.begin(), turns.end());
  const std::size_t mid = turns.size() / 2;
  return turns.size() % 2 ? turns[mid] : (turns[mid - 1] + turns[mid]) / 2.0;
}

}  // namespace

namespace {

// Game g's seed, as the g-th number of the run's sequence.
std::uint64_t gameSeed(std::uint64_t runSeed, int g) {
  std::uint64_t state = runSeed + static_cast<std::uint64_t>(g - 1) * 0x9E3779B97F4A7C15ull;
  return splitmix(state) >> 32;
}

// What the games first..last found. Blocks are played apart and joined in
// game order, so the report is the one a single job playing them all gives.
struct Block {
  int first = 1, last = 0;
  RandomTestReport report;  // counts, first failing and stuck game, start-up failure
  std::vector<int> turnsToEnd;
  std::map<std::pair<int, int>, std::vector<int>> turnsByEnding;
  int cardcount = 0;  // set by the block that plays game 1
};

// One engine, playing block after block. Tallies are sums, so a job keeps
// one for all its games whichever blocks they were.
struct Job {
  Tallies tallies;
  std::exception_ptr fault;
};

void playBlock(RunTable& table, const RandomTestOptions& options, Block& block,
               Tallies& tallies) {
  RandomTestReport& report = block.report;
  for (int g = block.first; g <= block.last; ++g) {
    const std::uint64_t seed = gameSeed(options.seed, g);
    if (Status started = table.start(seed); !started) {
      report.notStarted = started.error;
      return;
    }
    if (g == 1) {
      describeGame(report, table.form());
      block.cardcount = table.form().game.cardcount;
    }
    Game game(table.form(), seed);
    std::optional<Replay> failure;
    const Game::Result r = game.play(
        options.limit, tallies, [&](int confirmed, int card, int option, const std::string& why) {
          if (!failure && !report.failing)
            failure = Replay{g, seed, card, option, why, game.keys(confirmed)};
        });
    if (failure) report.failing = std::move(failure);
    ++report.games;
    report.turns += r.turns;
    if (r.reachedEnd) {
      ++report.reachedEnd;
      block.turnsToEnd.push_back(r.turns);
      block.turnsByEnding[{r.endCard, r.endOption}].push_back(r.turns);
    } else if (r.stuckAfter >= 0) {
      ++report.stuck;
      if (!report.stuckGame)
        report.stuckGame = Replay{g, seed, r.stuckCard, 0, "", game.keys(r.stuckAfter)};
    }
  }
}

// Small blocks taken by whichever job is free, so a job the machine slows
// down holds up no other: about eight blocks a job, at most 64 games each.
std::vector<Block> blocksOf(int runs, int jobs) {
  const int size = std::clamp(runs / (jobs * 8), 1, 64);
  std::vector<Block> blocks;
  blocks.reserve(static_cast<std::size_t>((runs + size - 1) / size));
  for (int first = 1; first <= runs; first += size) {
    Block& block = blocks.emplace_back();
    block.first = first;
    block.last = std::min(runs, first + size - 1);
  }
  return blocks;
}

// Plays the blocks, one job in this thread and each other in one of its own.
// Blocks are taken in game order; after one whose game could not start, no
// later block is needed.
void playBlocks(const GameSource& source, const RandomTestOptions& options,
                std::vector<Block>& blocks, std::vector<Job>& jobs) {
  std::atomic<std::size_t> next{0};
  std::atomic<bool> stop{false};
  auto work = [&](Job& job) {
    try {
      RunTable table(source, options.loadEveryGame);
      for (std::size_t b; !stop && (b = next++) < blocks.size();) {
        playBlock(table, options, blocks[b], job.tallies);
        if (!blocks[b].report.notStarted.empty()) stop = true;
      }
    } catch (...) {
      job.fault = std::current_exception();
      stop = true;
    }
  };
  std::vector<std::thread> threads;
  threads.reserve(jobs.size() - 1);
  for (std::size_t i = 1; i < jobs.size(); ++i) threads.emplace_back(work, std::ref(jobs[i]));
  work(jobs.front());
  for (std::thread& t : threads) t.join();
}

int jobsFor(const RandomTestOptions& options) {
  int jobs = options.jobs;
  if (jobs <= 0) jobs = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  return std::clamp(jobs, 1, std::max(1, options.runs));
}

}  // namespace

RandomTestReport runRandomTest(const GameSource& source, const RandomTestOptions& options) {
  const int jobCount = jobsFor(options);
  std::vector<Block> blocks = blocksOf(options.runs, jobCount);
  std::vector<Job> jobs(static_cast<std::size_t>(jobCount));
  playBlocks(source, options, blocks, jobs);
  for (const Job& job : jobs)
    if (job.fault) std::rethrow_exception(job.fault);

  RandomTestReport report;
  Tallies tallies;
  for (const Job& job : jobs) {
    for (int c = 0; c <= limits::kMaxCards; ++c) {
      tallies.drawn[c] |= job.tallies.drawn[c];
      for (int k = 0; k < 8; ++k) {
        OptionTally& sum = tallies.options[c][k];
        const OptionTally& add = job.tallies.options[c][k];
        sum.accepted += add.accepted;
        sum.refused += add.refused;
        sum.failed += add.failed;
      }
    }
  }
  std::vector<int> turnsToEnd;
  std::map<std::pair<int, int>, std::vector<int>> turnsByEnding;
  int cardcount = 0;
  for (Block& block : blocks) {
    RandomTestReport& part = block.report;
    if (block.first == 1) {  // the names, from game 1
      report.cardNames = std::move(part.cardNames);
      report.optionTexts = std::move(part.optionTexts);
      report.cardLines = std::move(part.cardLines);
      cardcount = block.cardcount;
    }
    report.games += part.games;
    report.turns += part.turns;
    report.reachedEnd += part.reachedEnd;
    report.stuck += part.stuck;
    if (!report.failing) report.failing = std::move(part.failing);
    if (!report.stuckGame) report.stuckGame = std::move(part.stuckGame);
    if (!part.notStarted.empty()) {
      report.notStarted = part.notStarted;
      return report;
    }
    turnsToEnd.insert(turnsToEnd.end(), block.turnsToEnd.begin(), block.turnsToEnd.end());
    for (auto& [ending, turns] : block.turnsByEnding) {
      std::vector<int>& all = turnsByEnding[ending];
      all.insert(all.end(), turns.begin(), turns.end());
    }
  }
  report.medianTurns = median(std::move(turnsToEnd));
  for (const auto& [ending, turns] : turnsByEnding)
    report.endings.push_back(
        {ending.first, ending.second, static_cast<int>(turns.size()), median(turns)});
  std::stable_sort(report.endings.begin(), report.endings.end(),
                   [](const Ending& a, const Ending& b) { return a.games > b.games; });
  for (int c = 1; c <= cardcount; ++c) {
    if (!tallies.drawn[c]) {
      report.neverDrawn.push_back(c);
      continue;
    }
    Card shown;
    for (int k = 1; k <= 7; ++k) shown.cardoption[k] = report.optionTexts[c * 8 + k];
    for (int k = 1; k < menuitems(shown); ++k)
      if (tallies.options[c][k].accepted == 0)
        report.neverAccepted.push_back({c, k, tallies.options[c][k]});
  }
  return report;
}

namespace {

std::string cardShown(const RandomTestReport& r, int card) {
  const int line = card < static_cast<int>(r.cardLines.size()) ? r.cardLines[card] : 0;
  const std::string name = card < static_cast<int>(r.cardNames.size()) ? r.cardNames[card] : "";
  return "line " + std::to_string(line) + ": card \"" + name + "\"";
}

std::string keysFile(const std::string& dir, const char* what) {
  return (dir.empty() ? std::string(".") : dir) + "/randomtest-" + what + ".keys";
}

// Comments end at a line end, so none may stand in the game text shown.
std::string oneLine(std::string s) {
  std::replace(s.begin(), s.end(), '\n', ' ');
  std::replace(s.begin(), s.end(), '\r', ' ');
  return s;
}

// A word as a shell reads it back: quoted when it holds anything but
// letters, digits and / . _ - + , : @ =.
std::string shellWord(const std::string& word) {
  const bool plain = !word.empty() && std::all_of(word.begin(), word.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           std::string_view("/._-+,:@=").find(c) != std::string_view::npos;
  });
  if (plain) return word;
  std::string quoted = "'";
  for (char c : word) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

void writeReplay(const GameSource& source, const RandomTestOptions& options, const Replay& replay,
                 const std::string& file, const std::string& about, std::ostream& out) {
  const std::string command = shellWord(options.tool) + " play --seed " +
                              std::to_string(replay.seed) + " --keys " + shellWord(file) + " " +
                              shellWord(source.path);
  const std::string keys =
      "# " + oneLine(toUtf8(about)) + "\n# replay: " + command + "\n" + replay.keys;
  // Through the file layer: whole or not at all, and never through a link.
  platform::posix::PosixFiles files;
  if (const Status written = files.writeBytesAtomic(file, keys, ""); !written) {
    out << "  (" << written.error << ")\n";
    return;
  }
  out << "  replay: " << command << "\n";
}

}  // namespace

void printReport(const GameSource& source, const RandomTestOptions& options,
                 const RandomTestReport& report, const std::string& keysDir, std::ostream& out) {
  out << "randomtest " << source.path << ": " << options.runs << " games of at most "
      << options.limit << " confirmed options, seed " << options.seed << "\n";
  if (!report.notStarted.empty()) {
    out << "no game could start: " << toUtf8(report.notStarted) << "\n";
    return;
  }
  out << "reached END: " << report.reachedEnd << " of " << report.games << " games";
  if (report.reachedEnd > 0)
    out << ", median " << platform::headless::shortNumber(report.medianTurns) << " turns";
  out << "\n";
  for (const Ending& e : report.endings)
    out << "  " << toUtf8(oneLine(cardShown(report, e.card) + ", option " +
                                  std::to_string(e.option) + " \"" +
                                  report.optionTexts[e.card * 8 + e.option] + "\"")) << ": "
        << e.games << (e.games == 1 ? " game" : " games") << ", median "
        << platform::headless::shortNumber(e.medianTurns) << " turns\n";
  out << "turns: " << report.turns << "\n";
  out << "stuck: " << report.stuck << " games\n";
  if (report.stuckGame) {
    const Replay& s = *report.stuckGame;
    const std::string about = "game " + std::to_string(s.game) + " stuck at " +
                              cardShown(report, s.card) + ": no option brings the next card";
    out << "first stuck game: " << toUtf8(about) << "\n";
    writeReplay(source, options, s, keysFile(keysDir, "stuck"), about, out);
  }
  if (report.failing) {
    const Replay& f = *report.failing;
    const std::string about = "game " + std::to_string(f.game) + ", " + cardShown(report, f.card) +
                              ", option " + std::to_string(f.option) + " \"" +
                              report.optionTexts[f.card * 8 + f.option] + "\" failed: " + f.why;
    out << "first failing action: " << toUtf8(oneLine(about)) << "\n";
    writeReplay(source, options, f, keysFile(keysDir, "failing"), about, out);
  } else {
    out << "failing actions: none\n";
  }
  out << "cards never drawn: " << report.neverDrawn.size() << "\n";
  for (int c : report.neverDrawn)
    out << "  " << toUtf8(oneLine(cardShown(report, c))) << "\n";
  out << "options never accepted: " << report.neverAccepted.size() << "\n";
  for (const RandomTestReport::Option& o : report.neverAccepted) {
    const OptionTally& t = o.tally;
    std::string how = t.refused == 0 && t.failed == 0 ? std::string("never chosen") : "";
    if (t.refused) how = "refused " + std::to_string(t.refused) + " times";
    if (t.failed)
      how +=
          (how.empty() ? "" : ", ") + std::string("failed ") + std::to_string(t.failed) + " times";
    out << "  "
        << toUtf8(oneLine(cardShown(report, o.card) + ", option " +
                                    std::to_string(o.option) + " \"" +
                                    report.optionTexts[o.card * 8 + o.option] + "\": " + how))
        << "\n";
  }
}

int randomtestCommand(const std::string& path, const RandomTestOptions& options,
                      const std::string& keysDir, std::ostream& out, std::ostream& err) {
  const Result<GameSource> source = locateGame(path);
  if (!source) {
    err << "vantorel-author randomtest: " << source.error() << "\n";
    return 2;
  }
  const RandomTestReport report = runRandomTest(*source, options);
  printReport(*source, options, report, keysDir, out);
  return report.notStarted.empty() && !report.failing ? 0 : 1;
}

}  // namespace vt::author
