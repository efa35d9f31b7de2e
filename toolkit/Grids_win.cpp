// The string grid over a window of the toolkit's own class, with its in-place editor over
// the system's EDIT control.
#include <windows.h>
#include <windowsx.h>

#include <algorithm>
#include <cstdlib>

#include "Forms.h"
#include "Grids.h"
#include "WinHandle.h"
#include "WinText.h"

// The names are listed in the same order as the TGridOption enumerators, which is also the order
// of the bits that GridOptionsOf sets in a TGridOptions value.
const TEnumInfo GridOptionType{
    "TGridOption",
    {"goFixedVertLine", "goFixedHorzLine", "goVertLine", "goHorzLine", "goRangeSelect",
     "goDrawFocusSelected", "goRowSizing", "goColSizing", "goRowMoving", "goColMoving",
     "goEditing", "goTabs", "goRowSelect", "goAlwaysShowEditor", "goThumbTracking"}};

namespace {
HDC Hdc(void* dc) { return static_cast<HDC>(dc); }
RECT ToRect(const TRect& r) { return {r.Left, r.Top, r.Right, r.Bottom}; }
// A rectangle with no width or no height counts as empty. CellRect returns an all-zero rectangle
// for a cell that is off screen, and this test catches that case.
bool IsEmpty(const TRect& r) { return r.Right <= r.Left || r.Bottom <= r.Top; }

// Posted to the grid so that a burst of row-count changes updates the scroll bar once.
constexpr UINT WM_GRID_UPDATESCROLLBARS = WM_USER + 1;
// This colour is used for the lines between scrollable cells. The lines of fixed cells use
// clBtnShadow instead.
constexpr COLORREF kGridLineColor = RGB(0xD8, 0xD8, 0xD8);
// Text starts this many pixels inside a cell. The editor sits one pixel inside the cell, so its
// margin is one pixel less, which puts typed text where painted text stands.
constexpr int kTextPadding = 2;
// A press within this many pixels of a column's right border starts sizing that column.
constexpr int kSizingTolerance = 3;
constexpr int kMinSizedColumnWidth = 8;
// Pixels scrolled per click on a horizontal scroll-bar arrow, since horizontal positions are
// counted in pixels rather than columns.
constexpr int kHorizontalLineStep = 16;

// ExtTextOutW with ETO_OPAQUE and no text fills the rectangle with the background colour. It
// leaves that colour selected in the DC, so callers set their own colours again before drawing
// text.
void FillSolid(HDC dc, const RECT& r, COLORREF color) {
  SetBkColor(dc, color);
  ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &r, nullptr, 0, nullptr);
}

// Control characters below space, and DEL, do not open the editor. For example, Backspace (0x08)
// on a closed cell does nothing.
bool IsPrintable(WPARAM c) { return c >= 0x20 && c != 0x7F; }

// If the query fails, the default of 3 lines stays. The system may report WHEEL_PAGESCROLL, which
// MouseWheel treats as one page per notch.
int WheelScrollLines() {
  UINT lines = 3;
  SystemParametersInfoW(SPI_GETWHEELSCROLLLINES, 0, &lines, 0);
  return static_cast<int>(lines);
}
}  // namespace

// The in-place editor: the system's EDIT control as a child of the grid, subclassed with a
// Unicode window procedure so that typed letters of every script arrive unchanged. Every
// key goes to the grid first, so that the grid's OnKeyDown sees the keys typed while a cell
// is edited and may swallow them.
class TInplaceEdit {
 public:
  // Creates the EDIT control as a hidden, zero-sized child of the grid's window, so the grid's
  // handle must already exist. The object is stored in a window property before the window
  // procedure is replaced, so WindowProc can find it from the first subclassed message on. The
  // replaced procedure is kept so every message can be forwarded to it.
  explicit TInplaceEdit(TStringGrid* grid) : grid_(grid) {
    hwnd_ = CreateWindowExW(0, L"EDIT", L"", WS_CHILD | WS_CLIPSIBLINGS | ES_AUTOHSCROLL, 0, 0, 0,
                            0, Hwnd(grid->Handle()), nullptr, GetModuleHandleW(nullptr), nullptr);
    if (!hwnd_) RaiseLastOSError();
    SetPropW(hwnd_, kSelfProperty, this);
    editProc_ = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(hwnd_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&WindowProc)));
  }

  // hwnd_ is null once WM_NCDESTROY has passed, which happens when the grid's window took its
  // children along. Otherwise the original procedure is restored before DestroyWindow, so the
  // destruction messages never reach this object while it is being deleted.
  ~TInplaceEdit() {
    if (!hwnd_) return;
    Unsubclass();
    DestroyWindow(hwnd_);
  }

  TInplaceEdit(const TInplaceEdit&) = delete;
  TInplaceEdit& operator=(const TInplaceEdit&) = delete;

  HWND Window() const { return hwnd_; }
  bool Focused() const { return hwnd_ && GetFocus() == hwnd_; }

  // The buffer has room for the terminating null. Only the count that GetWindowTextW reports is
  // converted, since the length query may report more than it copies.
  std::string Text() const {
    int length = GetWindowTextLengthW(hwnd_);
    std::wstring text(length + 1, L'\0');
    length = GetWindowTextW(hwnd_, text.data(), length + 1);
    return WideToUtf8(text.c_str(), length);
  }

  void SetText(const std::string& text) { SetWindowTextW(hwnd_, Utf8ToWide(text).c_str()); }

  void SetFont(void* font) { SendMessageW(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE); }

 private:
  static constexpr const wchar_t* kSelfProperty = L"TwinseekInplaceEdit";

  // After Unsubclass removes the property, a message that still arrives here goes to
  // DefWindowProcW.
  static LRESULT CALLBACK WindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    auto* self = static_cast<TInplaceEdit*>(GetPropW(hwnd, kSelfProperty));
    if (!self) return DefWindowProcW(hwnd, msg, wParam, lParam);
    // An exception must not unwind through the system's code.
    try {
      return self->HandleMessage(msg, wParam, lParam);
    } catch (...) {
      if (Application) Application->HandleException(self->grid_);
      return 0;
    }
  }

  LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
      case WM_GETDLGCODE:
        // The edit's own code is kept, and DLGC_WANTALLKEYS is added so that Enter, Escape and
        // arrows reach the editor instead of the dialog. The exception is Tab without goTabs.
        return CallEdit(msg, wParam, lParam) | (LeavesTabToDialog(lParam) ? 0 : DLGC_WANTALLKEYS);
      case WM_KEYDOWN:
      case WM_SYSKEYDOWN: {
        // The grid may change the key or clear it. A cleared key is swallowed; any other key is
        // passed on to the edit as the grid left it.
        std::uint16_t key = static_cast<std::uint16_t>(wParam);
        grid_->EditorKeyDown(key, KeyboardShiftState());
        if (key == 0) return 0;
        wParam = key;
        break;
      }
      case WM_CHAR:
        // Enter, Escape and Tab were handled as keys; the edit would only beep at them.
        if (wParam == VK_RETURN || wParam == VK_ESCAPE || wParam == VK_TAB) return 0;
        break;
      // The edit handles losing focus first, then the grid closes the editor and commits its text.
      // HideEditor clears the edit mode before it moves focus, so this path does not run twice.
      case WM_KILLFOCUS: {
        LRESULT result = CallEdit(msg, wParam, lParam);
        grid_->EditorLostFocus();
        return result;
      }
      // WM_NCDESTROY is the last message the window gets. The subclass is removed and hwnd_
      // cleared so the destructor later skips DestroyWindow. The saved procedure still receives
      // the message itself.
      case WM_NCDESTROY: {
        // The grid's window is going, and its children with it.
        HWND hwnd = hwnd_;
        WNDPROC editProc = editProc_;
        Unsubclass();
        hwnd_ = nullptr;
        return CallWindowProcW(editProc, hwnd, msg, wParam, lParam);
      }
    }
    return CallEdit(msg, wParam, lParam);
  }

  // Without goTabs, Tab moves on to the next control as anywhere else in a dialog; the
  // editor closes as it loses the focus.
  bool LeavesTabToDialog(LPARAM lParam) const {
    // For WM_GETDLGCODE, lParam points to the message the dialog manager is checking, or is null
    // when it asks without one.
    const MSG* msg = reinterpret_cast<const MSG*>(lParam);
    return msg && msg->message == WM_KEYDOWN && msg->wParam == VK_TAB && !grid_->HasOption(goTabs);
  }

  LRESULT CallEdit(UINT msg, WPARAM wParam, LPARAM lParam) {
    return CallWindowProcW(editProc_, hwnd_, msg, wParam, lParam);
  }

  void Unsubclass() {
    SetWindowLongPtrW(hwnd_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(editProc_));
    RemovePropW(hwnd_, kSelfProperty);
  }

  // The grid owns this object through editor_ and deletes it in DestroyWnd or in its own
  // destructor.
  TStringGrid* grid_;
  HWND hwnd_ = nullptr;
  WNDPROC editProc_ = nullptr;
};

