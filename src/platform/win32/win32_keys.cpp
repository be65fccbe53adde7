#include "platform/win32/win32_keys.h"

#include <windows.h>

namespace vt::platform::win32 {

namespace {

void send(int virtualKey, DWORD flags) {
  const BYTE vk = static_cast<BYTE>(virtualKey);
  keybd_event(vk, static_cast<BYTE>(MapVirtualKeyW(vk, MAPVK_VK_TO_VSC)), flags, 0);
}

}  // namespace

void Win32Keys::press(int virtualKey) {
  injected_.sent(virtualKey, clock_.now());
  send(virtualKey, 0);
}

void Win32Keys::release(int virtualKey) { send(virtualKey, KEYEVENTF_KEYUP); }

}  // namespace vt::platform::win32
