// Owns a hidden window until it is ended, so that wine's desktop stays up
// between the programs a test run starts one after another.
#include <windows.h>

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  WNDCLASSA wc{};
  wc.lpfnWndProc = DefWindowProcA;
  wc.hInstance = instance;
  wc.lpszClassName = "VantorelTestKeeper";
  RegisterClassA(&wc);
  CreateWindowA(wc.lpszClassName, "keeper", 0, 0, 0, 1, 1, nullptr, nullptr, instance, nullptr);
  MSG msg;
  while (GetMessageA(&msg, nullptr, 0, 0) > 0) DispatchMessageA(&msg);
  return 0;
}