// ---- TStringGrid: properties

const TClassInfo& TStringGrid::StaticClass() {
  // Publishes the properties with their getters and setters, so a value set through the class
  // information passes through the same clamping setters as a direct call.
  static const TClassInfo info =
      TClassBuilder<TStringGrid>("TStringGrid", TCustomControl::StaticClass())
          .Creatable()
          .Integer("ColCount", &TStringGrid::ColCount, &TStringGrid::SetColCount, 1)
          .Integer("RowCount", &TStringGrid::RowCount, &TStringGrid::SetRowCount, 1)
          .Integer("FixedCols", &TStringGrid::FixedCols, &TStringGrid::SetFixedCols, 0)
          .Integer("FixedRows", &TStringGrid::FixedRows, &TStringGrid::SetFixedRows, 0)
          .Integer("DefaultColWidth", &TStringGrid::DefaultColWidth,
                   &TStringGrid::SetDefaultColWidth, 0)
          .Integer("DefaultRowHeight", &TStringGrid::DefaultRowHeight,
                   &TStringGrid::SetDefaultRowHeight, 1)
          .Set("Options", GridOptionType, &TStringGrid::Options, &TStringGrid::SetOptions)
          .Enum("ScrollBars", ScrollStyleType, &TStringGrid::ScrollBars, &TStringGrid::SetScrollBars)
          .Event("OnSelectCell", &TStringGrid::OnSelectCell);
  return info;
}

// The defaults of 5 columns, 5 rows, 1 fixed column and 1 fixed row put the selection and the top
// row at 1. colWidths_ always holds exactly colCount_ entries; SetColCount and SetDefaultColWidth
// keep that true.
TStringGrid::TStringGrid(TComponent* owner)
    : TCustomControl(owner),
      options_(GridOptionsOf(
          {goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine, goRangeSelect})) {
  colWidths_.assign(colCount_, defaultColWidth_);
  SetBounds(0, 0, 320, 120);
  SetColor(clWindow);
  SetTabStop(true);
}

// With editCol_ at -1, EditorMode is false. The EDIT's WM_KILLFOCUS during deletion then reaches
// EditorLostFocus, which does nothing.
TStringGrid::~TStringGrid() {
  // The editor goes while the grid is still whole; its last focus change must not commit.
  editCol_ = editRow_ = -1;
  delete editor_;
  editor_ = nullptr;
}

// At least one column always remains, and at least one column stays non-fixed. For example, 5
// columns with 2 fixed set to 2 columns leaves 1 fixed column. An editor on a column that goes
// away closes without committing, because its cell is dropped anyway.
void TStringGrid::SetColCount(int value) {
  value = std::max(value, 1);
  if (value == colCount_) return;
  if (value <= fixedCols_) SetFixedCols(value - 1);
  if (editCol_ >= value) HideEditor(false);
  int old = colCount_;
  colCount_ = value;
  colWidths_.resize(value, defaultColWidth_);
  if (value < old) {
    // rowCount_ is passed as the row limit, which no cell reaches, so only the column test removes
    // cells. Shrinking from 5 to 3 columns forgets columns 3 and 4 in every row.
    DropOwnCellsFrom(value, rowCount_);
    col_ = ClampCol(col_);
  }
  // Repaints from the first column that changed. Growing from 5 to 8 and shrinking from 8 to 5
  // both repaint from column 5; in the shrinking case, the place of the removed columns becomes
  // background.
  InvalidateFromColumn(std::min(old, value));
  ClampScrollPositions();
  UpdateScrollBars();
}

// Cells are dropped while rowCount_ still holds the old count. The selection is repainted at both
// its old and its clamped position. The scroll bar is only requested, so a loop that adds rows one
// by one updates it once, when the posted message is handled.
void TStringGrid::SetRowCount(int value) {
  value = std::max(value, 1);
  int old = RowCount();
  if (value == old) return;
  if (value <= fixedRows_) SetFixedRows(value - 1);
  if (editRow_ >= value) HideEditor(false);
  if (value < old) DropOwnCellsFrom(colCount_, value);
  rowCount_ = value;
  if (value < old) {
    InvalidateSelection();
    row_ = ClampRow(row_);
    InvalidateSelection();
    ClampScrollPositions();
  }
  InvalidateFromRow(std::min(old, value));
  RequestScrollBarUpdate();
}

// The editor commits before the fixed area changes. The selection moves to the first non-fixed
// column, and horizontal scrolling starts again from 0.
void TStringGrid::SetFixedCols(int value) {
  value = std::clamp(value, 0, colCount_ - 1);
  if (value == fixedCols_) return;
  HideEditor(true);
  // The selection starts over at the first column that may hold it.
  InvalidateSelection();
  fixedCols_ = value;
  col_ = fixedCols_;
  leftOffset_ = 0;
  Invalidate();
  UpdateScrollBars();
}

