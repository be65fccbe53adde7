#include <algorithm>

#include "app/form1.h"
#include "base/text.h"
#include "audio/mp3DX8directshow.h"
#include "base/limits.h"
#include "gamefile/gamelines.h"

namespace vt {

namespace {

using limits::kMaxCards;
using limits::kMaxKeys;
using limits::kMaxVars;

// Parses game lines into the form's state, one line at a time.
class GameReader {
 public:
  explicit GameReader(Form1& form) : f_(form) {}

  void read(std::string_view line) {
    using gamefile::LineKey;
    const gamefile::LineMatch m = gamefile::matchLine(line);
    switch (m.key) {
      case LineKey::None: break;
      case LineKey::Title: f_.game.gametitle = m.value; break;
      case LineKey::About: f_.game.gameabout = m.value; break;
      case LineKey::Mp3:
        f_.game.musicfile = m.value;
        f_.MP3load(0, f_.apppath + "/" + f_.game.musicfile, -1);
        f_.mp3play(0);
        break;
      case LineKey::Volume: setVolume(m.value); break;
      case LineKey::Key: bindKey(line); break;
      case LineKey::Var: declareVar(m.value); break;
      case LineKey::VarValue: setInitialValue(line); break;
      case LineKey::Good: setNumber(f_.play.statgood, m.value); break;
      case LineKey::Bad: setNumber(f_.play.statbad, m.value); break;
      case LineKey::Money: setNumber(f_.play.statmoney, m.value); break;
      case LineKey::Health: setNumber(f_.play.stathealth, m.value); break;
      case LineKey::Power: setNumber(f_.play.statpower, m.value); break;
      case LineKey::Card: openCard(m.value); break;
      case LineKey::Text: if (Card* c = card()) c->cardtext = m.value; break;
      case LineKey::Type: if (Card* c = card()) c->cardtype = m.value; break;
      case LineKey::Option: if (Card* c = card()) c->cardoption[m.slot] = m.value; break;
      case LineKey::Action: if (Card* c = card()) c->cardaction[m.slot] = m.value; break;
    }
  }

  // What a full table made the reader leave out; empty when nothing.
  std::string ignored() const {
    std::string list;
    auto add = [&](int n, const char* what, int limit) {
      if (n == 0) return;
      if (!list.empty()) list += ", ";
      list += text::numtext(n) + " " + what + " over the limit of " + text::numtext(limit);
    };
    add(lostCards_, "cards", kMaxCards);
    add(lostKeys_, "keys", kMaxKeys);
    add(lostVars_, "variables", kMaxVars);
    return list;
  }

 private:
  static void setNumber(std::int64_t& field, std::string_view value) {
    if (const auto n = text::parseNumber(value)) field = *n;
  }

  // In double: a huge volume must not overflow; the player clamps it.
  void setVolume(std::string_view value) {
    double volume = 0;
    if (!text::parseDecimal(value, volume)) return;
    f_.mp3->musicvolume = volume;
    f_.mp3->mp3volume(0, 50 * f_.mp3->musicvolume - 5000);
  }

  // Once the table is full, the lines of the cards that did not fit go
  // nowhere rather than into the last card.
  void openCard(std::string_view name) {
    if (f_.game.cardcount == kMaxCards) {
      ++lostCards_;
      tableFull_ = true;
      return;
    }
    ++f_.game.cardcount;
    f_.game.cards[f_.game.cardcount] = Card{};
    f_.game.cards[f_.game.cardcount].cardname = name;
  }

  Card* card() { return tableFull_ ? nullptr : &f_.game.cards[f_.game.cardcount]; }

  // "KEY " + key character + separator + text.
  void bindKey(std::string_view line) {
    if (line.size() < 6) return;
    const int code = static_cast<unsigned char>(line[4]);
    const std::string_view text = line.substr(6);
    for (int i = 1; i <= f_.game.keycount; ++i) {
      if (f_.game.keycode[i] == code) {
        f_.game.keytext[i] = text;
        return;
      }
    }
    if (f_.game.keycount == kMaxKeys) {
      ++lostKeys_;
      return;
    }
    ++f_.game.keycount;
    f_.game.keycode[f_.game.keycount] = code;
    f_.game.keytext[f_.game.keycount] = text;
  }

  void declareVar(std::string_view name) {
    const bool testing = f_.testingphase == 1;
    bool rejected = false;
    for (int i = 1; i <= f_.game.varcount; ++i) {
      if (text::iequals(f_.game.varname[i], name)) {
        rejected = true;
        if (testing) f_.msgbox("The variable $" + std::string(name) + " is being created twice.");
        break;
      }
    }
    if (testing && name.size() > 1) {
      rejected = true;
      f_.msgbox("The variable $" + std::string(name) + " is more than 1 letter long.");
    }
    if (rejected) return;
    if (f_.game.varcount == kMaxVars) {
      ++lostVars_;
      return;
    }
    ++f_.game.varcount;
    f_.game.varname[f_.game.varcount] = name;
    f_.game.varvalue[f_.game.varcount] = 0;
  }

  // "$" + name + "=" + value: only a one-letter name can match three
  // characters.
  void setInitialValue(std::string_view line) {
    const std::string head = text::upper(line.substr(0, 3));
    const std::string_view value = line.substr(std::min<std::size_t>(3, line.size()));
    for (int i = 1; i <= f_.game.varcount; ++i)
      if (head == "$" + text::upper(f_.game.varname[i]) + "=")
        setNumber(f_.game.varvalue[i], value);
  }

  Form1& f_;
  bool tableFull_ = false;
  int lostCards_ = 0, lostKeys_ = 0, lostVars_ = 0;
};

// One pass k = 1..6: closes a gap of one slot; two adjacent gaps only in
// part.
void tidyOptions(Card& card) {
  for (int k = 1; k <= 6; ++k) {
    if (!card.cardoption[k].empty()) continue;
    card.cardoption[k] = std::move(card.cardoption[k + 1]);
    card.cardaction[k] = std::move(card.cardaction[k + 1]);
    card.cardoption[k + 1].clear();
    card.cardaction[k + 1].clear();
  }
}

}  // namespace

void Form1::loadcards(const std::string& tempm) {
  game.cardcount = 0;
  game.rewritten();
  const std::string path = apppath + "/" + tempm;
  if (!port.files.exists(path)) return;
  List2 = {};
  const bool cards = text::iequals(tempm, "cards.txt");
  // A compiled game's runtime before its lines is never held whole.
  auto bytes = cards ? gamefile::readGameFile(port.files, path, tempm)
                     : gamefile::readGameSection(port.files, path, tempm);
  if (!bytes) {
    msgbox(bytes.error() + ".");
    return;
  }
  // cards.txt is a text file; any other file is an executable with the game
  // section behind its marker.
  List2 = lines::Lines(std::move(*bytes), cards ? lines::nextTextLine : gamefile::nextSectionLine);
  parsecards(tempm);
}

void Form1::parsecards(const std::string& tempm) {
  GameReader reader(*this);
  for (const std::string_view line : List2) reader.read(line);
  if (const std::string lost = reader.ignored(); testingphase == 1 && !lost.empty())
    msgbox("Some lines of " + tempm + " were ignored because the game is too big: " + lost + ".");

  for (int c = 1; c <= game.cardcount; ++c) tidyOptions(game.cards[c]);
}

}  // namespace vt
