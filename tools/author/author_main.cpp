#include <iostream>
#include <string>
#include <vector>

#include "author/play.h"

namespace {

const char* kHelp =
    "vantorel-author: tools for Vantorel game authors\n"
    "\n"
    "  play [--seed N] [--keys FILE] [--width PIXELS] [--no-voice] [--screen-reader]\n"
    "       [--no-sound-device] PATH\n"
    "      Runs a game folder or compiled game without sound and prints, one line\n"
    "      each, what a player would hear and see.\n";

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.empty() || args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
    std::cout << kHelp;
    return args.empty() ? 2 : 0;
  }
  const std::string command = args[0];
  args.erase(args.begin());
  if (command == "play") return vt::author::playCommand(args, std::cout, std::cerr);
  std::cerr << "vantorel-author: unknown command " << command << "\n" << kHelp;
  return 2;
}