// The value is clamped so that at least one row stays non-fixed. The whole grid is repainted,
// which covers the old selection.
void TStringGrid::SetFixedRows(int value) {
  value = std::clamp(value, 0, RowCount() - 1);
  if (value == fixedRows_) return;
  HideEditor(true);
  // The selection and the view start over at the first row that may hold the selection.
  fixedRows_ = value;
  row_ = fixedRows_;
  topRow_ = fixedRows_;
  Invalidate();
  UpdateScrollBars();
}

// Every column takes the new width, including columns sized by the program or the mouse.
void TStringGrid::SetDefaultColWidth(int value) {
  value = std::max(value, 0);
  if (value == defaultColWidth_) return;
  defaultColWidth_ = value;
  colWidths_.assign(colCount_, value);
  ClampScrollPositions();
  Invalidate();
  UpdateScrollBars();
  PlaceEditor();
}

void TStringGrid::SetDefaultRowHeight(int value) {
  value = std::max(value, 1);
  if (value == defaultRowHeight_) return;
  defaultRowHeight_ = value;
  ClampScrollPositions();
  Invalidate();
  UpdateScrollBars();
  PlaceEditor();
}

// Line options change column and row extents, so scroll positions are clamped again. Removing
// goEditing closes an open editor and keeps its text.
void TStringGrid::SetOptions(TGridOptions value) {
  if (value == options_) return;
  options_ = value;
  if (!HasOption(goEditing)) HideEditor(true);
  ClampScrollPositions();
  Invalidate();
  UpdateScrollBars();
  PlaceEditor();
}

void TStringGrid::SetScrollBars(TScrollStyle value) {
  if (value == scrollBars_) return;
  scrollBars_ = value;
  UpdateScrollBars();
}

// A cell's own text comes first, then the source, then empty. The source is called on every read;
// nothing it returns is cached.
std::string TStringGrid::Cells(int col, int row) const {
  if (row < 0 || row >= rowCount_ || col < 0 || col >= colCount_) return {};
  auto own = ownCells_.find(CellKey(col, row));
  if (own != ownCells_.end()) return own->second;
  return source_ ? source_(col, row) : std::string();
}

void TStringGrid::SetCells(int col, int row, const std::string& text) {
  if (row < 0 || row >= rowCount_ || col < 0 || col >= colCount_) return;
  // Comparing against the text shown means that writing a source's own text stores no copy.
  if (Cells(col, row) == text) return;
  // Without a source, an empty text is simply not stored. With a source, an empty entry is kept so
  // that it hides the source's text.
  if (text.empty() && !source_)
    ownCells_.erase(CellKey(col, row));
  else
    ownCells_[CellKey(col, row)] = text;
  // While the cell is being edited, the editor's text is replaced only when it differs. Text
  // copied from the editor's own change notification therefore does not set the editor again.
  if (!Editing(col, row))
    InvalidateCell(col, row);
  else if (editor_->Text() != text)
    editor_->SetText(text);
}

void TStringGrid::SetCellSource(TCellTextSource source) {
  // The editor commits while the old source still decides what an unset cell shows.
  HideEditor(true);
  source_ = std::move(source);
  // Without a source an empty cell hides nothing; kept, it would hide the next source's text.
  if (!source_) std::erase_if(ownCells_, [](const auto& cell) { return cell.second.empty(); });
  if (HandleAllocated()) Invalidate();
}

// Decodes CellKey: the low 32 bits give the column and the high 32 bits give the row.
std::vector<TGridCoord> TStringGrid::OwnCells() const {
  std::vector<TGridCoord> cells;
  cells.reserve(ownCells_.size());
  for (const auto& [key, text] : ownCells_)
    cells.push_back({static_cast<int>(key & 0xFFFFFFFFu), static_cast<int>(key >> 32)});
  return cells;
}

// Forgets the cells at or beyond the column or the row, when the grid shrinks to them.
void TStringGrid::DropOwnCellsFrom(int col, int row) {
  // A cell goes if its column reaches col or its row reaches row. Passing the current count for
  // one of the two limits turns this into a pure column or pure row cut.
  std::erase_if(ownCells_, [&](const auto& cell) {
    return static_cast<int>(cell.first & 0xFFFFFFFFu) >= col ||
           static_cast<int>(cell.first >> 32) >= row;
  });
}

// A column outside the grid reads as width 0.
int TStringGrid::ColWidths(int col) const {
  return col >= 0 && col < colCount_ ? colWidths_[col] : 0;
}

void TStringGrid::SetColWidths(int col, int width) {
  if (col < 0 || col >= colCount_) return;
  width = std::max(width, 0);
  if (width == colWidths_[col]) return;
  // Every column right of this one shifts, so repainting runs from this column to the right edge.
  InvalidateFromColumn(col);
  colWidths_[col] = width;
  ClampScrollPositions();
  UpdateScrollBars();
  PlaceEditor();
}

// ---- Geometry

int TStringGrid::VertLineWidth(int col) const {
  // A grid line is 1 pixel wide or absent. The fixed columns and the scrollable ones each have
  // their own option.
  return HasOption(col < fixedCols_ ? goFixedVertLine : goVertLine) ? 1 : 0;
}

int TStringGrid::HorzLineWidth(int row) const {
  return HasOption(row < fixedRows_ ? goFixedHorzLine : goHorzLine) ? 1 : 0;
}

// Sums the columns in [from, to). For example, with widths of 64 and vertical lines on, columns 1
// and 2 give 2 × 65 = 130.
int TStringGrid::ExtentOfColumns(int from, int to) const {
  int extent = 0;
  for (int c = from; c < to; ++c) extent += ColumnExtent(c);
  return extent;
}

int TStringGrid::FixedWidth() const { return ExtentOfColumns(0, fixedCols_); }

// All rows share one height. The line of the first row stands for the line of every fixed row, and
// no fixed rows gives 0.
int TStringGrid::FixedHeight() const { return fixedRows_ * RowExtent(0); }

int TStringGrid::ScrollableWidth() const { return ExtentOfColumns(fixedCols_, colCount_); }

// Fixed columns are counted from x = 0. Scrollable ones start after the fixed area, moved left by
// the offset. For example, with one fixed column of 65 and an offset of 100, column 3 starts at 65
// + 130 − 100 = 95, and column 1 starts at −35, under the fixed area.
int TStringGrid::ColumnLeft(int col) const {
  if (col < fixedCols_) return ExtentOfColumns(0, col);
  return FixedWidth() + ExtentOfColumns(fixedCols_, col) - leftOffset_;
}

// A scrollable row above topRow_ gets a top inside or above the fixed rows.
int TStringGrid::RowTop(int row) const {
  if (row < fixedRows_) return row * RowExtent(row);
  return FixedHeight() + (row - topRow_) * RowExtent(row);
}

// Walks the columns from the left and shifts the running edge by the offset at the first
// scrollable column. A scrollable column matches only right of the fixed area, where it is
// visible. Past the last column, or with no columns at x, the result is -1.
int TStringGrid::ColumnAt(int x) const {
  int left = 0;
  for (int c = 0; c < colCount_; ++c) {
    if (c == fixedCols_) {
      if (x < left) return -1;  // a part of the fixed area that has no column
      left -= leftOffset_;
    }
    int right = left + ColumnExtent(c);
    if (x >= left && x < right && (c < fixedCols_ || x >= FixedWidth())) return c;
    left = right;
  }
  return -1;
}

