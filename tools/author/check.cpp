/*
 * Checks a game's text for mistakes and reports each as an error or a warning at its line.
 * checkCommand locates the game, and checkGame loads it into a form and runs one Checker over both
 * the raw lines and the loaded game. The walk over the lines comes first: it notes where each part
 * of a card was written and gathers the spoken texts. The later passes over the cards and the deck
 * use those notes together with the loaded names, types and variables. Findings pile up in one
 * shared result, which is sorted by line at the end.
 */
#include "author/check.h"

#include <algorithm>
#include <array>
#include <optional>
#include <ostream>
#include <set>

#include "app/form1.h"
#include "audio/media_path.h"
#include "base/text.h"
#include "engine/tags.h"
#include "base/limits.h"
#include "base/relative_name.h"
#include "gamefile/gamelines.h"
#include "base/utf8.h"
#include "platform/headless/keyscript.h"

namespace vt::author {

using engine::TagRule;
using gamefile::LineKey;

int CheckResult::errors() const {
  return static_cast<int>(
      std::count_if(findings.begin(), findings.end(), [](const Finding& f) { return f.error; }));
}
// Whatever is not an error counts here, including media files that missing() reports.
int CheckResult::warnings() const { return static_cast<int>(findings.size()) - errors(); }

namespace {

using limits::kMaxCards;
using limits::kMaxKeys;
using limits::kMaxVars;

// Game text in a message is cut short where a line is very long.
constexpr std::size_t kShownMost = 60;

// Cuts by bytes: a text of 60 stays whole, one of 61 becomes its first 60 and three dots.
std::string cut(std::string_view s) {
  if (s.size() <= kShownMost) return std::string(s);
  return std::string(s.substr(0, kShownMost)) + "...";
}

std::string quoted(std::string_view s) { return "\"" + cut(s) + "\""; }

// Why parseNumber refused the text.
std::string notANumber(std::string_view s) {
  // Call this once parseNumber has refused the text, since digits alone are then taken to mean
  // that the value was too large. One sign is dropped first, so "-99999999999" is judged by its
  // digits, while "12a", "--5" and an empty text are not numbers.
  std::string t = text::trimBlanks(s);
  if (!t.empty() && (t[0] == '-' || t[0] == '+')) t.erase(0, 1);
  const bool digits =
      !t.empty() && std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; });
  return quoted(s) + (digits ? " is too large a number" : " is not a number");
}

// Plain ASCII letters, whatever the locale, so an accented letter of the code page is none.
bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Edits between two words, a swap of neighbours counting as one.
std::size_t distance(std::string_view a, std::string_view b) {
  // d[i][j] is the cost of turning the first i characters of a into the first j of b, filled row
  // by row from the empty prefixes. Letter case counts, so the callers pass both words in
  // capitals.
  std::vector<std::vector<std::size_t>> d(a.size() + 1, std::vector<std::size_t>(b.size() + 1));
  for (std::size_t i = 0; i <= a.size(); ++i) d[i][0] = i;
  for (std::size_t j = 0; j <= b.size(); ++j) d[0][j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    for (std::size_t j = 1; j <= b.size(); ++j) {
      d[i][j] = std::min(
          {d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + (a[i - 1] == b[j - 1] ? 0 : 1)});
      // The last two characters are each other's swapped: "TETX" against "TEXT" costs 1 here,
      // where two replacements would cost 2.
      if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
        d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
    }
  }
  return d[a.size()][b.size()];
}

// The keys as an author writes them, for suggestions.
constexpr std::string_view kKeyWords[] = {
    "Title=",   "About=",   "MP3=",     "Volume=",  "Key ",     "Var=$",    "Good=",
    "Bad=",     "Money=",   "Health=",  "Power=",   "Card=",    "Text=",    "Type=",
    "Option1=", "Option2=", "Option3=", "Option4=", "Option5=", "Option6=", "Option7=",
    "Action1=", "Action2=", "Action3=", "Action4=", "Action5=", "Action6=", "Action7="};

// The tags as the guide writes them, for suggestions.
constexpr std::string_view kTagWords[] = {
    "Add=",   "Remove=",  "RemoveAll=", "NextCard=", "MP3=",    "WAV=",     "Good",
    "Bad",    "Money",    "Health",     "Power",     "OnlyIf$", "IfGood",   "IfBad",
    "IfMoney", "IfHealth", "IfPower",   "End",       "Clear",   "Start"};

