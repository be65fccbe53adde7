#include "platform/win32/win32_files.h"

#include <windows.h>

#include <atomic>
#include <optional>
#include <tuple>

#include "base/text.h"
#include "platform/unique_handle.h"
#include "platform/win32/ansi_text.h"

namespace vt::platform::win32 {

namespace {

constexpr const char* kLinkRefused = "a symbolic link is not followed";
constexpr const char* kNotRegular = "not a regular file";

void closeFile(HANDLE h) { CloseHandle(h); }
using FileHandle = UniqueHandle<HANDLE, closeFile>;
// CreateFile's failure is INVALID_HANDLE_VALUE, which no constant can name.
FileHandle opened(HANDLE h) { return FileHandle(h == INVALID_HANDLE_VALUE ? nullptr : h); }

// The program's own file. Where its path has a character the ANSI code page
// lacks, the short (8.3) form of the path, which is plain ASCII, still opens
// the game's files.
std::string selfExecutable() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD n = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (n == 0) return "vantorel.exe";
    if (n < path.size()) {
      path.resize(n);
      break;
    }
    path.resize(path.size() * 2);
  }
  bool lossless = true;
  std::string out = ansi(path, &lossless);
  if (lossless) return out;
  std::wstring shortPath(path.size() + 1, L'\0');
  const DWORD n = GetShortPathNameW(path.c_str(), shortPath.data(), static_cast<DWORD>(shortPath.size()));
  if (n == 0 || n >= shortPath.size()) return out;
  shortPath.resize(n);
  return ansi(shortPath);
}

// A regular file on a disk: no folder, no device, no pipe.
bool regularFile(HANDLE h) {
  BY_HANDLE_FILE_INFORMATION info;
  return GetFileType(h) == FILE_TYPE_DISK && GetFileInformationByHandle(h, &info) &&
         !(info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);
}

FileHandle openForReading(const std::string& path) {
  return opened(CreateFileW(wide(path).c_str(), GENERIC_READ,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
}

Status writeAll(HANDLE h, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1u << 30));
    DWORD written = 0;
    if (!WriteFile(h, bytes.data() + done, chunk, &written, nullptr)) return Status::failure(errorText(GetLastError()));
    done += written;
  }
  return Status::success();
}

