#pragma once
#include <windows.h>

#include <string>

namespace vt::platform::win32 {

// Game text and paths are bytes in the system's ANSI code page; the wide
// Windows calls take them as UTF-16.
std::wstring wide(const std::string& ansi);
// Back to the ANSI code page; `lossless`, when given, tells whether every
// character had a byte there.
std::string ansi(const std::wstring& text, bool* lossless = nullptr);

// The system's one-line description of an error code, in the ANSI code page.
std::string errorText(DWORD code);
// "what: description" for GetLastError().
std::string lastError(const std::string& what);

}  // namespace vt::platform::win32