// Fixed rows are found by division and scrollable ones by their distance from topRow_. For
// example, with row extent 25 and one fixed row, y = 60 gives topRow_ + (60 − 25) / 25 = topRow_ +
// 1. Below the last row the result is -1.
int TStringGrid::RowAt(int y) const {
  if (y < 0) return -1;
  int fixedHeight = FixedHeight();
  if (y < fixedHeight) return y / RowExtent(0);
  int row = topRow_ + (y - fixedHeight) / RowExtent(topRow_);
  return row < RowCount() ? row : -1;
}

// Counts whole rows only. A client height of 120, fixed height 25 and row extent 25 give 95 / 25 =
// 3.
int TStringGrid::VisibleRowCount() const {
  return std::max(0, (ClientHeight() - FixedHeight()) / RowExtent(fixedRows_));
}

int TStringGrid::LastVisibleRow() const {
  int extent = RowExtent(fixedRows_);
  // This count rounds up so that the row cut off at the bottom is painted too. The same 95 pixels
  // give 4 rows, and at least one row counts even when there is no room.
  int partlyVisible = (ClientHeight() - FixedHeight() + extent - 1) / extent;
  return std::min(RowCount() - 1, topRow_ + std::max(partlyVisible, 1) - 1);
}

// For example, 100 rows with 3 visible allow a top row of 97 at most. The clamp keeps the limit at
// or above fixedRows_ when all rows fit.
int TStringGrid::MaxTopRow() const {
  return std::clamp(RowCount() - std::max(1, VisibleRowCount()), fixedRows_, RowCount() - 1);
}

// For example, four scrollable columns of 65 make 260 pixels. A client 200 wide with a fixed width
// of 65 leaves 135 pixels of room, so the offset may reach 125.
int TStringGrid::MaxLeftOffset() const {
  return std::max(0, ScrollableWidth() - (ClientWidth() - FixedWidth()));
}

// The cell without its grid lines, at its scrolled place, whether or not that place is on screen.
TRect TStringGrid::CellBounds(int col, int row) const {
  int left = ColumnLeft(col), top = RowTop(row);
  return {left, top, left + colWidths_[col], top + defaultRowHeight_};
}

TRect TStringGrid::CellRect(int col, int row) const {
  if (col < 0 || col >= colCount_ || row < 0 || row >= RowCount()) return {};
  // Fixed rows are always on screen. A scrollable row shows only from topRow_ to the last row that
  // is at least partly visible.
  if (row >= fixedRows_ && (row < topRow_ || row > LastVisibleRow())) return {};
  TRect r = CellBounds(col, row);
  // A scrollable column wholly under the fixed columns, or wholly right of the client area, is off
  // screen.
  if (col >= fixedCols_ && (r.Right <= FixedWidth() || r.Left >= ClientWidth())) return {};
  return r;
}

// The column whose right border lies within reach of x, the nearest one when borders crowd.
int TStringGrid::SizingColumnAt(int x) const {
  // The ties go to the lower column because the comparison is strict. With borders at 64 and 66, x
  // = 65 picks the column whose border is at 64.
  int best = -1, bestDistance = kSizingTolerance + 1;
  for (int c = 0; c < colCount_; ++c) {
    int right = ColumnLeft(c) + colWidths_[c];
    // A border that slid under the fixed columns cannot be grabbed.
    if (c >= fixedCols_ && right < FixedWidth()) continue;
    int distance = std::abs(x - right);
    if (distance < bestDistance) {
      best = c;
      bestDistance = distance;
    }
  }
  return best;
}

// ---- Invalidation and scroll bars

void TStringGrid::InvalidateArea(const TRect& rect) {
  // The background is not erased, because Paint covers every pixel itself.
  if (!HandleAllocated() || IsEmpty(rect)) return;
  RECT r = ToRect(rect);
  ::InvalidateRect(Hwnd(Handle()), &r, FALSE);
}

void TStringGrid::InvalidateCell(int col, int row) {
  if (!HandleAllocated()) return;
  TRect r = CellRect(col, row);
  // The editor's frame lies on the grid lines after the cell.
  if (!IsEmpty(r)) InvalidateArea({r.Left, r.Top, r.Right + 1, r.Bottom + 1});
}

void TStringGrid::InvalidateSelection() {
  // Without goRowSelect only the selected cell is repainted. With it, the whole row across the
  // client width is repainted.
  if (!HasOption(goRowSelect)) return InvalidateCell(col_, row_);
  if (!HandleAllocated()) return;
  TRect r = CellRect(col_, row_);
  if (!IsEmpty(r)) InvalidateArea({0, r.Top, ClientWidth(), r.Bottom + 1});
}

void TStringGrid::InvalidateFromColumn(int col) {
  if (!HandleAllocated() || col >= colCount_) return;
  // For a scrollable column, the start is kept right of the fixed area so that the fixed columns
  // are not repainted. A column past the last one repaints nothing.
  int left = col < fixedCols_ ? ColumnLeft(col) : std::max(ColumnLeft(col), FixedWidth());
  InvalidateArea({left, 0, ClientWidth(), ClientHeight()});
}

// Goes by where the row stands, not by the rows there are: after fewer rows the rows that
// went are past the last one, and their place must be repainted as empty.
void TStringGrid::InvalidateFromRow(int row) {
  if (!HandleAllocated()) return;
  int top = row < fixedRows_ ? RowTop(row) : std::max(RowTop(row), FixedHeight());
  InvalidateArea({0, top, ClientWidth(), ClientHeight()});
}

// Repaints all rows below the fixed ones and the fixed rows over the scrollable columns; only the
// fixed corner keeps its pixels. The scroll bars and the editor then follow the new position.
void TStringGrid::ScrollChanged() {
  if (!HandleAllocated()) return;
  InvalidateArea({0, FixedHeight(), ClientWidth(), ClientHeight()});
  InvalidateArea({FixedWidth(), 0, ClientWidth(), FixedHeight()});
  UpdateScrollBars();
  PlaceEditor();
}

// ScrollChanged runs only when a position actually moves. When called from UpdateScrollBars, the
// nested UpdateScrollBars that ScrollChanged starts returns at once because of the guard flag.
void TStringGrid::ClampScrollPositions() {
  int top = std::clamp(topRow_, fixedRows_, MaxTopRow());
  int left = std::clamp(leftOffset_, 0, MaxLeftOffset());
  if (top == topRow_ && left == leftOffset_) return;
  topRow_ = top;
  leftOffset_ = left;
  ScrollChanged();
}

void TStringGrid::SetTopRow(int value) {
  value = std::clamp(value, fixedRows_, MaxTopRow());
  if (value == topRow_) return;
  topRow_ = value;
  ScrollChanged();
}