// A temporary file beside `target` that did not exist before: a name that is
// taken (by a file, a folder or a link) is passed over, never opened.
struct Temporary {
  std::string path;
  FileHandle file;
};
Result<Temporary> createTemporary(const std::string& target) {
  static std::atomic<unsigned> counter{0};
  for (int attempt = 0; attempt < 100; ++attempt) {
    Temporary t;
    t.path = target + ".tmp" + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(counter++);
    t.file = opened(CreateFileW(wide(t.path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                    FILE_ATTRIBUTE_NORMAL, nullptr));
    if (t.file) return t;
    if (GetLastError() != ERROR_FILE_EXISTS && GetLastError() != ERROR_ALREADY_EXISTS)
      return Status::failure(lastError("cannot create " + t.path));
  }
  return Status::failure("cannot create a temporary file beside " + target);
}

// Why a name may not be written: a link (or another reparse point) or a
// folder stands there. Nothing there yet is fine.
std::optional<std::string> refusedTarget(const std::string& target) {
  const DWORD attributes = GetFileAttributesW(wide(target).c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return std::nullopt;
  if (attributes & FILE_ATTRIBUTE_REPARSE_POINT) return kLinkRefused;
  if (attributes & FILE_ATTRIBUTE_DIRECTORY) return kNotRegular;
  return std::nullopt;
}

// Writes a sibling temporary file and moves it over `target`; on any failure
// the temporary file goes and `target` is left as it was. Only a regular
// file is replaced, never a link that stands at `target`.
Status replaceFile(const std::string& target, const std::string& bytes) {
  if (auto why = refusedTarget(target)) return Status::failure("cannot write " + target + ": " + *why);
  Result<Temporary> temp = createTemporary(target);
  if (!temp) return Status::failure("cannot write " + target + ": " + temp.error());
  Status s = writeAll(temp->file.get(), bytes);
  if (s && !FlushFileBuffers(temp->file.get())) s = Status::failure(errorText(GetLastError()));
  if (!CloseHandle(temp->file.release()) && s) s = Status::failure(errorText(GetLastError()));
  if (s && !MoveFileExW(wide(temp->path).c_str(), wide(target).c_str(),
                        MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
    s = Status::failure(errorText(GetLastError()));
  if (!s) {
    DeleteFileW(wide(temp->path).c_str());
    return Status::failure("cannot write " + target + ": " + s.error);
  }
  return s;
}

std::size_t lastSeparator(const std::string& path) { return path.find_last_of("\\/:"); }

}  // namespace

Win32Files::Win32Files() : executable_(selfExecutable()) {}

bool Win32Files::exists(const std::string& path) {
  FileHandle f = openForReading(path);
  return f && regularFile(f.get());
}

Result<std::string> Win32Files::readBytes(const std::string& path) {
  return readHead(path, std::string().max_size());
}

Result<std::string> Win32Files::readHead(const std::string& path, std::size_t maxBytes) {
  FileHandle f = openForReading(path);
  if (!f) return Status::failure(lastError("cannot open " + path));
  if (!regularFile(f.get())) return Status::failure("cannot open " + path + ": " + kNotRegular);
  std::string bytes;
  char block[65536];
  while (bytes.size() < maxBytes) {
    const DWORD want = static_cast<DWORD>(std::min<std::size_t>(sizeof block, maxBytes - bytes.size()));
    DWORD got = 0;
    if (!ReadFile(f.get(), block, want, &got, nullptr))
      return Status::failure(lastError("cannot read " + path));
    if (got == 0) break;
    bytes.append(block, got);
  }
  return bytes;
}

Status Win32Files::writeLinesAtomic(const std::string& path, const std::vector<std::string>& lines) {
  std::string bytes;
  for (const std::string& l : lines) bytes += l + "\r\n";
  return replaceFile(path, bytes);
}

// Appends one line, whole or not at all, to a regular file that is not
// reached through a link: a game folder's log cannot be pointed elsewhere.
Status Win32Files::appendLine(const std::string& path, const std::string& line) {
  if (auto why = refusedTarget(path)) return Status::failure("cannot open " + path + ": " + *why);
  FileHandle f = opened(CreateFileW(wide(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                    OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT,
                                    nullptr));
  if (!f) return Status::failure(lastError("cannot open " + path));
  BY_HANDLE_FILE_INFORMATION info;
  if (!GetFileInformationByHandle(f.get(), &info))
    return Status::failure(lastError("cannot open " + path));
  if (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)
    return Status::failure("cannot open " + path + ": " + kLinkRefused);
  if (!regularFile(f.get())) return Status::failure("cannot open " + path + ": " + kNotRegular);
  LARGE_INTEGER end{};
  if (!SetFilePointerEx(f.get(), LARGE_INTEGER{}, &end, FILE_END))
    return Status::failure(lastError("cannot write " + path));
  const std::string bytes = text::markLineBreaks(line) + "\r\n";
  DWORD written = 0;
  if (WriteFile(f.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
      written == bytes.size())
    return Status::success();
  const std::string why = errorText(GetLastError());
  // A write cut short (a full disk) is undone: the log never ends in part of a line.
  if (SetFilePointerEx(f.get(), end, nullptr, FILE_BEGIN)) SetEndOfFile(f.get());
  return Status::failure("cannot write " + path + ": " + why);
}

Status Win32Files::writeBytesAtomic(const std::string& path, const std::string& bytes,
                                    const std::string&) {
  return replaceFile(path, bytes);
}

Status Win32Files::copy(const std::string& from, const std::string& to) {
  Result<std::string> bytes = readBytes(from);
  if (!bytes) return bytes.status();
  return replaceFile(to, *bytes);
}

bool Win32Files::sameFile(const std::string& a, const std::string& b) {
  auto identity = [](const std::string& path) -> std::optional<std::tuple<DWORD, DWORD, DWORD>> {
    FileHandle f = opened(CreateFileW(wide(path).c_str(), FILE_READ_ATTRIBUTES,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    BY_HANDLE_FILE_INFORMATION info;
    if (!f || !GetFileInformationByHandle(f.get(), &info)) return std::nullopt;
    return std::make_tuple(info.dwVolumeSerialNumber, info.nFileIndexHigh, info.nFileIndexLow);
  };
  const auto first = identity(a);
  return first && first == identity(b);
}

std::string Win32Files::executablePath() { return executable_; }

std::string Win32Files::executableFolder() {
  const std::size_t at = lastSeparator(executable_);
  return at == std::string::npos ? "." : executable_.substr(0, at);
}

std::string Win32Files::executableName() {
  const std::size_t at = lastSeparator(executable_);
  return at == std::string::npos ? executable_ : executable_.substr(at + 1);
}

}  // namespace vt::platform::win32
