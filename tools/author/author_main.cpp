/*
 * Passes the arguments after the program name to the author tool, with the standard streams, and
 * returns its result as the exit status.
 */
#include <iostream>
#include <string>
#include <vector>

#include "author/command_line.h"
#include "platform/posix/files_posix.h"

int main(int argc, char** argv) {
  const std::string argv0 = argc > 0 ? argv[0] : "";
  const std::string self = vt::platform::posix::PosixFiles().executablePath();
  return vt::author::runAuthorTool(std::vector<std::string>(argv + 1, argv + argc), std::cout,
                                   std::cerr, vt::author::toolCommand(argv0, self));
}
