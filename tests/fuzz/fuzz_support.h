#pragma once
// What the fuzz targets share: a scratch program folder and the engine on
// the headless backend in it.
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>

#include "app/form1.h"
#include "platform/headless/headless.h"

namespace vt::fuzz {

// A program folder for the whole run, on the memory file system where there
// is one: the file readers take paths, and a file per input must cost little.
class ScratchFolder {
 public:
  ScratchFolder() {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path base = fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path();
    std::string templ = (base / "vantorel-fuzz-XXXXXX").string();
    if (!::mkdtemp(templ.data())) ::abort();
    dir_ = templ;
  }
  ~ScratchFolder() {
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::string& dir() const { return dir_; }
  std::string path(const std::string& name) const { return dir_ + "/" + name; }
  void write(const std::string& name, std::string_view bytes) const {
    std::ofstream out(path(name), std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out.flush()) ::abort();
  }

 private:
  std::string dir_;
};

// Form1 on the headless backend, running as `executable` in the folder. Records
// are not kept, so memory stays flat over millions of inputs.
struct HeadlessForm {
  explicit HeadlessForm(const ScratchFolder& folder, const std::string& executable = "vantorel",
                        platform::headless::Options options = {})
      : hp(withExecutable(std::move(options), folder.path(executable))), form(hp.ports()) {
    hp.recorder().setKeeping(false);
  }

  static platform::headless::Options withExecutable(platform::headless::Options o,
                                                    std::string executable) {
    o.executable = std::move(executable);
    if (!o.seed) o.seed = 1;
    return o;
  }

  platform::headless::HeadlessPlatform hp;
  Form1 form;
};

}  // namespace vt::fuzz
