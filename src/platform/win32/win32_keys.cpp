/*
 * Sends key events that carry a mark as extra information, by which ownInjectedKey() recognises
 * them.
 */
#include "platform/win32/win32_keys.h"

namespace vt::platform::win32 {

namespace {

// "VTKY": no other program marks its keys so.
constexpr ULONG_PTR kOwnMark = 0x56544B59;

void send(int virtualKey, DWORD flags) {
  const BYTE vk = static_cast<BYTE>(virtualKey);
  keybd_event(vk, static_cast<BYTE>(MapVirtualKeyW(vk, MAPVK_VK_TO_VSC)), flags, kOwnMark);
}

}  // namespace

void Win32Keys::press(int virtualKey) { send(virtualKey, 0); }
void Win32Keys::release(int virtualKey) { send(virtualKey, KEYEVENTF_KEYUP); }

// The extra information belongs to the message this thread retrieved last, so ask while handling
// that key.
bool ownInjectedKey() { return static_cast<ULONG_PTR>(GetMessageExtraInfo()) == kOwnMark; }

}  // namespace vt::platform::win32
