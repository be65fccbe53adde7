/*
 * Converts between the system's ANSI code page and UTF-16, and turns Windows error codes into ANSI
 * text.
 */
#include "platform/win32/ansi_text.h"

namespace vt::platform::win32 {

std::wstring wide(const std::string& ansi) {
  if (ansi.empty()) return {};
  const int size = static_cast<int>(ansi.size());
  // The first call only measures, the second fills. Both get an explicit length, so n counts no
  // terminating zero and zeros inside the text are kept.
  const int n = MultiByteToWideChar(CP_ACP, 0, ansi.data(), size, nullptr, 0);
  std::wstring out(static_cast<std::size_t>(n), L'\0');
  MultiByteToWideChar(CP_ACP, 0, ansi.data(), size, out.data(), n);
  return out;
}

std::string ansi(const std::wstring& text, bool* lossless) {
  if (lossless) *lossless = true;
  if (text.empty()) return {};
  const int size = static_cast<int>(text.size());
  BOOL defaulted = FALSE;
  const int n = WideCharToMultiByte(CP_ACP, 0, text.data(), size, nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<std::size_t>(n), '\0');
  // Only this second call reports whether a default character was substituted, so the flag is read
  // after it.
  WideCharToMultiByte(CP_ACP, 0, text.data(), size, out.data(), n, nullptr,
                      lossless ? &defaulted : nullptr);
  if (lossless) *lossless = !defaulted;
  return out;
}

std::string errorText(DWORD code) {
  wchar_t* buffer = nullptr;
  const DWORD n = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, code, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
  std::wstring text = n ? std::wstring(buffer, n) : L"";
  // The system allocated the buffer, so it is freed here once copied; if the lookup failed it is
  // still null, which LocalFree accepts.
  LocalFree(buffer);
  // The system's texts end in CR LF.
  while (!text.empty() && (text.back() == L'\n' || text.back() == L'\r' || text.back() == L' '))
    text.pop_back();
  if (text.empty()) return "error " + std::to_string(code);
  return ansi(text);
}

std::string lastError(const std::string& what) { return what + ": " + errorText(GetLastError()); }

}  // namespace vt::platform::win32