void TStringGrid::SetLeftOffset(int value) {
  value = std::clamp(value, 0, MaxLeftOffset());
  if (value == leftOffset_) return;
  leftOffset_ = value;
  ScrollChanged();
}

// The flag stops further posts until the message is handled. A direct UpdateScrollBars also clears
// it, so the later message then only repeats the work.
void TStringGrid::RequestScrollBarUpdate() {
  if (!HandleAllocated() || scrollBarUpdatePending_) return;
  scrollBarUpdatePending_ = true;
  PostMessageW(Hwnd(Handle()), WM_GRID_UPDATESCROLLBARS, 0, 0);
}

void TStringGrid::UpdateScrollBars() {
  // The guard stops re-entry. Changing a bar's visibility resizes the client area, and the WM_SIZE
  // handler calls back into this function.
  if (!HandleAllocated() || updatingScrollBars_) return;
  updatingScrollBars_ = true;
  scrollBarUpdatePending_ = false;
  // Showing one bar takes room from the other's direction, so a second pass settles both.
  for (int pass = 0; pass < 2; ++pass) {
    ClampScrollPositions();
    // The vertical bar counts scrollable rows. With 100 rows, 1 fixed and 3 visible, the range is
    // 0 to 98, the page is 3, and top row 1 is position 0.
    UpdateScrollBar(SB_VERT, scrollBars_ == ssVertical || scrollBars_ == ssBoth,
                    RowCount() - fixedRows_ - 1, std::max(1, VisibleRowCount()),
                    topRow_ - fixedRows_);
    // The horizontal bar counts pixels of the scrollable columns, with the room right of the fixed
    // columns as its page.
    UpdateScrollBar(SB_HORZ, scrollBars_ == ssHorizontal || scrollBars_ == ssBoth,
                    ScrollableWidth() - 1, std::max(1, ClientWidth() - FixedWidth()), leftOffset_);
  }
  updatingScrollBars_ = false;
}

void TStringGrid::UpdateScrollBar(int bar, bool wanted, int max, int page, int pos) {
  HWND hwnd = Hwnd(Handle());
  // SetScrollInfo shows a wanted bar only while its range exceeds the page and hides it otherwise.
  // A bar the style does not want is hidden outright.
  if (!wanted) {
    ShowScrollBar(hwnd, bar, FALSE);
    return;
  }
  SCROLLINFO si = {};
  si.cbSize = sizeof si;
  si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
  si.nMin = 0;
  // With no scrollable rows or columns, the maximum would be negative, so it is raised to 0.
  si.nMax = std::max(max, 0);
  si.nPage = static_cast<UINT>(page);
  si.nPos = pos;
  SetScrollInfo(hwnd, bar, &si, TRUE);
}

// ---- Selection and navigation

int TStringGrid::ClampCol(int col) const { return std::clamp(col, fixedCols_, colCount_ - 1); }

// The selection's rows run from the first non-fixed row to the last row.
int TStringGrid::ClampRow(int row) const { return std::clamp(row, fixedRows_, RowCount() - 1); }

bool TStringGrid::CanSelect(int col, int row) {
  bool allowed = true;
  // Without a handler, every cell may be selected.
  if (OnSelectCell) OnSelectCell(this, col, row, allowed);
  return allowed;
}

void TStringGrid::MoveSelection(int col, int row) {
  // Clamping comes first, so a move past the edge ends on the edge cell.
  col = ClampCol(col);
  row = ClampRow(row);
  if (col != col_ || row != row_) {
    // A refused cell leaves the selection, the editor and the scroll position as they were.
    if (!CanSelect(col, row)) return;
    HideEditor(true);
    InvalidateSelection();
    col_ = col;
    row_ = row;
    InvalidateSelection();
  }
  // Runs even when the cell did not change. A press of Up on the first row still brings the
  // selection back into view, and reopens the editor under goAlwaysShowEditor.
  ScrollIntoView(col_, row_);
  if (HasOption(goAlwaysShowEditor) && Focused()) ShowEditor(false);
}

// The row is brought in by the smallest scroll of whole rows. A column wider than the room shows
// its left edge. For example, with room 135, a column spanning 130 to 194 and offset 0, the offset
// becomes min(130, 194 − 135) = 59.
void TStringGrid::ScrollIntoView(int col, int row) {
  int page = std::max(1, VisibleRowCount());
  if (row < topRow_)
    SetTopRow(row);
  else if (row >= topRow_ + page)
    SetTopRow(row - page + 1);
  if (col < fixedCols_) return;
  int left = ExtentOfColumns(fixedCols_, col);
  int right = left + colWidths_[col];
  int room = ClientWidth() - FixedWidth();
  if (left < leftOffset_)
    SetLeftOffset(left);
  else if (right > leftOffset_ + room)
    SetLeftOffset(std::min(left, right - room));
}

bool TStringGrid::Navigate(std::uint16_t key, TShiftState shift) {
  // Alt combinations are left unhandled.
  if (shift & (1u << ssAlt)) return false;
  bool ctrl = (shift & (1u << ssCtrl)) != 0;
  int page = std::max(1, VisibleRowCount());
  int col = col_, row = row_;
  switch (key) {
    case VK_UP: --row; break;
    case VK_DOWN: ++row; break;
    case VK_LEFT: --col; break;
    case VK_RIGHT: ++col; break;
    case VK_PRIOR: row -= page; break;
    case VK_NEXT: row += page; break;
    case VK_HOME:
      if (ctrl)
        row = fixedRows_;
      else
        col = fixedCols_;
      break;
    case VK_END:
      if (ctrl)
        row = RowCount() - 1;
      else
        col = colCount_ - 1;
      break;
    case VK_TAB:
      if (!HasOption(goTabs)) return false;
      col += (shift & (1u << ssShift)) ? -1 : 1;
      break;
    // A handled key returns true even when the selection cannot move, as with Up on the first row,
    // so the key is consumed.
    default: return false;
  }
  MoveSelection(col, row);
  return true;
}

void TStringGrid::KeyDown(std::uint16_t& key, TShiftState shift) {
  // The base class handles the key first; a key it clears goes no further.
  TCustomControl::KeyDown(key, shift);
  if (key == 0) return;
  // The order matters. F2 and Enter open the editor; then a character already queued for the key
  // opens it with that character; only then do navigation keys move the selection.
  if (HasOption(goEditing) && (key == VK_F2 || key == VK_RETURN)) {
    ShowEditor(false);
    key = 0;
  } else if (HasOption(goEditing) && TypeQueuedCharacters()) {
    key = 0;
  } else if (Navigate(key, shift)) {
    key = 0;
  }
}

std::intptr_t TStringGrid::DialogCode(const TMessage& m) const {
  // Arrows and characters are always taken from the dialog manager, and Tab only with goTabs.
  std::intptr_t code = DLGC_WANTARROWS | DLGC_WANTCHARS;
  if (HasOption(goTabs)) code |= DLGC_WANTTAB;
  // Enter opens the editor rather than pressing the dialog's default button.
  const MSG* msg = reinterpret_cast<const MSG*>(m.LParam);
  if (HasOption(goEditing) && msg && msg->message == WM_KEYDOWN && msg->wParam == VK_RETURN)
    code |= DLGC_WANTMESSAGE;
  return code;
}

