#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "app/form1.h"
#include "engine/tags.h"

// The parts of the card engine that compare values: condition tags, variable
// operands and the trigger scan. The interpreter (process.cpp) calls them.
namespace vt::engine {

// A built-in counter: the tags that change and test it, and its marker stem.
struct Counter {
  TagRule change, condition;
  std::int64_t PlayState::*value;
  std::string_view stem;
};

inline constexpr Counter counters[] = {
    {TagRule::Bad, TagRule::IfBad, &PlayState::statbad, "[WhenBad"},
    {TagRule::Good, TagRule::IfGood, &PlayState::statgood, "[WhenGood"},
    {TagRule::Money, TagRule::IfMoney, &PlayState::statmoney, "[WhenMoney"},
    {TagRule::Health, TagRule::IfHealth, &PlayState::stathealth, "[WhenHealth"},
    {TagRule::Power, TagRule::IfPower, &PlayState::statpower, "[WhenPower"},
};

// The counter a counter or condition tag names, or null.
inline const Counter* counterFor(TagRule rule) {
  for (const Counter& c : counters)
    if (c.change == rule || c.condition == rule) return &c;
  return nullptr;
}

// The declared variables are slots 1..this.
inline int lastVariable(const Form1& f) {
  return f.game.varcount < limits::kMaxVars ? f.game.varcount : limits::kMaxVars;
}

// Reads a tag's operand: "$" and a declared name (the whole operand, case
// ignored) stands for that variable's value, anything else must be a number.
bool readOperand(const Form1& f, std::string_view operand, std::int64_t& value);

// Carries out a condition tag (IfBad.. or OnlyIf$) on its argument.
enum class Verdict { Pass, Refuse, Fail };
Verdict checkCondition(const Form1& f, TagRule rule, std::string_view argument,
                       std::string& why);

// What the cards 1..cardcount of a table say, made when first asked for and
// shared by the table's copies. Play renames no card, and a trigger scan
// only takes text out of first actions, so `marked` holds for the table
// played too; `starting` is what a new game deals from the loaded table.
struct CardIndex {
  int cardcount = -1;
  std::unordered_map<std::string, std::vector<int>> byName;  // in capitals; cards ascending
  std::vector<int> starting;  // [Start] in the first action, ascending
  std::vector<int> marked;    // "[When" in the first action: the only cards a scan can fire
};
// Made afresh when cardcount moves, as when cards are added in place.
const CardIndex& cardIndex(CardTable& table);

// Replaces every exact-case occurrence of `find` in one left-to-right pass,
// as plain text replacement does; true when there was one.
bool replaceExact(std::string& s, std::string_view find, std::string_view with);

// Shuffles in every card whose first action holds a marker of `stem` that
// `value` satisfies, once per distinct marker, and deletes fired equal
// markers written exactly as `stem` is.
void triggerScan(Form1& f, std::string_view stem, std::int64_t value);

}  // namespace vt::engine
