// The taskbar button's progress over the shell's ITaskbarList3.
#include <windows.h>

#include <shobjidl.h>

#include "Controls.h"
#include "Taskbar.h"
#include "WinHandle.h"

namespace {
ITaskbarList3* ListOf(void* taskbar) { return static_cast<ITaskbarList3*>(taskbar); }
}  // namespace

TTaskbarProgress::~TTaskbarProgress() {
  Clear();
  if (taskbar_) ListOf(taskbar_)->Release();
  if (comStarted_) CoUninitialize();
}

void* TTaskbarProgress::WindowHandle() const {
  // A window that does not exist has no button; none is made for the progress alone.
  return window_ && window_->HandleAllocated() ? window_->Handle() : nullptr;
}

bool TTaskbarProgress::Connect() {
  if (connectTried_) return taskbar_ != nullptr;
  connectTried_ = true;
  // The thread may run COM already, in either model; the list works in both.
  HRESULT started = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  comStarted_ = SUCCEEDED(started);
  ITaskbarList3* list = nullptr;
  if (FAILED(CoCreateInstance(CLSID_TaskbarList, nullptr, CLSCTX_INPROC_SERVER, IID_ITaskbarList3,
                              reinterpret_cast<void**>(&list))))
    return false;
  if (FAILED(list->HrInit())) {
    list->Release();
    return false;
  }
  taskbar_ = list;
  return true;
}

void TTaskbarProgress::SetProgress(std::uint64_t done, std::uint64_t total) {
  HWND window = Hwnd(WindowHandle());
  if (!window || !Connect()) return;
  if (done > total) done = total;
  // A total of nothing shows an empty bar rather than no bar: the work is under way.
  if (total == 0) total = 1;
  // Each change goes to the shell; a count that did not move asks nothing of it.
  if (shown_ && done == shownDone_ && total == shownTotal_) return;
  ITaskbarList3* list = ListOf(taskbar_);
  shown_ = (shown_ || SUCCEEDED(list->SetProgressState(window, TBPF_NORMAL))) &&
           SUCCEEDED(list->SetProgressValue(window, done, total));
  shownDone_ = done;
  shownTotal_ = total;
}

void TTaskbarProgress::Clear() {
  HWND window = Hwnd(WindowHandle());
  if (window && taskbar_) ListOf(taskbar_)->SetProgressState(window, TBPF_NOPROGRESS);
  shown_ = false;
}