// ---- Scrolling and the mouse

void TStringGrid::VerticalScroll(int code) {
  int page = std::max(1, VisibleRowCount());
  SCROLLINFO si = {};
  si.cbSize = sizeof si;
  si.fMask = SIF_TRACKPOS;
  switch (code) {
    case SB_LINEUP: SetTopRow(topRow_ - 1); break;
    case SB_LINEDOWN: SetTopRow(topRow_ + 1); break;
    case SB_PAGEUP: SetTopRow(topRow_ - page); break;
    case SB_PAGEDOWN: SetTopRow(topRow_ + page); break;
    case SB_TOP: SetTopRow(fixedRows_); break;
    case SB_BOTTOM: SetTopRow(MaxTopRow()); break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION:
      // The message carries only 16 bits of the position; the scroll bar has all 32.
      if (code == SB_THUMBTRACK && !HasOption(goThumbTracking)) break;
      // The track position counts scrollable rows, so fixedRows_ is added back to get a row
      // number.
      GetScrollInfo(Hwnd(Handle()), SB_VERT, &si);
      SetTopRow(si.nTrackPos + fixedRows_);
      break;
  }
}

void TStringGrid::HorizontalScroll(int code) {
  int page = std::max(1, ClientWidth() - FixedWidth());
  SCROLLINFO si = {};
  si.cbSize = sizeof si;
  si.fMask = SIF_TRACKPOS;
  switch (code) {
    case SB_LINELEFT: SetLeftOffset(leftOffset_ - kHorizontalLineStep); break;
    case SB_LINERIGHT: SetLeftOffset(leftOffset_ + kHorizontalLineStep); break;
    case SB_PAGELEFT: SetLeftOffset(leftOffset_ - page); break;
    case SB_PAGERIGHT: SetLeftOffset(leftOffset_ + page); break;
    case SB_LEFT: SetLeftOffset(0); break;
    case SB_RIGHT: SetLeftOffset(MaxLeftOffset()); break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION:
      if (code == SB_THUMBTRACK && !HasOption(goThumbTracking)) break;
      GetScrollInfo(Hwnd(Handle()), SB_HORZ, &si);
      SetLeftOffset(si.nTrackPos);
      break;
  }
}

void TStringGrid::MouseWheel(int delta) {
  wheelDelta_ += delta;
  // Partial deltas from fine-grained wheels add up. Two messages of 60 make one notch of 120. The
  // remainder, negative ones included, waits for the next message.
  int notches = wheelDelta_ / WHEEL_DELTA;
  wheelDelta_ -= notches * WHEEL_DELTA;
  if (notches == 0) return;
  int lines = WheelScrollLines();
  int step = lines == static_cast<int>(WHEEL_PAGESCROLL) ? std::max(1, VisibleRowCount()) : lines;
  // A positive delta scrolls towards the first row.
  SetTopRow(topRow_ - notches * step);
}

void TStringGrid::MouseDown(int x, int y, bool doubleClick) {
  // Focus comes first, so the selection is drawn in its focused colours.
  if (CanFocus() && !Focused()) SetFocus();
  // A press near a border sizes that column instead of selecting. A double click never starts
  // sizing.
  if (HasOption(goColSizing) && !doubleClick) {
    int col = SizingColumnAt(x);
    if (col >= 0) {
      sizingCol_ = col;
      // The grip is the distance from the border to the press, so the border does not jump to the
      // mouse.
      sizingGrip_ = x - (ColumnLeft(col) + colWidths_[col]);
      SetCapture(Hwnd(Handle()));
      return;
    }
  }
  int col = ColumnAt(x), row = RowAt(y);
  // Presses on fixed cells, or beyond the last row or column where the result is -1, select
  // nothing.
  if (col < fixedCols_ || row < fixedRows_) return;
  MoveSelection(col, row);
  // The editor opens only if the selection really reached the cell; OnSelectCell may have refused
  // it.
  if (doubleClick && HasOption(goEditing) && col == col_ && row == row_) ShowEditor(false);
}

void TStringGrid::MouseMove(int x, int y) {
  if (sizingCol_ < 0) return;
  SetCursor(LoadCursorW(nullptr, IDC_SIZEWE));
  // For example, with the column's left edge at 95, a grip of 2 and the mouse at 200, the width
  // becomes 200 − 2 − 95 = 103, and never less than 8.
  SetColWidths(sizingCol_, std::max(kMinSizedColumnWidth, x - sizingGrip_ - ColumnLeft(sizingCol_)));
}

void TStringGrid::EndColumnSizing() {
  if (sizingCol_ < 0) return;
  // Cleared before ReleaseCapture, which sends WM_CAPTURECHANGED, and that handler clears it as
  // well.
  sizingCol_ = -1;
  ReleaseCapture();
}

bool TStringGrid::SetSizingCursor() {
  // While sizing, the sizing cursor stays wherever the mouse is. Otherwise it shows only over a
  // border.
  if (!HasOption(goColSizing)) return false;
  POINT p;
  GetCursorPos(&p);
  ScreenToClient(Hwnd(Handle()), &p);
  if (sizingCol_ < 0 && SizingColumnAt(p.x) < 0) return false;
  SetCursor(LoadCursorW(nullptr, IDC_SIZEWE));
  return true;
}

// A character typed on the grid opens the editor with the character as the new text. The
// grid's window is an ANSI one, which receives letters beyond its code page as question
// marks, so the character is taken from the queue in UTF-16 where it can be: the message
// loop translated the key before it dispatched it.
bool TStringGrid::TypeQueuedCharacters() {
  HWND hwnd = Hwnd(Handle());
  MSG msg;
  // The character is only peeked. If it does not open the editor, it stays queued for normal
  // processing.
  if (!PeekMessageW(&msg, hwnd, WM_CHAR, WM_CHAR, PM_NOREMOVE) || !IsPrintable(msg.wParam))
    return false;
  ShowEditor(true);
  if (!EditorMode()) return false;
  // Every character already queued goes to the editor in UTF-16, so a fast burst of typing lands
  // in the cell.
  while (PeekMessageW(&msg, hwnd, WM_CHAR, WM_CHAR, PM_REMOVE))
    SendMessageW(editor_->Window(), WM_CHAR, msg.wParam, msg.lParam);
  return true;
}

// Reached for characters that the key path did not already take from the queue.
void TStringGrid::CharTyped(TMessage& m) {
  if (!EditorMode()) {
    if (!HasOption(goEditing) || !IsPrintable(m.WParam)) return DefaultHandler(m);
    ShowEditor(true);
    if (!EditorMode()) return;
  }
  // The character is passed to the editor in the form the grid's window received it.
  SendMessageA(editor_->Window(), WM_CHAR, m.WParam, m.LParam);
}

// ---- The editor

