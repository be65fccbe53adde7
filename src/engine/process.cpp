/*
 * Carries out the action text of a card, one tag after another. runaction cuts off a tag, has it
 * recognised and hands its argument to a helper that changes the deck, a counter or a variable;
 * changed values then go to the trigger scan. Tags take effect at once, and a refusal or failure
 * stops the rest without undoing them. Deck changes are tallied in DeckCounts and announced
 * together when the whole text has run.
 */
#include <algorithm>
#include <memory>

#include "base/text.h"
#include "audio/mp3DX8directshow.h"
#include "engine/rules.h"
#include "engine/tags.h"

namespace vt {

using engine::TagRule;

namespace {

// What one call has done to the deck, for the closing announcement.
struct DeckCounts {
  std::int64_t added = 0, removed = 0;
};

std::string announcement(const DeckCounts& c) {
  const auto cards = [](std::int64_t n) {
    return n == 1 ? std::string("1 card has been") : text::numtext(n) + " cards have been";
  };
  if (c.added == 0 && c.removed == 0) return "";
  if (c.added == 0) return cards(c.removed) + " removed from your deck.";
  if (c.removed == 0) return cards(c.added) + " shuffled into your deck.";
  return cards(c.removed) + " removed and " + cards(c.added) + " shuffled into your deck.";
}

// The start of a tag for a failure reason; game text can be any length.
std::string excerpt(std::string_view s) {
  constexpr std::size_t most = 40;
  return s.size() <= most ? std::string(s) : std::string(s.substr(0, most)) + "...";
}

ActionResult failed(std::string_view tag, const std::string& why) {
  return {ActionResult::Kind::Failed, "tag \"" + excerpt(tag) + "\": " + why};
}

// The card a deck entry stands for, or null for a number outside the table.
// Not bounded by cardcount: the nameless cards at the end that start-up drops
// from it are still in the deck.
const Card* cardOf(const Form1& f, int entry) {
  return entry >= 1 && entry < static_cast<int>(f.game.cards.size())
             ? &f.game.cards[static_cast<std::size_t>(entry)]
             : nullptr;
}

bool named(const Form1& f, int entry, std::string_view name) {
  const Card* c = cardOf(f, entry);
  return c && text::iequals(c->cardname, name);
}

}  // namespace

const engine::CardIndex& engine::cardIndex(CardTable& table) {
  const int last = std::clamp(table.cardcount, 0, static_cast<int>(table.cards.size()) - 1);
  // Only a different card count makes the index stale; a card renamed in place would not be
  // noticed.
  if (table.cardindex && table.cardindex->cardcount == last) return *table.cardindex;
  auto index = std::make_shared<CardIndex>();
  index->cardcount = last;
  for (int i = 1; i <= last; ++i) {
    const Card& c = table.cards[i];
    // Keys are folded by text::upper, so a look-up must fold its name the same way, as addCards
    // does.
    index->byName[text::upper(c.cardname)].push_back(i);
    if (startingcard(c)) index->starting.push_back(i);
    if (text::ifind(c.cardaction[1], "[When") != std::string_view::npos) index->marked.push_back(i);
  }
  // A new index replaces the pointer instead of the old one being edited, so table copies that
  // share the old one keep it intact. The table's pointer also keeps the returned reference alive.
  table.cardindex = index;
  return *index;
}

namespace {

void addCards(Form1& f, std::string_view name, DeckCounts& counts) {
  const engine::CardIndex& index = engine::cardIndex(f.game);
  const auto named = index.byName.find(text::upper(name));
  if (named == index.byName.end()) return;
  // Several cards may bear one name; one of each goes in, and each is counted.
  for (int i : named->second) {
    f.shufflein(f.play.List1, i);
    ++counts.added;
  }
}

void removeTopmost(Form1& f, std::string_view name, DeckCounts& counts) {
  const auto at = f.play.List1.findFirst([&](int entry) { return named(f, entry, name); });
  if (!at) return;
  f.play.List1.erase(*at);
  ++counts.removed;
}

void removeAll(Form1& f, std::string_view name, DeckCounts& counts) {
  counts.removed += static_cast<std::int64_t>(
      f.play.List1.eraseIf([&](int entry) { return named(f, entry, name); }));
}

void bringTypeToTop(Form1& f, std::string_view type) {
  f.play.nextcardtype = std::string(type);
  // List3 is only working space here: it collects the matching deck entries through shufflein, and
  // the one that ends up in front is the pick.
  f.play.List3.clear();
  f.play.List1.forEach([&](int entry) {
    const Card* c = cardOf(f, entry);
    if (c && text::iequals(c->cardtype, f.play.nextcardtype)) f.shufflein(f.play.List3, entry);
  });
  // Without a card of that type the deck stays as it is, though nextcardtype has been set.
  if (f.play.List3.empty()) return;
  const int pick = f.play.List3.front();
  f.play.List3.clear();
  // The pick was taken from List1, so the search finds an entry. With several copies of the card,
  // the first one found is moved.
  f.play.List1.moveToTop(*f.play.List1.findFirst([pick](int entry) { return entry == pick; }));
}

// "+", "-" or "=" applied to a value; false, and the value kept, when the
// result does not fit.
bool change(char op, std::int64_t number, std::int64_t& value) {
  // Starts as the old value, so an unknown operator changes nothing and still counts as success.
  std::optional<std::int64_t> result = value;
  switch (op) {
    case '+': result = text::addChecked(value, number); break;
    case '-': result = text::subChecked(value, number); break;
    case '=': result = number; break;
    default: break;
  }
  if (!result) return false;
  value = *result;
  return true;
}

const char* const overflowWhy = "the result does not fit in a 64-bit number";

// A counter tag; gives why it fails, or nothing.
std::string changeCounter(Form1& f, const engine::Counter& c, std::string_view arg) {
  if (arg.empty()) return "too short for an operator and a number";
  // The number is read first: a bad one fails whatever the operator.
  const auto number = text::parseNumber(arg.substr(1));
  if (!number) return "not a number after the operator";
  if (!change(arg[0], *number, f.play.*(c.value))) return overflowWhy;
  // Runs after the change so that markers are tested against the new value. It also runs when the
  // operator left the value as it was.
  engine::triggerScan(f, c.stem, f.play.*(c.value));
  return "";
}

// A variable tag: a letter, an operator, an operand.
std::string changeVariable(Form1& f, std::string_view arg) {
  if (arg.size() < 2) return "too short for a letter and an operator";
  std::int64_t number = 0;
  if (!engine::readOperand(f, arg.substr(2), number))
    return "the operand is neither a number nor a declared variable";
  const std::string_view letter = arg.substr(0, 1);
  for (int k = 1; k <= engine::lastVariable(f); ++k) {
    // Compares the whole name, so only variables with one-character names can be changed by a tag.
    if (!text::iequals(letter, f.game.varname[k])) continue;
    // An overflow ends the loop here; variables already changed under the same letter keep their
    // new values.
    if (!change(arg[1], number, f.game.varvalue[k])) return overflowWhy;
    engine::triggerScan(f, "[When$" + f.game.varname[k], f.game.varvalue[k]);
  }
  return "";
}

}  // namespace

int Form1::process(const std::string& tempm) {
  // Refused and Failed both give 0; a caller that must tell them apart uses runaction.
  return runaction(tempm).kind == ActionResult::Kind::Accepted ? 1 : 0;
}

ActionResult Form1::runaction(const std::string& tempm) {
  // A copy: the trigger scan may rewrite the card text tempm refers to.
  const std::string action = tempm;
  // `rest`, and each tag and argument cut from it, are views into `action`, which must therefore
  // stay unchanged until the loop ends.
  std::string_view rest = action;
  DeckCounts counts;
  while (!rest.empty()) {
    std::string_view tag;
    switch (engine::nextTag(rest, tag)) {
      case engine::PieceError::NoClosingBracket:
        // nextTag leaves `rest` untouched in this case, so the message can quote the unclosed
        // text.
        return failed(rest, "no \"]\" closes it");
      case engine::PieceError::EmptyPiece:
        return failed("", "nothing before a \"]\"");
      case engine::PieceError::None:
        break;
    }
    const engine::Recognised r = engine::recognise(tag);
    const std::string_view arg = r.argument;
    switch (r.rule) {
      case TagRule::None:
        // An unknown tag is skipped without failing the action.
        break;
      case TagRule::NextCard: bringTypeToTop(*this, arg); break;
      case TagRule::Add: addCards(*this, arg, counts); break;
      case TagRule::Remove: removeTopmost(*this, arg, counts); break;
      case TagRule::RemoveAll: removeAll(*this, arg, counts); break;
      // Emptying the deck is not tallied, so it is not announced as removed cards.
      case TagRule::Clear: play.List1.clear(); break;
      case TagRule::Mp3:
        game.musicfile = std::string(arg);
        mp3->mp3stop(0);
        MP3load(0, apppath + "/" + game.musicfile, 100);
        mp3play(0);
        break;
      case TagRule::Wav:
        makesound(apppath + "/" + std::string(arg), 0, 0, 0, -1);
        break;
      case TagRule::End:
        msgbox("Game over");
        // There is no break because endprogram() is relied on not to return; the counter cases
        // follow directly.
        endprogram();
      case TagRule::Bad:
      case TagRule::Good:
      case TagRule::Money:
      case TagRule::Health:
      case TagRule::Power:
        // These five rules each have an entry in `counters`, so counterFor does not give null
        // here.
        if (std::string why = changeCounter(*this, *engine::counterFor(r.rule), arg); !why.empty())
          return failed(tag, why);
        break;
      case TagRule::Variable:
        if (std::string why = changeVariable(*this, arg); !why.empty()) return failed(tag, why);
        break;
      case TagRule::OnlyIfVar:
      case TagRule::IfBad:
      case TagRule::IfGood:
      case TagRule::IfMoney:
      case TagRule::IfHealth:
      case TagRule::IfPower: {
        std::string why;
        switch (engine::checkCondition(*this, r.rule, arg, why)) {
          case engine::Verdict::Fail: return failed(tag, why);
          case engine::Verdict::Refuse:
            // Leaves before the announcement. In "[Money+5][IfBad>3][Clear]" with statbad at 3,
            // the money stays added, the deck is not cleared and nothing is said.
            return {ActionResult::Kind::Refused, "tag \"" + excerpt(tag) + "\" does not hold"};
          case engine::Verdict::Pass: break;
        }
        break;
      }
    }
  }
  const std::string said = announcement(counts);
  // Without a deck change there is neither speech nor pause.
  if (!said.empty()) {
    hold(0.25);
    sayit(said);
    hold(0.5);
  }
  return {};
}

}  // namespace vt
