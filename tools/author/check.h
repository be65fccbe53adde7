#pragma once
#include <iosfwd>
#include <string>
#include <vector>

#include "author/game_source.h"

namespace vt::author {

struct Finding {
  int line = 0;  // counted in the game file, or in the game section
  bool error = false;
  std::string message;
  bool missingFile = false;  // a sound or music file the engine will not find
};

struct CheckResult {
  std::vector<Finding> findings;  // sorted by line
  int errors() const;
  int warnings() const;
};

// Loads the game with the real loader and looks at every line of it.
CheckResult checkGame(const GameSource& source);

// "FILE:LINE: error|warning: message", as UTF-8.
std::string findingLine(const GameSource& source, const Finding& finding);

// Writes the findings' lines and the summary.
void printFindings(const GameSource& source, const CheckResult& result, std::ostream& out);

// vantorel-author check PATH: 1 when the game has an error, 2 when PATH is
// no game.
int checkCommand(const std::string& path, std::ostream& out, std::ostream& err);

}  // namespace vt::author