bool TStringGrid::EditorMode() const { return editCol_ >= 0; }

void TStringGrid::SetEditorMode(bool value) {
  if (value)
    ShowEditor(false);
  else
    HideEditor(true);
}

void* TStringGrid::EditorHandle() const { return editor_ ? editor_->Window() : nullptr; }

bool TStringGrid::Editing(int col, int row) const {
  return EditorMode() && col == editCol_ && row == editRow_;
}

void TStringGrid::ShowEditor(bool replaceText) {
  // Does nothing without goEditing, or when the editor is already open.
  if (!HasOption(goEditing) || EditorMode()) return;
  // The editor is a child of the grid's window, so that window must exist first.
  HandleNeeded();
  if (!editor_) editor_ = new TInplaceEdit(this);
  ScrollIntoView(col_, row_);
  editCol_ = col_;
  editRow_ = row_;
  // The text before editing is kept so that Escape can restore it.
  textBeforeEdit_ = Cells(col_, row_);
  // editCol_ is set before the text, so the change notification from SetText already copies the
  // new text into the cell.
  editor_->SetText(replaceText ? std::string() : textBeforeEdit_);
  editor_->SetFont(Font()->Handle());
  PlaceEditor();
  HWND edit = editor_->Window();
  ShowWindow(edit, SW_SHOWNA);
  ::SetFocus(edit);
  // An opening keystroke leaves no selection, so the typed characters that follow add to the text.
  // F2, Enter or a double click select the whole text instead.
  SendMessageW(edit, EM_SETSEL, replaceText ? -1 : 0, -1);
  InvalidateCell(editCol_, editRow_);
}

void TStringGrid::HideEditor(bool commit) {
  if (!EditorMode()) return;
  int col = editCol_, row = editRow_;
  std::string text = commit ? editor_->Text() : textBeforeEdit_;
  // Edit mode ends before focus moves. The edit's WM_KILLFOCUS then finds no editor open and does
  // not close it a second time.
  editCol_ = editRow_ = -1;
  if (editor_->Focused()) ::SetFocus(Hwnd(Handle()));
  ShowWindow(editor_->Window(), SW_HIDE);
  // With edit mode over, SetCells repaints the cell. The extra invalidation removes the frame even
  // when the text is unchanged.
  SetCells(col, row, text);
  InvalidateCell(col, row);
}

void TStringGrid::DestroyWnd() {
  // The editor's window is a child of the grid's, so it commits and goes first.
  HideEditor(true);
  delete editor_;
  editor_ = nullptr;
  TCustomControl::DestroyWnd();
}

// The editor sits inside the cell's frame, its text exactly where the cell shows it.
void TStringGrid::PlaceEditor() {
  if (!EditorMode()) return;
  TRect cell = CellBounds(editCol_, editRow_);
  // For example, a row of 24 with text 16 high gives an editor 18 high, starting 3 pixels below
  // the cell's top. Left and right, it keeps one pixel free for the frame.
  int height = std::min(TextHeight() + 2, cell.Height());
  int top = cell.Top + (cell.Height() - height) / 2;
  MoveWindow(editor_->Window(), cell.Left + 1, top, std::max(0, cell.Width() - 2), height, TRUE);
  // Setting the font resets the margins, so they follow every placement.
  int margin = kTextPadding - 1;
  SendMessageW(editor_->Window(), EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN,
               MAKELONG(margin, margin));
}

void TStringGrid::EditorTextChanged() {
  // The cell follows every keystroke, so Cells reads the edited text while the editor is open.
  if (EditorMode()) SetCells(editCol_, editRow_, editor_->Text());
}

void TStringGrid::EditorLostFocus() {
  if (EditorMode()) HideEditor(true);
}

void TStringGrid::EditorKeyDown(std::uint16_t& key, TShiftState shift) {
  // The base class sees the key first; a key it clears falls to the default case and is swallowed.
  TCustomControl::KeyDown(key, shift);
  switch (key) {
    case VK_RETURN:
      HideEditor(true);
      break;
    case VK_ESCAPE:
      HideEditor(false);
      break;
    // Left and Right stay with the edit for moving the caret. Up, Down and the page keys commit
    // and then move the selection.
    case VK_UP:
    case VK_DOWN:
    case VK_PRIOR:
    case VK_NEXT:
      HideEditor(true);
      Navigate(key, shift);
      break;
    case VK_TAB:
      if (!HasOption(goTabs)) return;
      HideEditor(true);
      Navigate(key, shift);
      break;
    default:
      return;
  }
  // Clearing the key keeps the edit from acting on a key the grid has handled.
  key = 0;
}

// ---- Painting

int TStringGrid::TextHeight() {
  // The font is measured on the window's DC, outside painting, to size the editor.
  HDC dc = GetDC(Hwnd(Handle()));
  HGDIOBJ old = SelectObject(dc, Font()->Handle());
  TEXTMETRICW tm;
  GetTextMetricsW(dc, &tm);
  SelectObject(dc, old);
  ReleaseDC(Hwnd(Handle()), dc);
  return static_cast<int>(tm.tmHeight);
}

bool TStringGrid::DrawsSelected(int col, int row) const {
  // The edited cell is covered by the editor and is not drawn as selected.
  if (row != row_ || col < fixedCols_ || Editing(col, row)) return false;
  if (col != col_ && !HasOption(goRowSelect)) return false;
  // Without focus, the selection keeps its highlight only with goDrawFocusSelected.
  return Focused() || HasOption(goDrawFocusSelected);
}

void TStringGrid::Paint(void* dc) {
  HDC hdc = Hdc(dc);
  HGDIOBJ oldFont = SelectObject(hdc, Font()->Handle());
  TEXTMETRICW tm;
  GetTextMetricsW(hdc, &tm);
  // This centres the text. A row of 24 with text 16 high puts it 4 pixels down.
  int textOffset = std::max(0, (defaultRowHeight_ - static_cast<int>(tm.tmHeight)) / 2);
  // The fixed columns are painted first, without clipping.
  PaintRows(dc, 0, fixedCols_ - 1, textOffset);
  // Scrolled columns slide under the fixed ones and must not paint over them.
  int saved = SaveDC(hdc);
  IntersectClipRect(hdc, FixedWidth(), 0, ClientWidth(), ClientHeight());
  PaintRows(dc, fixedCols_, colCount_ - 1, textOffset);
  RestoreDC(hdc, saved);
  PaintBackgroundBeyondCells(dc);
  SelectObject(hdc, oldFont);
}

void TStringGrid::PaintRows(void* dc, int firstCol, int lastCol, int textOffset) {
  RECT clip;
  GetClipBox(Hdc(dc), &clip);
  int lastRow = LastVisibleRow();
  // Steps through the fixed rows and then through the rows on screen, skipping any row or column
  // outside the clip box.
  for (int row = fixedRows_ > 0 ? 0 : topRow_; row <= lastRow; row = NextPaintedRow(row)) {
    int top = RowTop(row);
    if (top >= clip.bottom || top + RowExtent(row) <= clip.top) continue;
    for (int col = firstCol; col <= lastCol; ++col) {
      int left = ColumnLeft(col);
      if (left >= clip.right || left + ColumnExtent(col) <= clip.left) continue;
      PaintCell(dc, col, row, textOffset);
    }
  }
}

