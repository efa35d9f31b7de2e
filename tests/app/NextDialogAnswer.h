// Answers the next message dialog of the test's own thread from a timer that runs inside
// the dialog's modal loop, after reading what it showed and, when asked, photographing it.
#pragma once

#include <windows.h>

#include <string>

#include "Screenshot.h"

// What the confirmation showed, read from its window before it was answered.
struct SeenConfirmation {
  bool shown = false;
  std::string title, text, yes, no, cancel;
  int focused = 0;  // the id of the button that has the keyboard focus
};

// The command that answers a dialog as the Enter key does: with its default button.
constexpr int kPressEnter = -1;

// Answers the next dialog of this thread from a timer that runs inside its modal loop.
class NextDialogAnswer {
 public:
  explicit NextDialogAnswer(int command, std::string screenshot = "") {
    command_ = command;
    screenshot_ = std::move(screenshot);
    sightings_ = 0;
    seen_ = {};
    timer_ = SetTimer(nullptr, 0, 20, &NextDialogAnswer::Tick);
  }
  ~NextDialogAnswer() { KillTimer(nullptr, timer_); }
  const SeenConfirmation& Seen() const { return seen_; }

 private:
  UINT_PTR timer_;
  static std::string ItemText(HWND dialog, int id) {
    char text[512] = {};
    GetDlgItemTextA(dialog, id, text, sizeof text);
    return text;
  }
  static void CALLBACK Tick(HWND, UINT, UINT_PTR id, DWORD) {
    HWND dialog = FindWindowA("#32770", nullptr);
    if (!dialog || GetWindowThreadProcessId(dialog, nullptr) != GetCurrentThreadId()) return;
    // A few ticks pass first, so that the dialog is on the screen when it is photographed.
    if (!screenshot_.empty() && ++sightings_ < 4) return;
    KillTimer(nullptr, id);
    char title[256] = {};
    GetWindowTextA(dialog, title, sizeof title);
    seen_ = {true,
             title,
             ItemText(dialog, 101),
             ItemText(dialog, IDYES),
             ItemText(dialog, IDNO),
             ItemText(dialog, IDCANCEL),
             GetDlgCtrlID(GetFocus())};
    if (!screenshot_.empty()) {
      RedrawWindow(dialog, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN | RDW_FRAME);
      SaveWindowScreenshot(dialog, screenshot_);
    }
    if (command_ == kPressEnter) {
      PostMessageA(GetFocus(), WM_KEYDOWN, VK_RETURN, 1);
      PostMessageA(GetFocus(), WM_KEYUP, VK_RETURN, 0xC0000001);
    } else if (command_ == 0)
      PostMessageA(dialog, WM_SYSCOMMAND, SC_CLOSE, 0);
    else
      PostMessageA(dialog, WM_COMMAND, command_, 0);
  }
  static inline int command_;
  static inline std::string screenshot_;
  static inline int sightings_;
  static inline SeenConfirmation seen_;
};
