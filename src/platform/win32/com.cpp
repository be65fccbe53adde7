#include "platform/win32/com.h"

#include <cstdio>

#include "base/utf8.h"

namespace vt::platform::win32 {

std::string describe(HRESULT hr) {
  char* text = nullptr;
  const DWORD n = FormatMessageA(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, static_cast<DWORD>(hr), 0, reinterpret_cast<char*>(&text), 0, nullptr);
  std::string why = n ? std::string(text, n) : std::string();
  LocalFree(text);
  // One line: the system's texts end with a line break, some hold more.
  why = why.substr(0, why.find_first_of("\r\n"));
  while (!why.empty() && (why.back() == ' ' || why.back() == '.')) why.pop_back();
  char code[16];
  std::snprintf(code, sizeof code, "0x%08lX", static_cast<unsigned long>(hr));
  return why.empty() ? std::string("error ") + code : why + " (" + code + ")";
}

Status failed(const std::string& what, HRESULT hr) { return Status::failure(what + ": " + describe(hr)); }

std::wstring widen(const std::string& text) {
  if (text.empty()) return {};
  // A game written as UTF-8 reads as it does on the other platforms.
  const UINT page = isValidUtf8(text) ? CP_UTF8 : CP_ACP;
  const int size = static_cast<int>(text.size());
  const int n = MultiByteToWideChar(page, 0, text.data(), size, nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(n), L'\0');
  MultiByteToWideChar(page, 0, text.data(), size, wide.data(), n);
  return wide;
}

std::string narrow(const std::wstring& text) {
  if (text.empty()) return {};
  const int size = static_cast<int>(text.size());
  const int n = WideCharToMultiByte(CP_ACP, 0, text.data(), size, nullptr, 0, nullptr, nullptr);
  std::string ansi(static_cast<std::size_t>(n), '\0');
  WideCharToMultiByte(CP_ACP, 0, text.data(), size, ansi.data(), n, nullptr, nullptr);
  return ansi;
}

}  // namespace vt::platform::win32
