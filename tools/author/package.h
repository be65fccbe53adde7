#pragma once
#include <iosfwd>
#include <string>

namespace vt::author {

struct PackageOptions {
  std::string output;   // empty: the folder "package" in the game folder
  std::string target = "linux";  // the players' system: "linux" or "windows"
  std::string runtime;  // the runtime to compile with; empty: dd.dat in the game folder
};

// The compiled game's file name from the game's title: the title as UTF-8,
// each character that cannot stand in a file name on Linux or Windows
// (/ \ : * ? " < > | and control characters) made a blank, runs of blanks
// made one, blanks and dots trimmed from both ends, at most 100 bytes; an
// empty result is "Untitled game", as the engine calls such a game.
std::string gameFileName(const std::string& title);

// vantorel-author package PATH: a folder a player can run as it is, on the
// target's system (for Windows the game file ends in .exe and the runtime
// must be the Windows program's dd.dat). 1 when
// the game names files the folder lacks or that lie outside it (the package
// is made without them), or when the package cannot be made; 2 when PATH is
// no game.
int packageCommand(const std::string& path, const PackageOptions& options, std::ostream& out,
                   std::ostream& err);

}  // namespace vt::author
