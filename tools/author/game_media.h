#pragma once
#include <string>
#include <vector>

#include "base/lines.h"
#include "platform/posix/files_posix.h"

namespace vt::author {

// A sound or music file as the game names it, and the first line naming it.
struct NamedMedia {
  std::string name;
  int line = 0;
};

// Every WAV and MP3 the game file names: MP3= lines and the tags of every
// action line, in file order, each name once, as the engine opens it: the
// sound bank drops the spaces at the end of a WAV's path (those in front of
// the name stand inside the path), music names stay as written.
std::vector<NamedMedia> mediaOf(const lines::Lines& lines);

// The folder's menu sounds folder in whatever letter case it has; empty
// when it has none.
std::string menuFolder(platform::posix::PosixFiles& files, const std::string& folder);

}  // namespace vt::author
