/*
 * Turns performance counter ticks into seconds, dividing by the frequency the constructor stores,
 * and the local time into seconds since midnight.
 */
#include "platform/win32/win32_clock.h"

#include <windows.h>

namespace vt::platform::win32 {

Win32Clock::Win32Clock() {
  LARGE_INTEGER f;
  QueryPerformanceFrequency(&f);  // never fails from Windows XP on
  ticksPerSecond_ = static_cast<double>(f.QuadPart);
}

double Win32Clock::now() {
  LARGE_INTEGER t;
  QueryPerformanceCounter(&t);
  return static_cast<double>(t.QuadPart) / ticksPerSecond_;
}

// 01:02:03.500 gives 3600 + 120 + 3 + 0.5 = 3723.5.
double Win32Clock::timeOfDay() {
  SYSTEMTIME local;
  GetLocalTime(&local);
  return local.wHour * 3600.0 + local.wMinute * 60.0 + local.wSecond +
         local.wMilliseconds / 1000.0;
}

}  // namespace vt::platform::win32
