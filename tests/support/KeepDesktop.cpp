// Holds Wine's desktop for a whole test run. Wine ends its desktop process a second after
// the last program that used the desktop has ended, and the next program starts a new one
// while it starts itself; test programs would then race a desktop process that is still
// ending or still starting. Held from before the first test, the desktop stays up, settled.
#include <windows.h>

#include <cstdio>

int main() {
  // Wine starts its desktop process for the first window of the desktop and returns the
  // desktop window only when that process is ready for windows.
  if (!GetDesktopWindow()) return 1;
  HWND probe = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr,
                               nullptr, nullptr);
  if (!probe) return 1;
  DestroyWindow(probe);
  std::puts("ready");
  std::fflush(stdout);
  // Ended by the scripts' cleanup, which stops every program of the Wine prefix.
  for (;;) Sleep(INFINITE);
}
