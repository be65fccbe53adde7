/*
 * Decides whether a condition tag lets an action go on. checkCondition takes a counter's value, or
 * the variables named by a letter, and hands it with the operand to refuses. Malformed arguments
 * give Fail with a reason, which is kept apart from a condition that merely does not hold.
 */
#include "base/text.h"
#include "engine/rules.h"

namespace vt::engine {

namespace {

// States each operator by its opposite: ">5" refuses a value of 5 or less. An unknown operator
// refuses nothing, so such a condition passes.
bool refuses(char op, std::int64_t value, std::int64_t number) {
  switch (op) {
    case '>': return value <= number;
    case '<': return value >= number;
    case '=': return value != number;
    case '!': return value == number;
    default: return false;
  }
}

}  // namespace

bool readOperand(const Form1& f, std::string_view operand, std::int64_t& value) {
  if (!operand.empty() && operand[0] == '$') {
    for (int k = 1; k <= lastVariable(f); ++k) {
      if (operand.size() == f.game.varname[k].size() + 1 &&
          text::iequals(operand.substr(1), f.game.varname[k])) {
        value = f.game.varvalue[k];
        return true;
      }
    }
  }
  // A "$" name that matched no variable also ends up here and fails, since "$" cannot begin a
  // number.
  const auto number = text::parseNumber(operand);
  if (number) value = *number;
  return number.has_value();
}

Verdict checkCondition(const Form1& f, TagRule rule, std::string_view argument,
                       std::string& why) {
  std::int64_t number = 0;
  if (const Counter* c = counterFor(rule)) {
    if (argument.empty()) {
      why = "too short for an operator and a number";
      return Verdict::Fail;
    }
    const auto given = text::parseNumber(argument.substr(1));
    if (!given) {
      why = "not a number after the operator";
      return Verdict::Fail;
    }
    return refuses(argument[0], f.play.*(c->value), *given) ? Verdict::Refuse : Verdict::Pass;
  }
  // OnlyIf$: a letter, an operator, an operand.
  if (argument.size() < 2) {
    why = "too short for a letter and an operator";
    return Verdict::Fail;
  }
  if (!readOperand(f, argument.substr(2), number)) {
    why = "the operand is neither a number nor a declared variable";
    return Verdict::Fail;
  }
  const std::string_view letter = argument.substr(0, 1);
  // Each variable whose whole name is this letter must hold, and one refusal is enough. When none
  // has that name, the condition passes.
  for (int k = 1; k <= lastVariable(f); ++k)
    if (text::iequals(letter, f.game.varname[k]) &&
        refuses(argument[1], f.game.varvalue[k], number))
      return Verdict::Refuse;
  return Verdict::Pass;
}

}  // namespace vt::engine