bool isWordChar(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

// The nearest tag for an unknown one, by its word and what follows it: a
// tag written [Word=...] is matched with the "=" tags and the counters, one
// written [Word$...] with OnlyIf$, one of a word alone with End, Clear and
// Start. Empty when none is close. The suggestion keeps the rest of the tag.
std::string nearestTag(std::string_view tag) {
  // The tag comes without its brackets. For "Remve=Gold" the word is "REMVE" and the character
  // after it "=", which leads to Remove= at distance 1 and gives "[Remove=Gold]". A word of fewer
  // than two characters gets no suggestion.
  std::size_t wordEnd = 0;
  while (wordEnd < tag.size() && isWordChar(tag[wordEnd])) ++wordEnd;
  if (wordEnd < 2) return "";
  const std::string word = text::upper(tag.substr(0, wordEnd));
  const char after = wordEnd < tag.size() ? tag[wordEnd] : '\0';
  std::string_view best;
  // One more than the largest distance accepted below, so the first close word wins over this
  // start value.
  std::size_t bestDistance = 3;
  for (std::string_view t : kTagWords) {
    const char last = t.back();
    // What follows the word decides which tags may be proposed at all. For "Godo+5" the "+" rules
    // out the tags ending in "=" and OnlyIf$, and leaves Good to be found.
    const bool fits = last == '=' ? after == '='
                      : last == '$' ? after == '$'
                      : after == '\0' ? t == "End" || t == "Clear" || t == "Start"
                                      : std::string_view("+-=<>!").find(after) != std::string_view::npos;
    if (!fits) continue;
    const std::string w = text::upper(last == '=' || last == '$' ? t.substr(0, t.size() - 1) : t);
    std::size_t d = distance(word, w);
    // A word that is the start or the end of the tag's own ([If$..] for
    // [OnlyIf$..], [Rem=..] for [Remove=..]) counts as close.
    if (w.size() > word.size() &&
        (w.compare(0, word.size(), word) == 0 || w.compare(w.size() - word.size(), word.size(), word) == 0))
      d = 1;
    // Words of five letters or more may differ by two edits, shorter ones by one, because two
    // edits turn a short word into nearly anything. The strict comparison keeps the earlier entry
    // of the table on a tie.
    if (d <= (w.size() >= 5 ? 2u : 1u) && d < bestDistance) {
      best = t;
      bestDistance = d;
    }
  }
  if (best.empty()) return "";
  // A suggestion ending in "=" or "$" brings that character along, so the tag's own is skipped.
  // For a counter the operator is kept: "Godo+5" continues with "+5".
  const std::size_t keep = best.back() == '=' || best.back() == '$' ? wordEnd + 1 : wordEnd;
  return "[" + std::string(best) + std::string(tag.substr(std::min(keep, tag.size()))) + "]";
}

// Gives table entries and written words one form to compare: "Var=$" loses both its last
// characters and becomes "VAR", "Key " becomes "KEY".
std::string bare(std::string_view key) {
  std::string w = text::upper(key);
  while (!w.empty() && (w.back() == '=' || w.back() == '$' || w.back() == ' ')) w.pop_back();
  return w;
}

// Where each part of a card was written (0: not written), and what.
struct CardLines {
  int card = 0, text = 0;
  // Slots are read from 1 to 7, so index 0 is spare and the slot number serves as the index.
  std::array<int, 8> option{}, action{};
  std::string textValue;
  std::array<std::string, 8> optionValue, actionValue;
};

// Good for a single run, since run() moves the result out. It refers to the source and the form
// without owning them, so both must outlive it.
class Checker {
 public:
  Checker(const GameSource& source, Form1& form)
      : source_(source), form_(form), files_(source.executable) {}

  CheckResult run() {
    // The order matters. walk() fills cards_ and part of texts_; lastNamed_ must be set before
    // checkCard() looks up names; checkCard() adds the cards' texts; and checkDeck() needs all of
    // those as well as the names from collectAdds().
    walk();
    if (!source_.compiled) markerLines();
    lastNamed_ = lastnamedcard(form_.game);
    collectAdds();
    for (std::size_t c = 1; c < cards_.size(); ++c) checkCard(cards_[c]);
    checkDeck();
    // The passes report out of line order. A stable sort puts the findings in file order and keeps
    // those on one line in the order they were found.
    std::stable_sort(result_.findings.begin(), result_.findings.end(),
                     [](const Finding& a, const Finding& b) { return a.line < b.line; });
    return std::move(result_);
  }

 private:
  void error(int line, std::string message) {
    result_.findings.push_back({line, true, std::move(message)});
  }
  void warning(int line, std::string message) {
    result_.findings.push_back({line, false, std::move(message)});
  }
  // Filed as a warning, so it does not make the check fail; the last member alone tells it apart
  // from what warning() files.
  void missing(int line, std::string message) {
    result_.findings.push_back({line, false, std::move(message), true});
  }

  // ---- the lines, in file order

  void walk() {
    // A placeholder at index 0, so that cards_[1] is the first card, as in form_.game.cards.
    cards_.resize(1);
    int line = 0;
    // Every line counts, ignored ones too, so the number is the one an editor shows for a list
    // that starts at 1.
    for (const std::string_view l : form_.List2) {
      ++line;
      const gamefile::LineMatch m = gamefile::matchLine(l);
      switch (m.key) {
        case LineKey::None:
          lookalike(line, l);
          break;
        case LineKey::Title:
        case LineKey::About:
          break;
        case LineKey::Mp3:
          media(line, m.value, true);
          break;
        case LineKey::Volume:
        case LineKey::Good:
        case LineKey::Bad:
        case LineKey::Money:
        case LineKey::Health:
        case LineKey::Power:
          number(line, m.value);
          break;
        case LineKey::Key:
          key(line, l);
          break;
        case LineKey::Var:
          declare(line, m.value);
          break;
        case LineKey::VarValue:
          initialValue(line, l);
          break;
        case LineKey::Card:
          openCard(line, m.value);
          break;
        case LineKey::Text:
        case LineKey::Type:
        case LineKey::Option:
        case LineKey::Action:
          cardLine(line, m);
          break;
      }
    }
    if (form_.game.cardcount == 0) error(1, "no card: a game needs at least one Card= line");
  }

  // The game file reads whole, but its compiled game would not.
  void markerLines() {
    int line = 0;
    for (const std::string_view l : form_.List2) {
      ++line;
      if (gamefile::holdsMarker(l)) error(line, gamefile::markerLineError());
    }
  }

  // Explains a line that matched no key. The exact causes are tried first and the nearest guess
  // last, and each return ends the search, so a line gets at most one warning. Empty lines and
  // lines that do not resemble a key pass without a word.
  void lookalike(int line, std::string_view l) {
    const std::size_t start = l.find_first_not_of(" \t");
    if (start == std::string_view::npos) return;
    // The line is matched again without its leading blanks; if a key appears, the blanks were the
    // whole trouble.
    if (start > 0 && gamefile::matchLine(l.substr(start)).key != LineKey::None)
      return warning(line, "a blank before the key, so the line is ignored");
    const std::size_t eq = l.find('=');
    // A line without "=", or with more than 12 characters before it, is taken as plain text and
    // not as a mistyped key.
    if (eq == std::string_view::npos || eq > 12) return;
    const std::string word = text::upper(text::trimBlanks(l.substr(0, eq)));
    if (word.empty()) return;
    // KEY and VAR must be handled before the loop over kKeyWords, whose bare forms include both
    // and would blame a blank before "=".
    if (word == "KEY")
      return warning(line, "a key binding is written \"Key X=text\": Key, a blank, the key, \"=\"");
    if (word == "VAR") return warning(line, "a variable is declared as \"Var=$b\"");
    for (std::string_view k : kKeyWords)
      if (word == bare(k)) return warning(line, "a blank before \"=\", so the line is ignored");
    // Options and actions 1 to 7 were caught by the loop above, so a number that gets here is out
    // of range, such as "Option9=" or "Action0=".
    if ((word.rfind("OPTION", 0) == 0 || word.rfind("ACTION", 0) == 0) && word.size() > 6 &&
        std::all_of(word.begin() + 6, word.end(), [](char c) { return c >= '0' && c <= '9'; }))
      return warning(line, "options and actions are numbered 1 to 7, so the line is ignored");
    // The same limits as in nearestTag(): "Titel=" is one swap away from TITLE, so "Title=" is
    // proposed.
    std::string_view best;
    std::size_t bestDistance = 3;
    for (std::string_view k : kKeyWords) {
      const std::string b = bare(k);
      const std::size_t d = distance(word, b);
      if (d <= (b.size() >= 5 ? 2u : 1u) && d < bestDistance) {
        best = k;
        bestDistance = d;
      }
    }
    if (!best.empty())
      warning(line, quoted(l.substr(0, eq + 1)) +
                        " is no key, so the line is ignored; did you mean \"" + std::string(best) +
                        "\"?");
  }

  void number(int line, std::string_view value) {
    if (!text::parseNumber(value)) error(line, notANumber(value) + ", so the line is ignored");
  }

  void key(int line, std::string_view l) {
    // In "Key X=text" the key stands at index 4 and the text begins at 6, so six characters are
    // the least that can be taken apart. With exactly six the text is empty.
    if (l.size() < 6)
      return warning(line,
                     "a key binding needs a key and \"=\" after \"Key \", so the line is ignored");
    // Kept even if the binding is refused below, so the text's "$" names are still checked.
    texts_.push_back({line, std::string(l.substr(6))});
    // The cast keeps a byte above 127 positive: 0xE9 becomes 233 and not a negative code.
    const int code = static_cast<unsigned char>(l[4]);
    if (l[4] >= 'a' && l[4] <= 'z') {
      const std::string capital(1, static_cast<char>(l[4] - 'a' + 'A'));
      const std::string other = platform::headless::keyNameOf(code);
      warning(line, "\"Key " + std::string(1, l[4]) +
                        "\": the letter keys send capitals, so the " + capital +
                        " key never speaks this text" +
                        (other.empty() ? std::string(" and no other key does either")
                                       : " (the key " + other + " does)") +
                        "; write \"Key " + capital + "\"");
    }
    // A key bound again takes no new place, so this comes before the limit; otherwise rebinding
    // with a full table would be reported as one key too many.
    if (keyCodes_.count(code)) return;
    if (keyCodes_.size() == kMaxKeys)
      return error(line,
                   "more than " + std::to_string(kMaxKeys) + " keys: this binding is ignored");
    keyCodes_.insert(code);
  }

  void declare(int line, std::string_view name) {
    // Names are compared without regard to case, so $b and $B are one variable. The duplicate
    // leaves before the limit is looked at and takes no place.
    for (const std::string& v : declared_)
      if (text::iequals(v, name))
        return warning(line, "$" + std::string(name) + " is declared twice");
    if (name.size() != 1) {
      warning(line,
              name.empty()
                  ? std::string("a variable needs a one-letter name")
                  : "the name $" + std::string(name) +
                        " is longer than one letter: no tag can change it" +
                        (source_.compiled ? "" : ", and the testing phase does not declare it"));
      // In a source that is not compiled a long name takes no place among the variables; in a
      // compiled one it goes on and counts towards the limit. An empty name is warned about and
      // counts in both.
      if (name.size() > 1 && !source_.compiled) return;
    }
    if (declared_.size() == kMaxVars)
      return error(line, "more than " + std::to_string(kMaxVars) + " variables: $" +
                             std::string(name) + " is not declared");
    declared_.emplace_back(name);
  }

  void initialValue(int line, std::string_view l) {
    // In "$b=5" the name is the one character at index 1 and the value starts at 3, so the "="
    // must stand at index 2.
    if (l.size() < 3 || l[2] != '=')
      return warning(line,
                     quoted(l) + " is no initial value, so the line is ignored; write it as $b=5");
    const std::string_view name = l.substr(1, 1);
    for (const std::string& v : declared_)
      if (text::iequals(v, name)) return number(line, l.substr(3));
    // declared_ knows the declarations read so far, variable() those of the whole loaded game. A
    // name that only the second knows is therefore declared further down.
    if (variable(name))
      return warning(
          line, "$" + std::string(name) + " is set above its declaration, so the value is ignored");
    warning(line, "$" + std::string(name) + " is no declared variable, so the value is ignored");
  }

  void openCard(int line, std::string_view name) {
    // Counting goes on past the limit for two reasons: the error is told just once, at the first
    // card too many, and cardLine() can tell that its line belongs to an ignored card.
    ++cardsInFile_;
    if (cardsInFile_ > kMaxCards) {
      if (cardsInFile_ == kMaxCards + 1)
        error(line, "more than " + std::to_string(kMaxCards) +
                        " cards: this card and every card after it are ignored");
      return;
    }
    CardLines c;
    c.card = line;
    cards_.push_back(std::move(c));
    if (name.empty()) warning(line, "a card without a name: no tag can name it");
  }

  void cardLine(int line, const gamefile::LineMatch& m) {
    // Without this the lines of an ignored card would overwrite the parts of the last card that
    // was kept.
    if (cardsInFile_ > kMaxCards) return;
    if (cardsInFile_ == 0)
      return warning(line, "this line comes before the first Card= line and belongs to no card");
    // The card opened last is the one being read. A part written twice in it keeps the later line
    // and value.
    CardLines& c = cards_.back();
    switch (m.key) {
      case LineKey::Text:
        c.text = line;
        c.textValue = m.value;
        break;
      case LineKey::Option:
        c.option[m.slot] = line;
        c.optionValue[m.slot] = m.value;
        break;
      case LineKey::Action:
        c.action[m.slot] = line;
        c.actionValue[m.slot] = m.value;
        break;
      default:
        break;
    }
  }

  // ---- one card

  void checkCard(const CardLines& c) {
    if (c.text) texts_.push_back({c.text, c.textValue});
    for (int k = 1; k <= 7; ++k) {
      if (c.option[k]) texts_.push_back({c.option[k], c.optionValue[k]});
      if (c.action[k]) action(c.action[k], k, c.actionValue[k]);
    }
    tidying(c);
  }

  // What the loader's tidying does to options with gaps.
  void tidying(const CardLines& c) {
    // Looks for the first empty option that matters. With Option1 and Option3 filled and Option2
    // empty, k = 2 finds the line of Option3 in `later` and the warning goes there. An empty
    // option with no action and nothing after it is just the end of the list.
    for (int k = 1; k <= 6; ++k) {
      if (!c.optionValue[k].empty()) continue;
      int later = 0;
      for (int j = k + 1; j <= 7 && !later; ++j)
        if (!c.optionValue[j].empty()) later = c.option[j];
      const std::string n = std::to_string(k);
      if (!c.actionValue[k].empty())
        warning(c.action[k],
                "Option" + n + " is empty, so the loader overwrites Action" + n +
                    (k == 1 ? " with the next action (a [Start] or marker in it is lost)" : ""));
      else if (later)
        warning(
            later,
            "options with a gap: Option" + n +
                " is empty, so the loader moves the later options up (two empty options in a row "
                "are closed only in part)");
      // One warning for a card: after the first gap the loader has moved things, so the slots
      // written further down no longer tell what the player gets.
      if (later || !c.actionValue[k].empty()) return;
    }
    if (c.optionValue[7].empty() && !c.actionValue[7].empty())
      warning(c.action[7], "Option7 is empty, so Action7 is never offered");
  }

  // ---- action strings

  void action(int line, int slot, std::string_view value) {
    // Done before the tags, because the loop below gives up at the first error while markers count
    // wherever they stand.
    markers(line, slot, value);
    std::string_view rest = value;
    while (!rest.empty()) {
      // nextTag() moves `rest` past the piece it took, so the text before the call is kept. The
      // difference in length is the piece as written: from "[Add=Gate][End]" the first round shows
      // "[Add=Gate]".
      const std::string_view before = rest;
      std::string_view tag;
      switch (engine::nextTag(rest, tag)) {
        case engine::PieceError::NoClosingBracket:
          // With no "[" left and some tags already taken, as in "[End]xyz", the trouble is stray
          // text. An opened tag such as "[Add=x" gets the message below.
          if (before.find('[') == std::string_view::npos && before.size() < value.size())
            return error(line, "text after the last \"]\": " + quoted(before));
          return error(line, "no closing \"]\" in " + quoted(before));
        case engine::PieceError::EmptyPiece:
          return error(line, "a \"]\" with nothing before it");
        case engine::PieceError::None:
          break;
      }
      const std::string shown = std::string(before.substr(0, before.size() - rest.size()));
      // Whatever stands before "[" takes its place, and the tag is then
      // recognised as nothing.
      if (before[0] != '[' && engine::recognise(tag).rule == TagRule::None) {
        warning(line, (before[0] == ' ' ? std::string("a blank between two tags: ")
                                        : quoted(before.substr(0, 1)) + " before a tag: ") +
                          quoted(shown.substr(1)) + " is never carried out");
        continue;
      }
      // A tag the engine fails on ends the check of this action, so what follows it is not
      // reported until it is mended.
      if (!tagIsSound(line, shown, tag)) return;
    }
  }

  // False when the engine fails on the tag.
  bool tagIsSound(int line, const std::string& shown, std::string_view tag) {
    const engine::Recognised r = engine::recognise(tag);
    const std::string arg(r.argument);
    switch (r.rule) {
      case TagRule::None:
        // Markers are looked at by markers().
        if (text::iequals(tag, "Start") || text::istartsWith(tag, "When")) return true;
        if (const std::string near = nearestTag(tag); !near.empty())
          warning(line, "unknown tag " + quoted(shown) + ": it does nothing; did you mean " +
                            quoted(near) + "?");
        else
          warning(line, "unknown tag " + quoted(shown) + ": it does nothing");
        return true;
      case TagRule::Add:
      case TagRule::Remove:
      case TagRule::RemoveAll:
        // An unknown card or type is a warning and the result is still true: the check goes on
        // with the next tag.
        if (!cardNamed(arg)) warning(line, quoted(shown) + ": no card is named " + quoted(arg));
        return true;
      case TagRule::NextCard:
        if (!cardTyped(arg)) warning(line, quoted(shown) + ": no card has the type " + quoted(arg));
        return true;
      case TagRule::Mp3:
        media(line, arg, true);
        return true;
      case TagRule::Wav:
        // The sound bank drops the blanks at the end of the name.
        media(line, arg.substr(0, arg.find_last_not_of(' ') + 1), false);
        return true;
      case TagRule::Variable:
      case TagRule::OnlyIfVar:
        return variableTag(line, shown, r.rule, arg);
      case TagRule::End:
      case TagRule::Clear:
        return true;
      // Any rule without a case above is treated as a counter tag. A new TagRule needs its own
      // case unless its argument is one operator and a number.
      default:
        return counterTag(line, shown, r.rule, arg);
    }
  }

  static bool isCondition(TagRule rule) {
    return rule == TagRule::OnlyIfVar || rule == TagRule::IfBad || rule == TagRule::IfGood ||
           rule == TagRule::IfMoney || rule == TagRule::IfHealth || rule == TagRule::IfPower;
  }

  // Conditions and changes take different operators, and "=" belongs to both. A wrong one is a
  // warning because the tag still runs, with the effect the message names.
  void operatorWarning(int line, const std::string& shown, TagRule rule, char op) {
    const bool condition = isCondition(rule);
    if (std::string_view(condition ? "<>=!" : "+-=").find(op) != std::string_view::npos) return;
    warning(line, quoted(shown) + ": " + quoted(std::string(1, op)) +
                      (condition ? " is none of > < = !, so the condition always holds"
                                 : " is none of + - =, so the tag changes nothing"));
  }

  bool counterTag(int line, const std::string& shown, TagRule rule, const std::string& arg) {
    // Must come first: taking the text from index 1 of an empty argument would throw. In "+5" the
    // operator is the character at 0 and the number starts at 1.
    if (arg.empty()) {
      error(line, quoted(shown) + " is too short: it needs an operator and a number");
      return false;
    }
    if (!text::parseNumber(std::string_view(arg).substr(1))) {
      error(line, quoted(shown) + ": " + notANumber(arg.substr(1)));
      return false;
    }
    operatorWarning(line, shown, rule, arg[0]);
    return true;
  }

  bool variableTag(int line, const std::string& shown, TagRule rule, const std::string& arg) {
    // The argument "b+5" is the letter b, the operator + and the value 5. Two characters are
    // needed for the value to be cut off at index 2, though it may then be empty.
    if (arg.size() < 2) {
      error(line, quoted(shown) + " is too short: it needs a letter, an operator and a value");
      return false;
    }
    // The value is judged before the name and the operator, because a bad value is an error that
    // ends the action while the others are warnings. "$c" as a value names another variable.
    const std::string_view operand = std::string_view(arg).substr(2);
    if (!operand.empty() && operand[0] == '$') {
      if (!variable(operand.substr(1))) {
        error(line, quoted(shown) + ": " + std::string(operand) +
                        " is no declared variable, so the value is not a number");
        return false;
      }
    } else if (!text::parseNumber(operand)) {
      error(line, quoted(shown) + ": " + notANumber(operand));
      return false;
    }
    const std::string name = "$" + arg.substr(0, 1);
    const bool condition = rule == TagRule::OnlyIfVar;
    // A letter where the operator belongs suggests a longer name: "bx5" reads as $b with the
    // operator x. This is told first, as the plain operator message would hide the cause.
    if (isLetter(arg[1]))
      warning(line, quoted(shown) + ": a tag reads one letter, so this names " + name + " and " +
                        (condition ? "always holds" : "does nothing"));
    else if (!variable(arg.substr(0, 1)))
      warning(line, quoted(shown) + ": " + name + " is no declared variable, so " +
                        (condition ? "the condition always holds" : "the tag does nothing"));
    else
      operatorWarning(line, shown, rule, arg[1]);
    return true;
  }

  // ---- trigger markers, found anywhere in the text as the engine does

  void markers(int line, int slot, std::string_view value) {
    if (slot != 1 && text::ifind(value, "[Start]") != std::string::npos)
      warning(line, "[Start] only counts in Action1");
    // A marker's text runs to the next "]". Markers come in order, so that
    // "]" is looked for again only once a marker lies past it: a line of
    // markers that no "]" closes is read once, not once for each of them.
    std::size_t close = 0;
    bool found = false;
    for (std::size_t at = text::ifind(value, "[When"); at != std::string::npos;
         at = text::ifind(value, "[When", at + 1)) {
      // Looks for a "]" on the first marker and again once a marker lies past the last one found.
      // After npos there is none ahead, so the search is not repeated. In "[WhenGood=[WhenBad=3]"
      // both markers share the one "]".
      if (!found || (close != std::string_view::npos && close < at)) {
        close = value.find(']', at);
        found = true;
      }
      const std::string_view shown = value.substr(
          at, close == std::string_view::npos ? std::string_view::npos : close - at + 1);
      if (slot != 1)
        warning(line, quoted(shown) + ": trigger markers only work in Action1");
      else
        marker(line, value.substr(at + 5), shown);  // after "[When"
    }
  }

  // `rest` is the line after "[When"; `shown` is the marker up to its "]",
  // or to the end of the line when none closes it.
  void marker(int line, std::string_view rest, std::string_view shown) {
    std::size_t stem = 0;
    // `stem` becomes the length of the name in front of the operator, 4 for "Good=5]". No
    // counter's name begins another's, so at most one matches; 0 means that none did.
    for (std::string_view counter : {"Bad", "Good", "Money", "Health", "Power"})
      if (text::istartsWith(rest, counter)) stem = counter.size();
    if (!stem && !rest.empty() && rest[0] == '$') {
      for (int k = 1; k <= form_.game.varcount; ++k)
        if (text::istartsWith(rest.substr(1), form_.game.varname[k]))
          stem = std::max(stem, form_.game.varname[k].size() + 1);
      if (!stem) {
        // The name is cut short, so its end is not looked for to the end of
        // a line of unclosed markers.
        const std::size_t end = rest.substr(0, kShownMost + 1).find_first_of("=<>]");
        return warning(line, quoted(shown) + ": " + cut(rest.substr(0, end)) +
                                 " is no declared variable");
      }
    }
    if (!shown.ends_with(']')) return;  // the action itself fails
    // `shown` has the five characters of "[When" before `rest` begins, and its "]" is last. For
    // "[WhenGood=5]" that is 12 - 6 = 6, and the number is what lies between index 4 and 6.
    const std::size_t close = shown.size() - 6;  // in rest
    // The test against `close` comes before rest[stem] is read, so the operator is looked for
    // inside the marker and the index stays in range.
    if (!stem || stem >= close ||
        std::string_view("=<>").find(rest[stem]) == std::string_view::npos)
      return warning(line, quoted(shown) + " is no trigger marker");
    const std::string_view num = rest.substr(stem + 1, close - stem - 1);
    const auto n = text::parseNumber(num);
    // The number must be spelled exactly as numtext() prints it: "05" parses as 5, but 5 prints as
    // "5", so that marker is reported.
    if (!n || text::numtext(*n) != num)
      return warning(
          line, quoted(shown) + " never fires: " +
                    (n ? "write the number without a leading zero, plus sign or blanks"
                              : "the number must be whole digits, \"-\" in front when negative"));
    if (rest[stem] == '>' && *n < 1)
      warning(line, quoted(shown) + " never fires: a greater marker needs a number of 1 or more");
  }

  // ---- names, types, variables, files

  bool cardNamed(std::string_view name) const {
    // Letter case does not count. lastNamed_ is set in run() before any card is checked; while it
    // is 0 no name is found.
    for (int i = 1; i <= lastNamed_; ++i)
      if (text::iequals(form_.game.cards[i].cardname, name)) return true;
    return false;
  }

  bool cardTyped(std::string_view type) const {
    for (int i = 1; i <= lastNamed_; ++i)
      if (text::iequals(form_.game.cards[i].cardtype, type)) return true;
    return false;
  }

  // Asks the loaded game, so a declaration anywhere in the file counts, wherever the tag that uses
  // it stands.
  bool variable(std::string_view name) const {
    for (int k = 1; k <= form_.game.varcount; ++k)
      if (text::iequals(form_.game.varname[k], name)) return true;
    return false;
  }

  void media(int line, std::string_view file, bool music) {
    // A name shorter than four characters is compared whole, since its size minus 4 would wrap
    // round to a huge offset.
    if (music && !text::iequals(file.substr(file.size() < 4 ? 0 : file.size() - 4), ".mp3"))
      warning(line, "the music file " + quoted(file) + " does not end in \".mp3\"");
    // A name that leaves the folder is reported once and not looked up on the disk. One that
    // starts at the root gets a warning and is still looked up below, so it may be reported as
    // absent as well.
    switch (names::reachOf(file)) {
      case names::Reach::Above:
        return missing(line, quoted(file) +
                                 " climbs out of the game folder: the engine plays no file "
                                 "outside it, so it is taken as missing");
      case names::Reach::Drive:
        return missing(line, quoted(file) +
                                 " names a drive: sound and music names are relative to the game "
                                 "folder and the engine plays no file outside it, so it is taken "
                                 "as missing");
      case names::Reach::FromRoot:
        warning(line, quoted(file) +
                          " starts at the root: sound and music names are relative to the game "
                          "folder, so the engine looks for " +
                          quoted(names::folded(file)) + " in it");
        break;
      case names::Reach::Inside:
        break;
    }
    const std::optional<std::string> path =
        mediaFile(source_.folder, source_.folder + "/" + std::string(file));
    // If mediaFile() gives no path there is nothing to look up, and nothing is reported.
    if (path && !files_.exists(*path))
      missing(line, quoted(file) + " does not exist in the game folder");
  }

  // "$x" in a spoken text for no declared variable (names match in exact case).
  void substitution(int line, std::string_view text) {
    std::set<char> told;
    for (std::size_t at = text.find('$'); at != std::string_view::npos;
         at = text.find('$', at + 1)) {
      // Skips a "$" at the end of the text, one before anything but a letter, as in "$5", and a
      // letter already reported for this text.
      if (at + 1 >= text.size() || !isLetter(text[at + 1]) || told.count(text[at + 1])) continue;
      bool known = false;
      for (int k = 1; k <= form_.game.varcount && !known; ++k)
        known = !form_.game.varname[k].empty() &&
                text.substr(at + 1).rfind(form_.game.varname[k], 0) == 0;
      if (known) continue;
      told.insert(text[at + 1]);
      std::string counter;
      // Letter case is ignored here, as this only picks the hint: "$money" is told about the
      // counter Money.
      for (std::string_view c : {"Good", "Bad", "Money", "Health", "Power"})
        if (text::istartsWith(text.substr(at + 1), c)) counter = c;
      warning(line,
              "$" + std::string(1, text[at + 1]) +
                  " in this text is no declared variable (names match in exact case here), so "
                  "it is spoken as written: \"$\" speaks only declared variables" +
                  (counter.empty()
                       ? std::string(", not the built-in counters")
                       : "; the counter " + counter +
                             " cannot be spoken, keep a variable beside it "
                             "(see \"Speaking a counter\" in the guide)"));
    }
  }

  // ---- the deck as a whole

  void collectAdds() {
    for (int i = 1; i <= form_.game.cardcount; ++i) {
      for (int k = 1; k <= 7; ++k) {
        std::string_view rest = form_.game.cards[i].cardaction[k], tag;
        // Reads the actions of the loaded game. A piece that cannot be taken apart ends its
        // action, but the [Add=] tags before it still count. Names are stored in capitals, so
        // checkDeck() can look them up without regard to case.
        while (!rest.empty() && engine::nextTag(rest, tag) == engine::PieceError::None) {
          const engine::Recognised r = engine::recognise(tag);
          if (r.rule == TagRule::Add) added_.insert(text::upper(r.argument));
        }
      }
    }
  }

  void checkDeck() {
    for (const auto& [line, t] : texts_) substitution(line, t);
    if (form_.game.cardcount == 0) return;
    bool start = false;
    for (int i = 1; i <= form_.game.cardcount; ++i)
      start = start || startingcard(form_.game.cards[i]);
    if (!start)
      return error(cards_.size() > 1 ? cards_[1].card : 1,
                   "no starting card: put [Start] in the Action1 line of at least one card");
    for (int i = 1; i <= lastNamed_ && i < static_cast<int>(cards_.size()); ++i) {
      // A card is passed over if it has no name, starts in the deck, has a trigger marker in its
      // first action or is named by an [Add=]. A nameless card was already warned about in
      // openCard().
      const Card& c = form_.game.cards[i];
      if (c.cardname.empty() || startingcard(c) ||
          text::ifind(c.cardaction[1], "[When") != std::string::npos ||
          added_.count(text::upper(c.cardname)))
        continue;
      warning(cards_[i].card, "nothing brings the card " + quoted(c.cardname) +
                                  " into the deck: no [Start], no trigger marker in its Action1, "
                                  "and no [Add=] names it");
    }
  }

  const GameSource& source_;
  Form1& form_;
  platform::posix::PosixFiles files_;
  CheckResult result_;
  std::vector<CardLines> cards_;  // index = card number; 0 unused
  int cardsInFile_ = 0;
  int lastNamed_ = 0;
  std::vector<std::string> declared_;  // so far, in file order
  std::set<int> keyCodes_;
  std::set<std::string> added_;
  std::vector<std::pair<int, std::string>> texts_;  // spoken texts, by line
};

}  // namespace

