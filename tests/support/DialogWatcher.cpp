// The dialog watcher over Win32: it lists the top-level windows of the process, picks the
// visible ones of the dialog class, reads them and posts the chosen command.
#include "DialogWatcher.h"

#include <windows.h>

#include <algorithm>

namespace {

// Both the watcher thread and WaitForDialogs poll at this rate, so a new dialog is noticed about
// one interval after it shows.
constexpr auto kPollInterval = std::chrono::milliseconds(20);

std::string Utf8(const std::wstring& text) {
  if (text.empty()) return {};
  // The first call has no buffer and only measures the UTF-8 byte count, so the string can be
  // sized exactly. Passing the length means no terminator is counted. For example, L"é" gives 2
  // bytes.
  int n = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0,
                              nullptr, nullptr);
  std::string utf8(n, '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), utf8.data(), n,
                      nullptr, nullptr);
  return utf8;
}

std::string WindowText(HWND window) {
  // The +1 leaves room for the terminator that GetWindowTextW writes. The call returns the count
  // it copied, and resize trims to that. An empty title gives a buffer of 1, a count of 0 and an
  // empty string.
  std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
  text.resize(GetWindowTextW(window, text.data(), static_cast<int>(text.size())));
  return Utf8(text);
}

std::wstring ClassOf(HWND window) {
  // Longer class names are cut to 63 characters. The names compared here are far shorter.
  wchar_t name[64] = {};
  GetClassNameW(window, name, 64);
  return name;
}

// "#32770" is the standard dialog class, which message boxes use as well. Hidden dialogs are
// skipped until they show.
bool IsOwnVisibleDialog(HWND window) {
  DWORD process = 0;
  GetWindowThreadProcessId(window, &process);
  return process == GetCurrentProcessId() && IsWindowVisible(window) &&
         ClassOf(window) == L"#32770";
}

// Returning TRUE keeps the enumeration going over every top-level window. The LPARAM carries the
// vector to fill.
BOOL CALLBACK CollectOwnDialog(HWND window, LPARAM list) {
  if (IsOwnVisibleDialog(window)) reinterpret_cast<std::vector<HWND>*>(list)->push_back(window);
  return TRUE;
}

std::vector<HWND> OwnDialogs() {
  std::vector<HWND> dialogs;
  EnumWindows(CollectOwnDialog, reinterpret_cast<LPARAM>(&dialogs));
  return dialogs;
}

// Only children of class "Static" contribute. Empty texts are dropped, so labels "A", "" and "B"
// give "A\nB" with no blank line.
BOOL CALLBACK AppendStaticText(HWND child, LPARAM out) {
  std::string text = ClassOf(child) == L"Static" ? WindowText(child) : std::string();
  std::string& all = *reinterpret_cast<std::string*>(out);
  if (!text.empty()) all += (all.empty() ? "" : "\n") + text;
  return TRUE;
}

// The texts of the static controls: a message box's message, a dialog's labels.
std::string StaticTexts(HWND dialog) {
  std::string texts;
  EnumChildWindows(dialog, AppendStaticText, reinterpret_cast<LPARAM>(&texts));
  return texts;
}

// Command 0 closes the dialog as its close box would. Any other value posts the click of the
// control with that ID, with the control's handle as LPARAM, like a real button click. Posting
// rather than sending keeps the watcher from blocking on the dialog's thread.
void Close(HWND dialog, int command) {
  if (command == 0) {
    PostMessageW(dialog, WM_CLOSE, 0, 0);
    return;
  }
  PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(command, BN_CLICKED),
               reinterpret_cast<LPARAM>(GetDlgItem(dialog, command)));
}

}  // namespace

// The thread starts watching before the constructor returns.
DialogWatcher::DialogWatcher(Answer answer)
    : answer_(std::move(answer)), thread_([this] { Watch(); }) {}

// Watch checks stop_ once per pass, so join can wait about one interval plus any answer in
// progress. The destructor must not run on the watcher thread itself, or join cannot return.
DialogWatcher::~DialogWatcher() {
  stop_ = true;
  thread_.join();
}

// Returns a copy taken under the lock, so callers can read it while the watcher appends.
std::vector<SeenDialog> DialogWatcher::Seen() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return seen_;
}

// A count of 0 returns true at once. The deadline is checked only while too few dialogs have been
// seen, so a zero timeout still succeeds when the count is already met.
bool DialogWatcher::WaitForDialogs(std::size_t count, std::chrono::milliseconds timeout) const {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (Seen().size() < count) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(kPollInterval);
  }
  return true;
}

void DialogWatcher::Watch() {
  while (!stop_) {
    AnswerNewDialogs();
    std::this_thread::sleep_for(kPollInterval);
  }
}

void DialogWatcher::AnswerNewDialogs() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // A handle may be reused by a later dialog once its window is gone.
    answered_.erase(std::remove_if(answered_.begin(), answered_.end(),
                                   [](void* w) { return !IsWindow(static_cast<HWND>(w)); }),
                    answered_.end());
  }
  for (HWND dialog : OwnDialogs()) {
    // The close is only posted, so a dialog already answered can still be listed on the next pass.
    // answered_ keeps it from being answered twice.
    if (IsAnswered(dialog)) continue;
    SeenDialog seen{WindowText(dialog), StaticTexts(dialog)};
    // The answer is chosen outside the lock, so that it may look at Seen() itself.
    const int command = answer_(seen);
    {
      std::lock_guard<std::mutex> lock(mutex_);
      answered_.push_back(dialog);
      seen_.push_back(std::move(seen));
    }
    // The dialog is recorded before it is closed, so a caller that sees the new count may still
    // find the dialog open.
    Close(dialog, command);
  }
}

bool DialogWatcher::IsAnswered(void* dialog) const {
  std::lock_guard<std::mutex> lock(mutex_);
  return std::find(answered_.begin(), answered_.end(), dialog) != answered_.end();
}
