// The MP3 reader behind a music graph, on any file.
#include <cstdint>

#include "fuzz_support.h"

using namespace vt;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static fuzz::ScratchFolder folder;
  static fuzz::HeadlessForm run(folder);
  folder.write("music.mp3", std::string_view(reinterpret_cast<const char*>(data), size));
  const auto graph = run.form.port.music.createGraph();
  if (graph->renderFile(folder.path("music.mp3"))) (void)graph->stopTime();
  return 0;
}
