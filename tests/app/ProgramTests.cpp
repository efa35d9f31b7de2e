// The real program, installed into a fresh folder with its language files and started from
// another working folder: its first start comes up in English, a language picked from its
// menu is the language of the next start, and the settings file lies beside the program.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "FileSys.h"
#include "Screenshot.h"
#include "TestFiles.h"

namespace {

const std::string kProgram = TWINSEEK_EXE;
const std::string kShippedFolder = TWINSEEK_LANGUAGE_SOURCE;
constexpr int kLanguageMenu = 2;  // "Folders", "Files", then the language menu

std::wstring Wide(const std::string& text) {
  std::wstring wide(
      MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0),
      L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(),
                      static_cast<int>(wide.size()));
  return wide;
}

std::string Utf8(const std::wstring& wide) {
  std::string text(WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()),
                                       nullptr, 0, nullptr, nullptr),
                   '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), text.data(),
                      static_cast<int>(text.size()), nullptr, nullptr);
  return text;
}

std::string WindowTitle(HWND window) {
  wchar_t title[512] = {};
  GetWindowTextW(window, title, 512);
  return Utf8(title);
}

// Waits until check returns true, for at most timeout.
template <class Check>
bool WaitFor(Check check, std::chrono::milliseconds timeout = std::chrono::seconds(20)) {
  const auto end = std::chrono::steady_clock::now() + timeout;
  while (std::chrono::steady_clock::now() < end) {
    if (check()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return check();
}

// One run of the program: started with a working folder, its main window found by the menu
// bar that only it has.
class ProgramRun {
 public:
  ProgramRun(const std::string& exe, const std::string& workingFolder) {
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    std::wstring commandLine = L"\"" + Wide(exe) + L"\"";
    started_ = CreateProcessW(Wide(exe).c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0,
                              nullptr, Wide(workingFolder).c_str(), &startup, &process_);
    if (started_) WaitFor([this] { return (window_ = FindMainWindow()) != nullptr; });
  }
  ~ProgramRun() {
    if (!started_) return;
    if (WaitForSingleObject(process_.hProcess, 0) == WAIT_TIMEOUT)
      TerminateProcess(process_.hProcess, 99);
    CloseHandle(process_.hThread);
    CloseHandle(process_.hProcess);
  }
  HWND Window() const { return window_; }

  // Closes the window as its close box does; the exit code, or -1 when it did not end.
  int Close() {
    PostMessageW(window_, WM_CLOSE, 0, 0);
    if (WaitForSingleObject(process_.hProcess, 20000) != WAIT_OBJECT_0) return -1;
    DWORD code = 0;
    GetExitCodeProcess(process_.hProcess, &code);
    return static_cast<int>(code);
  }

  // Opens the language menu from the keyboard, as F10 and the arrow keys do. Another
  // process's menus cannot be read here (Wine keeps them in their process), so the test
  // walks them as a user does.
  void OpenLanguageMenu() {
    PostMessageW(window_, WM_SYSCOMMAND, SC_KEYMENU, 0);
    for (int i = 0; i < kLanguageMenu; ++i) Key(VK_RIGHT);
    Key(VK_DOWN);  // opens the menu with its first item selected
  }

  // Picks item index of the open language menu.
  void ChooseItem(int index) {
    for (int i = 0; i < index; ++i) Key(VK_DOWN);
    Key(VK_RETURN);
  }

 private:
  HWND FindMainWindow() const {
    WindowSearch search{process_.dwProcessId, nullptr};
    EnumWindows(StopAtMainWindow, reinterpret_cast<LPARAM>(&search));
    return search.found;
  }

  struct WindowSearch {
    DWORD process;
    HWND found;
  };
  // Stops at the visible window with a menu that belongs to the searched process.
  static BOOL CALLBACK StopAtMainWindow(HWND window, LPARAM param) {
    auto* s = reinterpret_cast<WindowSearch*>(param);
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    if (process != s->process || !IsWindowVisible(window) || !GetMenu(window)) return TRUE;
    s->found = window;
    return FALSE;
  }

  void Key(WPARAM key) {
    PostMessageW(window_, WM_KEYDOWN, key, 1);
    PostMessageW(window_, WM_KEYUP, key, 0xC0000001);
  }

  PROCESS_INFORMATION process_ = {};
  BOOL started_ = FALSE;
  HWND window_ = nullptr;
};

// The program and its language folder, copied into a folder of their own.
class Installation {
 public:
  Installation() {
    CopyFileW(Wide(kProgram).c_str(), Wide(Exe()).c_str(), FALSE);
    CreateDirectoryW(Wide(folder_ / "Twinseek.language").c_str(), nullptr);
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW(Wide(kShippedFolder + "\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return;
    do {
      if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
      const std::string name = Utf8(found.cFileName);
      CopyFileW(Wide(kShippedFolder + "\\" + name).c_str(),
                Wide(folder_ / ("Twinseek.language\\" + name)).c_str(), FALSE);
    } while (FindNextFileW(search, &found));
    FindClose(search);
  }
  std::string Exe() const { return folder_ / "Twinseek.exe"; }
  // The position of a language in the program's list: the order of the folder's search.
  int LanguageIndex(const std::string& id) const {
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW(Wide(folder_ / "Twinseek.language\\*.lng").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return -1;
    int index = 0, position = -1;
    do {
      if (Utf8(found.cFileName) == id + ".lng") position = index;
      ++index;
    } while (FindNextFileW(search, &found));
    FindClose(search);
    return position;
  }
  std::string SettingsFile() const { return folder_ / "INI\\Twinseek.ini"; }

 private:
  TempFolder folder_;
};

void Screenshot(HWND window, const std::string& name) {
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_TRUE(SaveWindowScreenshot(window, ArtifactFolder() + "\\" + name));
}

const char kEnglishTitle[] = "Files of identical content";
const char kRussianTitle[] = "Поиск файлов идентичных по содержимому";

TEST(Program, ALanguagePickedFromTheMenuIsTheLanguageOfTheNextStart) {
  Installation installed;
  TempFolder firstWorkingFolder, secondWorkingFolder;
  {
    ProgramRun run(installed.Exe(), firstWorkingFolder.Path());
    ASSERT_NE(run.Window(), nullptr) << "the program showed no window";
    // No settings yet: English, with every shipped language offered.
    EXPECT_TRUE(WaitFor([&] { return WindowTitle(run.Window()) == kEnglishTitle; }))
        << WindowTitle(run.Window());
    Screenshot(run.Window(), "program-english.png");
    run.OpenLanguageMenu();
    Screenshot(run.Window(), "program-language-menu.png");
    const int russian = installed.LanguageIndex("ru");
    ASSERT_GE(russian, 0);
    run.ChooseItem(russian);
    EXPECT_TRUE(WaitFor([&] { return WindowTitle(run.Window()) == kRussianTitle; }))
        << WindowTitle(run.Window());
    Screenshot(run.Window(), "program-russian.png");
    EXPECT_EQ(run.Close(), 0);
  }
  ASSERT_TRUE(FileExists(installed.SettingsFile())) << "closing wrote no settings";
  EXPECT_EQ(ReadWholeFile(installed.SettingsFile()), "[Main]\r\nLang=ru\r\n");
  EXPECT_FALSE(DirectoryExists(firstWorkingFolder / "INI"));
  {
    ProgramRun run(installed.Exe(), secondWorkingFolder.Path());
    ASSERT_NE(run.Window(), nullptr);
    EXPECT_TRUE(WaitFor([&] { return WindowTitle(run.Window()) == kRussianTitle; }))
        << WindowTitle(run.Window());
    EXPECT_EQ(run.Close(), 0);
  }
}

}  // namespace
