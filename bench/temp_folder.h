#pragma once
#include <stdlib.h>

#include <filesystem>
#include <string>

// A private folder for a benchmark's run, removed at the end; `dir` is empty
// when it could not be made.
struct TempFolder {
  explicit TempFolder(const std::string& prefix) {
    std::string templ = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
    if (::mkdtemp(templ.data())) dir = templ;
  }
  ~TempFolder() {
    std::error_code ec;
    if (!dir.empty()) std::filesystem::remove_all(dir, ec);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  std::string dir;
};
