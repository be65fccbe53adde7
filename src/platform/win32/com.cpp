/*
 * Turns a failed COM call's HRESULT into a Status that ends with the code in hex, such as
 * (0x80004005).
 */
#include "platform/win32/com.h"

#include <cstdio>

#include "platform/win32/ansi_text.h"

namespace vt::platform::win32 {

Status failed(const std::string& what, HRESULT hr) {
  char code[16];
  std::snprintf(code, sizeof code, "0x%08lX", static_cast<unsigned long>(hr));
  return Status::failure(what + ": " + errorText(static_cast<DWORD>(hr)) + " (" + code + ")");
}

}  // namespace vt::platform::win32
