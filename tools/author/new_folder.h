#pragma once
#include <iosfwd>
#include <string>

namespace vt::author {

struct NewFolderOptions {
  std::string from;  // the folder with vantorel, dd.dat and sounds/menu; empty: the tool's own
  std::string tool = "vantorel-author";  // how the next steps printed run the tool
};

// The starter game of a new folder: three cards that check clean.
const char* starterCards();

// vantorel-author new FOLDER: a testing folder with the runtime, dd.dat, the
// menu sounds and the starter cards.txt. 1 when FOLDER already holds a game
// (nothing is changed then) or when there is no runtime to copy (the rest is
// made), 2 when the tool's folder has no menu sounds.
int newFolderCommand(const std::string& folder, const NewFolderOptions& options,
                     std::ostream& out, std::ostream& err);

}  // namespace vt::author
