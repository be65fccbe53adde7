#pragma once

#include <cstddef>

// The table sizes of a game, shared by the game state, the loader and the
// author tools: cards 1..999, key bindings and variables 1..99, the review
// history and the sound bank.
namespace vt::limits {

constexpr int kMaxCards = 999;
constexpr int kMaxKeys = 99;
constexpr int kMaxVars = 99;
constexpr int kReviewSlots = 1000;
constexpr int kSoundSlots = 50;

// The largest game file (cards.txt, or a compiled game with its runtime)
// that is loaded: far above any real game, low enough that a stranger's
// file cannot take the machine's memory.
constexpr std::size_t kMaxGameFileBytes = std::size_t{64} << 20;
constexpr const char* kMaxGameFileText = "64 MiB";

}  // namespace vt::limits
