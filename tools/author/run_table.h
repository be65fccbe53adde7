#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "app/form1.h"
#include "author/game_source.h"
#include "base/status.h"

namespace vt::author {

class RunFiles;
class GameRandom;

// The engine the games of a run are played on. Start-up runs for the first
// game; each later game is a new game of the same form, from what start-up
// loaded (or, with loadEveryGame, a new Form1 with a start-up of its own).
// The engine's random numbers for a seed are those of `play --seed`.
class RunTable {
 public:
  RunTable(const GameSource& source, bool loadEveryGame);
  ~RunTable();
  RunTable(const RunTable&) = delete;
  RunTable& operator=(const RunTable&) = delete;

  Form1& form() { return *form_; }

  // Fails when start-up ended the program, with what it last showed.
  Status start(std::uint64_t seed);

 private:
  platform::headless::Options options() const;

  const GameSource& source_;
  bool loadEveryGame_;
  std::unique_ptr<RunFiles> files_;
  std::unique_ptr<GameRandom> random_;
  std::unique_ptr<platform::headless::HeadlessPlatform> hp_;
  std::unique_ptr<platform::Platform> ports_;
  std::unique_ptr<Form1> form_;
  std::optional<SpeechState> speech_;  // as the first start-up left it
};

}  // namespace vt::author
