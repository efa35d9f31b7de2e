// The progress that a window's taskbar button shows.
#pragma once

#include <cstdint>

class TWinControl;

// Shows a share of work done on the taskbar button of a top-level window, through the shell's
// taskbar list. Where the system offers none (an older system, a desktop without a taskbar, a
// shell that refuses the interface) every call does nothing: the button's progress is a
// courtesy to the user and never an error.
class TTaskbarProgress {
 public:
  explicit TTaskbarProgress(TWinControl* window) : window_(window) {}
  // Takes the progress off the button.
  ~TTaskbarProgress();
  TTaskbarProgress(const TTaskbarProgress&) = delete;
  TTaskbarProgress& operator=(const TTaskbarProgress&) = delete;

  // Shows done of total; total may exceed 32 bits.
  void SetProgress(std::uint64_t done, std::uint64_t total);
  // Takes the progress off the button.
  void Clear();
  // Whether the system took the last change. The program need not look: tests do.
  bool Shown() const { return shown_; }

 private:
  // The shell's taskbar list, asked for once: false when the system does not offer it.
  bool Connect();
  void* WindowHandle() const;

  TWinControl* window_;
  void* taskbar_ = nullptr;  // the ITaskbarList3 interface
  bool connectTried_ = false;
  bool comStarted_ = false;
  bool shown_ = false;
  std::uint64_t shownDone_ = 0, shownTotal_ = 0;
};