// The fixed rows, then the scrollable rows from the top one on.
int TStringGrid::NextPaintedRow(int row) const {
  // For example, with one fixed row and topRow_ 40, painting goes 0, 40, 41 and so on.
  return row + 1 < fixedRows_ ? row + 1 : std::max(row + 1, topRow_);
}

void TStringGrid::PaintCell(void* dc, int col, int row, int textOffset) {
  HDC hdc = Hdc(dc);
  TRect cell = CellBounds(col, row);
  RECT r = ToRect(cell);
  bool fixed = col < fixedCols_ || row < fixedRows_;
  bool selected = DrawsSelected(col, row);
  // Fixed cells use the button face colour; a selected cell uses the highlight colour; any other
  // cell uses the grid's colour.
  TColor back = fixed ? clBtnFace : selected ? clHighlight : Color();
  TColor fore = selected ? clHighlightText : Font()->Color();
  SetBkColor(hdc, ColorToRGB(back));
  SetTextColor(hdc, ColorToRGB(fore));
  std::wstring text = Editing(col, row) ? std::wstring() : Utf8ToWide(Cells(col, row));
  // One opaque call fills the cell and draws its clipped text. The edited cell is drawn empty
  // beneath the editor.
  ExtTextOutW(hdc, r.left + kTextPadding, r.top + textOffset, ETO_CLIPPED | ETO_OPAQUE, &r,
              text.c_str(), static_cast<UINT>(text.size()), nullptr);
  // The focus rectangle marks a single selected cell only while the grid has focus.
  if (selected && Focused() && !HasOption(goRowSelect)) DrawFocusRect(hdc, &r);
  PaintCellLines(dc, col, row, cell);
}

// Each cell draws the grid lines on its right and bottom edges; the editor's cell gets a
// frame in the highlight colour instead, so that the open editor stands out.
void TStringGrid::PaintCellLines(void* dc, int col, int row, const TRect& cell) {
  HDC hdc = Hdc(dc);
  bool fixed = col < fixedCols_ || row < fixedRows_;
  COLORREF line = fixed ? ColorToRGB(clBtnShadow) : kGridLineColor;
  int vertical = VertLineWidth(col), horizontal = HorzLineWidth(row);
  // The right line runs down past the bottom line, so the corner pixel where both meet is drawn
  // too.
  FillSolid(hdc, {cell.Right, cell.Top, cell.Right + vertical, cell.Bottom + horizontal}, line);
  FillSolid(hdc, {cell.Left, cell.Bottom, cell.Right, cell.Bottom + horizontal}, line);
  if (!Editing(col, row)) return;
  // The frame covers the cell and its lines, around the editor that sits one pixel inside it.
  RECT frame = {cell.Left, cell.Top, cell.Right + vertical, cell.Bottom + horizontal};
  HBRUSH brush = CreateSolidBrush(ColorToRGB(clHighlight));
  FrameRect(hdc, &frame, brush);
  DeleteObject(brush);
}

void TStringGrid::PaintBackgroundBeyondCells(void* dc) {
  HDC hdc = Hdc(dc);
  COLORREF back = ColorToRGB(Color());
  int width = ClientWidth(), height = ClientHeight();
  // The area right of the last column. When the columns end under the fixed area, it starts at the
  // fixed width.
  int right = std::max(FixedWidth(), ColumnLeft(colCount_ - 1) + ColumnExtent(colCount_ - 1));
  int lastRow = LastVisibleRow();
  // The area below the last row that is at least partly visible, as wide as the columns.
  int bottom = RowTop(lastRow) + RowExtent(lastRow);
  FillSolid(hdc, {right, 0, width, height}, back);
  FillSolid(hdc, {0, bottom, right, height}, back);
}

void TStringGrid::FontChanged() {
  TCustomControl::FontChanged();
  // The editor uses the grid's font, and its margins are set again by PlaceEditor.
  if (editor_) editor_->SetFont(Font()->Handle());
  PlaceEditor();
}

// ---- Window

void TStringGrid::CreateParams(TCreateParams& params) {
  TCustomControl::CreateParams(params);
  // Adds a sunken client edge around the grid.
  params.ExStyle |= WS_EX_CLIENTEDGE;
}

void TStringGrid::InitializeWindow() {
  TCustomControl::InitializeWindow();
  // The scroll bars need the window to exist, so they are first set here.
  UpdateScrollBars();
}

void TStringGrid::WndProc(TMessage& m) {
  switch (m.Msg) {
    case WM_GETDLGCODE:
      m.Result = DialogCode(m);
      return;
    case WM_ERASEBKGND:
      m.Result = 1;  // Paint covers every pixel; erasing first would only flicker
      return;
    case WM_SIZE:
      // The base class handles the size first. The scroll positions, bars and editor then follow
      // the new client size.
      TCustomControl::WndProc(m);
      ClampScrollPositions();
      UpdateScrollBars();
      PlaceEditor();
      return;
    case WM_VSCROLL:
      // Only the code is taken from the message; thumb positions are read from the bar in full.
      VerticalScroll(LOWORD(m.WParam));
      return;
    case WM_HSCROLL:
      HorizontalScroll(LOWORD(m.WParam));
      return;
    case WM_MOUSEWHEEL:
      MouseWheel(GET_WHEEL_DELTA_WPARAM(m.WParam));
      return;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      MouseDown(GET_X_LPARAM(m.LParam), GET_Y_LPARAM(m.LParam), m.Msg == WM_LBUTTONDBLCLK);
      return;
    case WM_MOUSEMOVE:
      MouseMove(GET_X_LPARAM(m.LParam), GET_Y_LPARAM(m.LParam));
      return;
    case WM_LBUTTONUP:
      EndColumnSizing();
      return;
    case WM_CAPTURECHANGED:
      // A lost capture ends sizing. The base class still gets the message.
      sizingCol_ = -1;
      break;
    case WM_SETCURSOR:
      // Only over the client area; borders and scroll bars keep their own cursors.
      if (LOWORD(m.LParam) == HTCLIENT && SetSizingCursor()) {
        m.Result = TRUE;
        return;
      }
      break;
    case WM_CHAR:
      CharTyped(m);
      return;
    case WM_COMMAND:
      // Of the editor's notifications only EN_CHANGE is acted on; the others are swallowed.
      if (editor_ && reinterpret_cast<HWND>(m.LParam) == editor_->Window()) {
        if (HIWORD(m.WParam) == EN_CHANGE) EditorTextChanged();
        return;
      }
      break;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      // The selection's colours depend on focus, so it is repainted on every focus change before
      // the base class handles it.
      InvalidateSelection();
      break;
    case WM_GRID_UPDATESCROLLBARS:
      UpdateScrollBars();
      return;
  }
  TCustomControl::WndProc(m);
}
