#pragma once
#include <array>
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "author/game_source.h"

namespace vt::author {

struct RandomTestOptions {
  int runs = 1000;
  int limit = 500;  // confirmed options per game at most
  std::uint64_t seed = 0;
  bool loadEveryGame = false;  // a new start-up each game, not a copy of the first one's
  std::string tool = "vantorel-author";  // the tool as the replay commands run it
  int jobs = 1;  // games played at once, each share on an engine of its own; 0: one a core
};

struct OptionTally {
  std::int64_t accepted = 0, refused = 0, failed = 0;
};

// A game worth hearing again, with the key script that replays it.
struct Replay {
  int game = 0;  // 1-based
  std::uint64_t seed = 0;
  int card = 0, option = 0;
  std::string why;
  std::string keys;  // one line of keys per confirmed option
};

// The games that ended through one option's [End].
struct Ending {
  int card = 0, option = 0;
  int games = 0;
  double medianTurns = 0;
};

struct RandomTestReport {
  int games = 0;
  std::string notStarted;  // why start-up ended, when no game could start
  int reachedEnd = 0;
  double medianTurns = 0;  // to END
  std::vector<Ending> endings;  // most games first
  int stuck = 0;
  std::int64_t turns = 0;  // accepted options in all games
  std::optional<Replay> failing, stuckGame;
  std::vector<int> neverDrawn;
  struct Option {
    int card, option;
    OptionTally tally;
  };
  std::vector<Option> neverAccepted;  // options of cards that were drawn
  // For naming cards in the report.
  std::vector<std::string> cardNames, optionTexts;  // optionTexts: card * 8 + option
  std::vector<int> cardLines;
};

// Plays the games; the same options give the same report, whatever the jobs.
RandomTestReport runRandomTest(const GameSource& source, const RandomTestOptions& options);

// The report as the command prints it; key scripts are named after keysDir.
void printReport(const GameSource& source, const RandomTestOptions& options,
                 const RandomTestReport& report, const std::string& keysDir, std::ostream& out);

// vantorel-author randomtest: 1 when an action failed or no game could start,
// 2 when PATH is no game.
int randomtestCommand(const std::string& path, const RandomTestOptions& options,
                      const std::string& keysDir, std::ostream& out, std::ostream& err);

}  // namespace vt::author
