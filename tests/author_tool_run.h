#pragma once
#include <sstream>
#include <string>
#include <vector>

#include "author/command_line.h"

namespace vt::test {

// One run of the author tool's command line, its output kept.
struct ToolRun {
  int status;
  std::string out, err;
};

inline ToolRun tool(const std::vector<std::string>& args) {
  std::ostringstream out, err;
  const int status = author::runAuthorTool(args, out, err);
  return {status, out.str(), err.str()};
}

}  // namespace vt::test
