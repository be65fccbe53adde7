// The speech settings file: read at start-up, written back, read again.
#include <cstdint>

#include "fuzz_support.h"

using namespace vt;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static fuzz::ScratchFolder folder;
  static fuzz::HeadlessForm run(folder);
  Form1& f = run.form;
  f.speech = {};
  folder.write("progress.ini", std::string_view(reinterpret_cast<const char*>(data), size));
  f.loadprogress();
  f.saveprogress();
  (void)f.port.files.readBytes(folder.path("progress.ini"));
  return 0;
}
