#pragma once
// A form with a small card table set up directly, for the engine tests.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "fixture.h"

namespace vt::test {

struct EngineTable {
  explicit EngineTable(std::uint64_t seed = 7) : h(folder, seeded(seed)), f(h.form()) {}

  // Card i with a name, a type and a first action; cardcount grows to i.
  void card(int i, std::string name, std::string type = "", std::string first = "") {
    f.game.cards[i].cardname = std::move(name);
    f.game.cards[i].cardtype = std::move(type);
    f.game.cards[i].cardaction[1] = std::move(first);
    f.game.cardcount = std::max(f.game.cardcount, i);
  }
  void variable(const std::string& name, std::int64_t value) {
    ++f.game.varcount;
    f.game.varname[f.game.varcount] = name;
    f.game.varvalue[f.game.varcount] = value;
  }
  std::vector<int> sortedDeck() const {
    std::vector<int> d = f.play.List1.cards();
    std::sort(d.begin(), d.end());
    return d;
  }
  // Runs an action string afresh: the records are those of this run only.
  ActionResult run(const std::string& action) {
    h.clear();
    return f.runaction(action);
  }
  // The pauses and the spoken texts, as transcript lines.
  std::vector<std::string> spoken() const {
    std::vector<std::string> out;
    for (const std::string& line : h.transcript())
      if (line.starts_with("say\t") || line.starts_with("hold\t")) out.push_back(line);
    return out;
  }

  GameFolder folder;
  Harness h;
  Form1& f;
};

}  // namespace vt::test
