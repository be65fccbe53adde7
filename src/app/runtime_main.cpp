// The engine runtime. Headless until the desktop backends land: it runs the
// game of its own folder with no keys and prints what it would say.
#include <iostream>

#include "author/play.h"
#include "platform/posix/files_posix.h"

int main() {
  vt::platform::headless::Options options;
  options.executable = vt::platform::posix::PosixFiles().executablePath();
  vt::platform::headless::HeadlessPlatform hp(std::move(options));
  hp.recorder().setOutput(&std::cout);
  return vt::author::runGame(hp, std::cerr);
}