CheckResult checkGame(const GameSource& source) {
  // The loaded game stays here until the run is over, because the Checker only refers to its form.
  // The findings own their text and outlive both.
  LoadedGame loaded(source);
  return Checker(source, loaded.form).run();
}

std::string findingLine(const GameSource& source, const Finding& finding) {
  // The whole line is converted at once, so messages can quote game text as it is stored. A line
  // reads like "name:12: warning: " and then the message.
  return toUtf8(source.shown + ":" + std::to_string(finding.line) + ": " +
                (finding.error ? "error: " : "warning: ") + finding.message);
}

void printFindings(const GameSource& source, const CheckResult& result, std::ostream& out) {
  for (const Finding& f : result.findings) out << findingLine(source, f) << "\n";
  // The totals are printed even when nothing was found, as "0 errors, 0 warnings".
  out << result.errors() << " errors, " << result.warnings() << " warnings\n";
}

// The exit status is 2 when the game cannot be located, 1 when there is at least one error and 0
// otherwise, so warnings alone still pass.
int checkCommand(const std::string& path, std::ostream& out, std::ostream& err) {
  const Result<GameSource> source = locateGame(path);
  if (!source) {
    err << "vantorel-author check: " << source.error() << "\n";
    return 2;
  }
  const CheckResult result = checkGame(*source);
  printFindings(*source, result, out);
  return result.errors() > 0 ? 1 : 0;
}

}  // namespace vt::author
