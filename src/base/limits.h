#pragma once

// The table sizes of a game, shared by the game state, the loader and the
// author tools: cards 1..999, key bindings and variables 1..99, the review
// history and the sound bank.
namespace vt::limits {

constexpr int kMaxCards = 999;
constexpr int kMaxKeys = 99;
constexpr int kMaxVars = 99;
constexpr int kReviewSlots = 1000;
constexpr int kSoundSlots = 50;

}  // namespace vt::limits
