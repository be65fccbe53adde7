#include <unistd.h>

#include <iostream>
#include <string>
#include <vector>

#include "author/command_line.h"

namespace {

// The absolute path of this program; empty when the system does not say.
std::string selfPath() {
  std::string path(4096, '\0');
  const ssize_t n = ::readlink("/proc/self/exe", path.data(), path.size());
  if (n <= 0 || static_cast<std::size_t>(n) >= path.size()) return "";
  path.resize(static_cast<std::size_t>(n));
  return path;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string argv0 = argc > 0 ? argv[0] : "";
  return vt::author::runAuthorTool(std::vector<std::string>(argv + 1, argv + argc), std::cout,
                                   std::cerr, vt::author::toolCommand(argv0, selfPath()));
}
