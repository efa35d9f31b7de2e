// The status bar over the system's status window. Its bounds are the toolkit's, like every
// other control's, rather than the system's own placement along the parent's bottom edge.
// The progress bar over the system's progress window.
#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "ComCtrls.h"
#include "WinHandle.h"
#include "WinText.h"

const TClassInfo& TStatusPanel::StaticClass() {
  static const TClassInfo info =
      TClassBuilder<TStatusPanel>("TStatusPanel", TCollectionItem::StaticClass())
          .Enum("Alignment", AlignmentType, &TStatusPanel::Alignment, &TStatusPanel::SetAlignment)
          .String("Text", &TStatusPanel::Text, &TStatusPanel::SetText)
          .Integer("Width", &TStatusPanel::Width, &TStatusPanel::SetWidth, 0, INT32_MAX);
  return info;
}

void TStatusPanel::SetText(const std::string& value) {
  if (value == text_) return;
  text_ = value;
  Changed();
}

void TStatusPanel::SetWidth(int value) {
  if (value == width_) return;
  width_ = value;
  Changed();
}

void TStatusPanel::SetAlignment(TAlignment value) {
  if (value == alignment_) return;
  alignment_ = value;
  Changed();
}

const TClassInfo& TStatusPanels::StaticClass() {
  static const TClassInfo info =
      TClassBuilder<TStatusPanels>("TStatusPanels", TCollection::StaticClass());
  return info;
}

void TStatusPanels::Update(TCollectionItem* item) { statusBar_->UpdatePanels(); }

const TClassInfo& TStatusBar::StaticClass() {
  static const TClassInfo info = TClassBuilder<TStatusBar>("TStatusBar", TWinControl::StaticClass())
                                     .Creatable()
                                     .Object("Panels", &TStatusBar::Panels);
  return info;
}

TStatusBar::TStatusBar(TComponent* owner) : TWinControl(owner), panels_(new TStatusPanels(this)) {
  SetBounds(0, 0, 200, 19);
}

TStatusBar::~TStatusBar() {
  TStatusPanels* panels = panels_;
  panels_ = nullptr;
  delete panels;
}

void TStatusBar::CreateParams(TCreateParams& params) {
  TWinControl::CreateParams(params);
  params.WinClassName = "msctls_statusbar32";
  params.Style |= CCS_NOPARENTALIGN | CCS_NORESIZE | CCS_NODIVIDER;
}

void TStatusBar::InitializeWindow() {
  TWinControl::InitializeWindow();
  UpdatePanels();
}

namespace {
// The system aligns a panel's text by tabs in front of it: one centres, two right-align.
std::wstring AlignedText(const TStatusPanel& panel) {
  const wchar_t* prefix = panel.Alignment() == taCenter        ? L"\t"
                          : panel.Alignment() == taRightJustify ? L"\t\t"
                                                                : L"";
  return prefix + Utf8ToWide(panel.Text());
}
}  // namespace

void TStatusBar::UpdatePanels() {
  if (!panels_ || !HandleAllocated()) return;
  HWND hwnd = Hwnd(Handle());
  // The system takes the right edge of each panel; the last one reaches the window's end.
  std::vector<int> edges;
  int right = 0;
  for (int i = 0; i < panels_->Count(); ++i) {
    right += panels_->Items(i)->Width();
    edges.push_back(i + 1 == panels_->Count() ? -1 : right);
  }
  if (edges.empty()) edges.push_back(-1);
  SendMessageW(hwnd, SB_SETPARTS, edges.size(), reinterpret_cast<LPARAM>(edges.data()));
  for (int i = 0; i < panels_->Count(); ++i)
    SendMessageW(hwnd, SB_SETTEXTW, i, reinterpret_cast<LPARAM>(AlignedText(*panels_->Items(i)).c_str()));
}

std::string TStatusBar::PanelTextShown(int index) {
  HWND hwnd = Hwnd(Handle());
  LRESULT length = LOWORD(SendMessageW(hwnd, SB_GETTEXTLENGTHW, index, 0));
  std::wstring text(length + 1, L'\0');
  SendMessageW(hwnd, SB_GETTEXTW, index, reinterpret_cast<LPARAM>(text.data()));
  text.resize(length);
  return WideToUtf8(text);
}

const TClassInfo& TProgressBar::StaticClass() {
  static const TClassInfo info =
      TClassBuilder<TProgressBar>("TProgressBar", TWinControl::StaticClass())
          .Creatable()
          .Integer("Min", &TProgressBar::Min, &TProgressBar::SetMin)
          .Integer("Max", &TProgressBar::Max, &TProgressBar::SetMax)
          .Integer("Position", &TProgressBar::Position, &TProgressBar::SetPosition);
  return info;
}

TProgressBar::TProgressBar(TComponent* owner) : TWinControl(owner) { SetBounds(0, 0, 150, 16); }

int TProgressBar::Clamped(int value) const {
  if (HasState(csLoading) || min_ > max_) return value;
  return std::clamp(value, min_, max_);
}

void TProgressBar::SetMin(int value) {
  if (value == min_) return;
  min_ = value;
  position_ = Clamped(position_);
  UpdateRange();
}

void TProgressBar::SetMax(int value) {
  if (value == max_) return;
  max_ = value;
  position_ = Clamped(position_);
  UpdateRange();
}

void TProgressBar::SetPosition(int value) {
  value = Clamped(value);
  if (value == position_) return;
  position_ = value;
  UpdatePosition();
}

void TProgressBar::SetProgress(std::uint64_t done, std::uint64_t total) {
  if (total == 0 || max_ <= min_) return SetPosition(min_);
  if (done >= total) return SetPosition(max_);
  // Doubles keep the share exact enough for any bar a screen can show, whatever the counts.
  const double share = static_cast<double>(done) / static_cast<double>(total);
  const double span = static_cast<double>(max_) - static_cast<double>(min_);
  const auto filled = static_cast<std::int64_t>(std::floor(share * span));
  // The share rounds up to one when done falls short of a huge total by little: the bar is
  // full only when the work is.
  const std::int64_t position =
      min_ + std::min<std::int64_t>(filled, std::int64_t{max_} - min_ - 1);
  SetPosition(static_cast<int>(position));
}

void TProgressBar::Loaded() {
  TWinControl::Loaded();
  position_ = Clamped(position_);
  UpdatePosition();
}

void TProgressBar::CreateParams(TCreateParams& params) {
  // A progress bar may be the first common control that a program shows.
  INITCOMMONCONTROLSEX icc = {sizeof icc, ICC_PROGRESS_CLASS};
  InitCommonControlsEx(&icc);
  TWinControl::CreateParams(params);
  params.WinClassName = "msctls_progress32";
}

void TProgressBar::InitializeWindow() {
  TWinControl::InitializeWindow();
  UpdateRange();
}

void TProgressBar::UpdateRange() {
  if (!HandleAllocated()) return;
  SendMessageW(Hwnd(Handle()), PBM_SETRANGE32, static_cast<WPARAM>(min_),
               static_cast<LPARAM>(max_));
  UpdatePosition();
}

void TProgressBar::UpdatePosition() {
  if (HandleAllocated())
    SendMessageW(Hwnd(Handle()), PBM_SETPOS, static_cast<WPARAM>(position_), 0);
}

int TProgressBar::PositionShown() {
  return static_cast<int>(SendMessageW(Hwnd(Handle()), PBM_GETPOS, 0, 0));
}
