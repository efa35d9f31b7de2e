// The string grid in real windows: storage of many rows, selection by keys and mouse,
// scrolling, column sizing, in-place editing, repainting, and what it shows on screen.
#include <windows.h>

#include <gtest/gtest.h>

#include <psapi.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "Forms.h"
#include "Grids.h"
#include "Screenshot.h"
#include "StdCtrls.h"
#include "TestFiles.h"
#include "ToolkitTestStart.h"
#include "TypInfo.h"

namespace {

HWND Hwnd(void* handle) { return static_cast<HWND>(handle); }

void Pump() { Application->ProcessMessages(); }

// Sends a key press as the keyboard would deliver it, with Ctrl or Shift held for the
// moment of the message.
void PressKey(void* window, WORD key, TShiftState shift = 0) {
  // The high bit of a key's entry marks it as down; the grid's handler reads this table, so Ctrl
  // and Shift count as held only while SendMessageW below runs.
  BYTE state[256];
  GetKeyboardState(state);
  // Saved so the keys' real state comes back afterwards, whatever the shift argument set.
  BYTE savedCtrl = state[VK_CONTROL], savedShift = state[VK_SHIFT];
  if (shift & (1u << ssCtrl)) state[VK_CONTROL] |= 0x80;
  if (shift & (1u << ssShift)) state[VK_SHIFT] |= 0x80;
  SetKeyboardState(state);
  // Sent, not posted, so the grid has handled the key before the state is restored; an lParam of 1
  // is a repeat count of one.
  SendMessageW(Hwnd(window), WM_KEYDOWN, key, 1);
  state[VK_CONTROL] = savedCtrl;
  state[VK_SHIFT] = savedShift;
  SetKeyboardState(state);
}

// The character goes straight to the window procedure, as if TranslateMessage had made it from a
// key.
void TypeChar(void* window, char c) { SendMessageW(Hwnd(window), WM_CHAR, c, 1); }

void MouseMessage(void* window, UINT msg, int x, int y) {
  // Down and move messages report the left button held; the up message reports no button, since it
  // is released by then.
  SendMessageW(Hwnd(window), msg, msg == WM_LBUTTONUP ? 0 : MK_LBUTTON, MAKELPARAM(x, y));
}

// The delta sits in the high word as a signed 16-bit value, with zero key flags in the low word;
// -120 stored as a WORD is 65416, which the receiver reads back as -120.
WPARAM WheelParam(int delta) { return MAKEWPARAM(0, static_cast<WORD>(static_cast<short>(delta))); }

std::string WindowText(void* window) {
  char buffer[1024];
  // n is the count of characters copied, zero for an empty text, so the string never takes the
  // buffer's unused tail.
  int n = GetWindowTextA(Hwnd(window), buffer, sizeof buffer);
  return std::string(buffer, n);
}

std::string SamplePath(int i) {
  // A long, path-like text that differs per row, so each cell can be checked against its row
  // number.
  return "C:\\Users\\Someone\\Pictures\\2019\\Holiday\\IMG_" + std::to_string(i) + ".jpg";
}

// The memory the process has committed, which rows held by the grid would raise.
std::size_t CommittedBytes() {
  PROCESS_MEMORY_COUNTERS counters = {};
  counters.cb = sizeof counters;
  GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters);
  // PagefileUsage is the process's commit charge in bytes.
  return counters.PagefileUsage;
}

// Integer midpoint: a cell from 200 to 401 gives 300.
int CenterX(const TRect& r) { return (r.Left + r.Right) / 2; }
int CenterY(const TRect& r) { return (r.Top + r.Bottom) / 2; }

class GridTest : public ::testing::Test {
 protected:
  // Starts the toolkit once for the whole suite, before any window is made.
  static void SetUpTestSuite() { StartToolkitForWindowTests(); }

  void SetUp() override {
    form_ = new TForm(nullptr);
    form_->SetLeft(40);
    form_->SetTop(40);
    form_->SetClientWidth(500);
    form_->SetClientHeight(300);
    form_->SetCaption("Grid test");
    grid_ = new TStringGrid(form_);
    grid_->SetParent(form_);
    grid_->SetBounds(10, 10, 480, 280);
    // With no fixed rows or columns, cell (0, 0) can be selected and row numbers count from the
    // top of the client area.
    grid_->SetFixedCols(0);
    grid_->SetFixedRows(0);
    grid_->SetColCount(2);
    grid_->SetRowCount(1);
    grid_->SetDefaultColWidth(200);
    grid_->SetDefaultRowHeight(20);
    form_->Show();
    // The form must be in the foreground for keyboard focus to reach the grid; the focus and key
    // tests rely on it.
    SetForegroundWindow(Hwnd(form_->Handle()));
    grid_->SetFocus();
    Pump();
  }

  void TearDown() override {
    // The grid was made with the form as owner and parent, so only the form is deleted here.
    delete form_;
    Pump();
  }

  // The row count is set first, since cells outside the rows are not stored; column 1 gets the
  // row's path plus .copy so the two columns differ.
  void FillRows(int count) {
    grid_->SetRowCount(count);
    for (int row = 0; row < count; ++row) {
      grid_->SetCells(0, row, SamplePath(row));
      grid_->SetCells(1, row, SamplePath(row) + ".copy");
    }
    Pump();
  }

  void EnableOptions(std::initializer_list<TGridOption> options) {
    // ORs into the current options so earlier ones stay; SetOptions alone replaces them all.
    grid_->SetOptions(grid_->Options() | GridOptionsOf(options));
  }

  void ExpectSelectionInView() const {
    // The selected row must lie in [TopRow, TopRow + VisibleRowCount): with top row 10 and 13
    // visible rows, rows 10 to 22 pass.
    EXPECT_LE(grid_->TopRow(), grid_->Row());
    EXPECT_LT(grid_->Row(), grid_->TopRow() + grid_->VisibleRowCount());
  }

  SCROLLINFO VerticalScrollInfo() {
    SCROLLINFO si = {};
    si.cbSize = sizeof si;
    // SIF_ALL fills range, page, position and track position, all 32-bit, unlike the 16-bit
    // position a WM_VSCROLL message carries.
    si.fMask = SIF_ALL;
    GetScrollInfo(Hwnd(grid_->Handle()), SB_VERT, &si);
    return si;
  }

  TForm* form_ = nullptr;
  TStringGrid* grid_ = nullptr;
};

TEST_F(GridTest, CellsReadBackWhatWasWrittenAndOutsideTheGridReadEmpty) {
  grid_->SetRowCount(3);
  grid_->SetCells(1, 2, "x");
  // Column 5 and row 5 lie outside both counts; the checks on ColCount and RowCount below show
  // this write did not grow the grid.
  grid_->SetCells(5, 5, "ignored");
  struct Case {
    int col, row;
    const char* expected;
  } cases[] = {{1, 2, "x"}, {0, 2, ""}, {2, 0, ""}, {0, 3, ""}, {-1, 0, ""}, {0, -1, ""}};
  for (const Case& c : cases)
    EXPECT_EQ(grid_->Cells(c.col, c.row), c.expected) << c.col << "," << c.row;
  EXPECT_EQ(grid_->ColCount(), 2);
  EXPECT_EQ(grid_->RowCount(), 3);
}

TEST_F(GridTest, ShrinkingDropsTheCellsThatLeaveAndGrowingBringsEmptyOnes) {
  grid_->SetRowCount(3);
  grid_->SetCells(1, 2, "row two");
  grid_->SetCells(1, 0, "column one");
  // Dropping row 2 and adding it back must give an empty cell, not the old text.
  grid_->SetRowCount(2);
  grid_->SetRowCount(3);
  EXPECT_EQ(grid_->Cells(1, 2), "");
  grid_->SetColCount(1);
  grid_->SetColCount(2);
  EXPECT_EQ(grid_->Cells(1, 0), "");
  // A row count of zero is raised to one.
  grid_->SetRowCount(0);
  EXPECT_EQ(grid_->RowCount(), 1);
}

TEST_F(GridTest, FiveHundredThousandRowsAreAddedOneByOne) {
  constexpr int kRows = 500000;
  auto start = std::chrono::steady_clock::now();
  for (int row = 0; row < kRows; ++row) {
    // The row count grows by one before each row's cells are set, as a loader appending rows would
    // do; this is what the first time span measures.
    grid_->SetRowCount(row + 1);
    grid_->SetCells(0, row, SamplePath(row));
    grid_->SetCells(1, row, SamplePath(row) + ".copy");
  }
  auto filled = std::chrono::steady_clock::now();
  Pump();
  // UpdateWindow paints what is pending now, so the second time span covers the first display.
  UpdateWindow(Hwnd(grid_->Handle()));
  auto shown = std::chrono::steady_clock::now();
  auto ms = [](auto d) { return std::chrono::duration_cast<std::chrono::milliseconds>(d).count(); };
  std::printf("[ timing ] %d rows of two cells set one by one: %lld ms, then shown: %lld ms\n",
              kRows, static_cast<long long>(ms(filled - start)),
              static_cast<long long>(ms(shown - filled)));
  // RecordProperty adds the fill time to this test's entry in the report gtest writes.
  RecordProperty("fill_ms", static_cast<int>(ms(filled - start)));

  EXPECT_EQ(grid_->RowCount(), kRows);
  EXPECT_EQ(grid_->Cells(0, 0), SamplePath(0));
  EXPECT_EQ(grid_->Cells(1, kRows - 1), SamplePath(kRows - 1) + ".copy");
  // The scroll bar spans all rows, far beyond the 16 bits of a scroll message.
  EXPECT_EQ(VerticalScrollInfo().nMax, kRows - 1);
}

// Fifty million rows, as one class of ten thousand identical files gives: the source
// supplies the texts, the grid keeps only what was set or edited.
TEST_F(GridTest, ASourceShowsFiftyMillionRowsAndSetCellsStayApart) {
  // 50,000,000 rows: even one byte per row would commit about 48 MiB, three times the 16 MiB
  // allowed below.
  constexpr int kRows = 50000000;
  const std::size_t before = CommittedBytes();
  grid_->SetRowCount(kRows);
  // The source gives a cell's text where the grid holds none of its own: the path in column 0, the
  // path plus .copy in column 1.
  grid_->SetCellSource([](int col, int row) { return SamplePath(row) + (col ? ".copy" : ""); });
  PressKey(grid_->Handle(), VK_END, 1u << ssCtrl);
  Pump();
  // 16u << 20 is 16,777,216 bytes.
  EXPECT_LT(CommittedBytes(), before + (16u << 20))
      << "the rows hold memory of their own";

  EXPECT_EQ(grid_->Row(), kRows - 1);
  ExpectSelectionInView();
  EXPECT_EQ(VerticalScrollInfo().nMax, kRows - 1);
  EXPECT_EQ(grid_->Cells(1, kRows - 1), SamplePath(kRows - 1) + ".copy");
  EXPECT_EQ(grid_->Cells(2, 0), "");  // beyond the columns the source is not asked

  // A set cell, an emptied one and an edited one show their own texts over the source's.
  EnableOptions({goEditing});
  grid_->SetCells(0, 7, "set");
  grid_->SetCells(1, 7, "");
  // The selection is still on the last row after Ctrl+End, so the edit lands in cell (0, kRows -
  // 1).
  grid_->SetCol(0);
  PressKey(grid_->Handle(), VK_F2);
  // A start of -1 removes the selection F2 made, so the typed character is appended instead of
  // replacing the text.
  SendMessageW(Hwnd(grid_->EditorHandle()), EM_SETSEL, -1, -1);
  TypeChar(grid_->EditorHandle(), '!');
  // Enter closes the editor and keeps the edited text as the cell's own.
  PressKey(grid_->EditorHandle(), VK_RETURN);
  const std::string edited = SamplePath(kRows - 1) + "!";
  EXPECT_EQ(grid_->Cells(0, kRows - 1), edited);
  EXPECT_EQ(grid_->Cells(0, 7), "set");
  EXPECT_EQ(grid_->Cells(1, 7), "");
  // Row 8 has no own cells, so the source's text shows.
  EXPECT_EQ(grid_->Cells(0, 8), SamplePath(8));
  std::vector<TGridCoord> own = grid_->OwnCells();
  // The test relies on no order from OwnCells; sorting by row, then column, makes the comparison
  // exact.
  std::sort(own.begin(), own.end(), [](TGridCoord a, TGridCoord b) {
    return std::pair(a.Y, a.X) < std::pair(b.Y, b.X);
  });
  // TGridCoord lists X, the column, before Y, the row; the emptied cell counts as own too.
  EXPECT_EQ(own, (std::vector<TGridCoord>{{0, 7}, {1, 7}, {0, kRows - 1}}));
  EXPECT_TRUE(SaveWindowScreenshot(form_->Handle(), ArtifactFolder() + "\\grid-source-end.png"));

  // Rows that leave take their own cells along; without the source only own cells remain.
  grid_->SetRowCount(8);
  // Cutting to 8 rows removes the edit on the last row and leaves the two cells of row 7.
  EXPECT_EQ(grid_->OwnCells().size(), 2u);
  grid_->SetCellSource(nullptr);
  EXPECT_EQ(grid_->Cells(0, 7), "set");
  // Row 6 has no own cell and no source is set, so it reads empty.
  EXPECT_EQ(grid_->Cells(0, 6), "");
  // A cell set empty over the old source does not hide the next source's text.
  grid_->SetCellSource([](int, int row) { return "next " + std::to_string(row); });
  EXPECT_EQ(grid_->Cells(1, 7), "next 7");
  EXPECT_EQ(grid_->Cells(0, 7), "set");
}

// Traced from (0, 0): Right at the last column, and Up, Down or Page Up at an end, leave the
// selection in place; End and Home go to the last and first column, and with Ctrl to the last and
// first row, keeping the column.
TEST_F(GridTest, KeysMoveTheSelectionAndKeepItInView) {
  FillRows(1000);
  const int page = grid_->VisibleRowCount();
  // Page Down from row 2 must move more than one row for the steps to tell paging from single
  // steps.
  ASSERT_GT(page, 2);
  const TShiftState ctrl = 1u << ssCtrl;
  struct Step {
    WORD key;
    TShiftState shift;
    int col, row;
  } steps[] = {
      {VK_DOWN, 0, 0, 1},         {VK_DOWN, 0, 0, 2},           {VK_RIGHT, 0, 1, 2},
      {VK_RIGHT, 0, 1, 2},        {VK_LEFT, 0, 0, 2},           {VK_NEXT, 0, 0, 2 + page},
      {VK_PRIOR, 0, 0, 2},        {VK_END, 0, 1, 2},            {VK_HOME, 0, 0, 2},
      {VK_END, ctrl, 0, 999},     {VK_DOWN, 0, 0, 999},         {VK_UP, 0, 0, 998},
      {VK_HOME, ctrl, 0, 0},      {VK_UP, 0, 0, 0},             {VK_PRIOR, 0, 0, 0},
  };
  for (const Step& s : steps) {
    PressKey(grid_->Handle(), s.key, s.shift);
    // Labels the expectations below with the key's virtual-key code.
    SCOPED_TRACE("key " + std::to_string(s.key) + (s.shift ? " with Ctrl" : ""));
    EXPECT_EQ(grid_->Col(), s.col);
    EXPECT_EQ(grid_->Row(), s.row);
    ExpectSelectionInView();
  }
}

TEST_F(GridTest, CtrlEndScrollsTheLastOf300000RowsIntoView) {
  constexpr int kRows = 300000;
  FillRows(kRows);
  PressKey(grid_->Handle(), VK_END, 1u << ssCtrl);
  EXPECT_EQ(grid_->Row(), kRows - 1);
  // The last row sits at the bottom of the view: with 13 whole rows visible, the top row is
  // 299,987.
  EXPECT_EQ(grid_->TopRow(), kRows - grid_->VisibleRowCount());
  ExpectSelectionInView();
  Pump();
  // The scroll bar's position follows the top row, here far above 65535.
  EXPECT_EQ(VerticalScrollInfo().nPos, grid_->TopRow());
  // The last row's rectangle must not be empty.
  EXPECT_GT(grid_->CellRect(0, kRows - 1).Height(), 0);
}

TEST_F(GridTest, ScrollBarMessagesMoveTheTopRow) {
  constexpr int kRows = 100000;
  FillRows(kRows);
  // The highest top row that still fills the view; SB_BOTTOM scrolls there, not to the last row
  // itself.
  const int last = kRows - grid_->VisibleRowCount();
  struct Case {
    WORD code;
    int expectedTop;
  } cases[] = {{SB_BOTTOM, last},    {SB_LINEUP, last - 1},
               {SB_PAGEUP, last - 1 - grid_->VisibleRowCount()},
               {SB_TOP, 0},          {SB_LINEUP, 0},
               {SB_LINEDOWN, 1},     {SB_PAGEDOWN, 1 + grid_->VisibleRowCount()}};
  // Each case starts from the top row the one before left: SB_LINEUP at 0 stays at 0, and
  // SB_LINEDOWN then gives 1.
  for (const Case& c : cases) {
    // The position in the high word is zero; none of these codes uses it.
    SendMessageW(Hwnd(grid_->Handle()), WM_VSCROLL, MAKEWPARAM(c.code, 0), 0);
    EXPECT_EQ(grid_->TopRow(), c.expectedTop) << "scroll code " << c.code;
    EXPECT_EQ(VerticalScrollInfo().nPos, c.expectedTop) << "scroll code " << c.code;
  }
}

// Drags the vertical scroll bar's thumb to the middle of its track with the system's own
// mouse input, and waits until the grid has seen the end of the drag.
void DragThumbToMiddle(HWND hwnd) {
  SCROLLBARINFO bar = {};
  bar.cbSize = sizeof bar;
  // The bar comes in screen coordinates, the thumb's top and bottom as offsets from the bar's top.
  ASSERT_TRUE(GetScrollBarInfo(hwnd, OBJID_VSCROLL, &bar));
  const int x = (bar.rcScrollBar.left + bar.rcScrollBar.right) / 2;
  // The middle of the thumb, where the press must land to start a drag.
  const int thumbY = bar.rcScrollBar.top + (bar.xyThumbTop + bar.xyThumbBottom) / 2;
  const int middleY = (bar.rcScrollBar.top + bar.rcScrollBar.bottom) / 2;
  // Absolute input is scaled to 0..65536 over the primary screen; the +1 keeps truncation from
  // landing a pixel short. On a screen 1080 high, y = 540 becomes 32769.
  auto absolute = [](int v, int extent) { return static_cast<LONG>(v * 65536 / extent + 1); };
  const int screenW = GetSystemMetrics(SM_CXSCREEN), screenH = GetSystemMetrics(SM_CYSCREEN);
  const DWORD moveFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
  // Move onto the thumb, press, move halfway, move to the middle, release; the halfway step gives
  // the grid at least one tracking move before the thumb stops.
  struct Step {
    int y;
    DWORD flags;
  } steps[] = {{thumbY, moveFlags},
               {thumbY, moveFlags | MOUSEEVENTF_LEFTDOWN},
               {(thumbY + middleY) / 2, moveFlags},
               {middleY, moveFlags},
               {middleY, moveFlags | MOUSEEVENTF_LEFTUP}};
  std::vector<INPUT> inputs;
  for (const Step& step : steps) {
    INPUT input = {};
    input.type = INPUT_MOUSE;
    input.mi.dx = absolute(x, screenW);
    input.mi.dy = absolute(step.y, screenH);
    input.mi.dwFlags = step.flags;
    inputs.push_back(input);
  }
  // SendInput queues the events as real mouse input; the scroll bar's drag only runs once the
  // grid's messages are handled by the pumping below.
  SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
  // Pumps for at least 100 ms and until the left button is seen up, at most about a second;
  // GetAsyncKeyState is negative while the button is down.
  for (int i = 0; i < 50 && (GetAsyncKeyState(VK_LBUTTON) < 0 || i < 5); ++i) {
    Pump();
    Sleep(20);
  }
}

// The top row right after each thumb-tracking message that the grid handled.
class ThumbTrackRecorder {
 public:
  // A hook procedure gets no context pointer, so the grid and the list are static, and only one
  // recorder may exist at a time; constructing one clears what an earlier one recorded.
  explicit ThumbTrackRecorder(TStringGrid* grid) {
    grid_ = grid;
    topRows_.clear();
    // WH_CALLWNDPROCRET runs Record after the window procedure returns, so TopRow there shows the
    // grid's handling of the message; the hook sees only this thread's windows.
    hook_ = SetWindowsHookExW(WH_CALLWNDPROCRET, &Record, nullptr, GetCurrentThreadId());
  }
  ~ThumbTrackRecorder() { UnhookWindowsHookEx(hook_); }
  const std::vector<int>& TopRows() const { return topRows_; }

 private:
  static LRESULT CALLBACK Record(int code, WPARAM wParam, LPARAM lParam) {
    const auto* call = reinterpret_cast<const CWPRETSTRUCT*>(lParam);
    // Only SB_THUMBTRACK messages sent to the grid count; every other message passes through
    // unrecorded.
    if (code == HC_ACTION && call->message == WM_VSCROLL && LOWORD(call->wParam) == SB_THUMBTRACK &&
        call->hwnd == Hwnd(grid_->Handle()))
      topRows_.push_back(grid_->TopRow());
    // Passes the call on to any other hook in the chain.
    return CallNextHookEx(nullptr, code, wParam, lParam);
  }

  static inline TStringGrid* grid_ = nullptr;
  static inline std::vector<int> topRows_;
  HHOOK hook_;
};

TEST_F(GridTest, DraggingTheScrollThumbReachesRowsBeyond65535) {
  constexpr int kRows = 300000;
  FillRows(kRows);
  for (bool tracking : {true, false}) {
    SCOPED_TRACE(tracking ? "with goThumbTracking" : "without goThumbTracking");
    // SetOptions replaces the options, so the second pass runs with none at all.
    grid_->SetOptions(tracking ? GridOptionsOf({goThumbTracking}) : 0);
    grid_->SetTopRow(0);
    ThumbTrackRecorder recorder(grid_);
    DragThumbToMiddle(Hwnd(grid_->Handle()));
    // A top row above 65535 cannot come from the 16-bit position in the message alone.
    EXPECT_GT(grid_->TopRow(), 65535);
    // Within a tenth of the middle: for 300,000 rows, a top row from 120,001 to 179,999.
    EXPECT_LT(std::abs(grid_->TopRow() - kRows / 2), kRows / 10);
    EXPECT_EQ(VerticalScrollInfo().nPos, grid_->TopRow());
    // With tracking the rows follow the thumb during the drag; without, only at its end.
    ASSERT_FALSE(recorder.TopRows().empty());
    // With tracking, the top row has left 0 by the last track message; without it, the rows stay
    // at 0 until the drag ends.
    EXPECT_EQ(recorder.TopRows().back() > 0, tracking);
  }
}

TEST_F(GridTest, MouseWheelScrollsByTheSystemsLineCount) {
  FillRows(1000);
  // Three lines is kept if the system setting can't be read.
  UINT lines = 3;
  SystemParametersInfoW(SPI_GETWHEELSCROLLLINES, 0, &lines, 0);
  HWND hwnd = Hwnd(grid_->Handle());
  // One notch toward the user scrolls down by the system's line count.
  SendMessageW(hwnd, WM_MOUSEWHEEL, WheelParam(-WHEEL_DELTA), 0);
  EXPECT_EQ(grid_->TopRow(), static_cast<int>(lines));
  SendMessageW(hwnd, WM_MOUSEWHEEL, WheelParam(-WHEEL_DELTA / 2), 0);
  EXPECT_EQ(grid_->TopRow(), static_cast<int>(lines));  // half a notch waits for the other half
  SendMessageW(hwnd, WM_MOUSEWHEEL, WheelParam(-WHEEL_DELTA / 2), 0);
  EXPECT_EQ(grid_->TopRow(), static_cast<int>(2 * lines));
  // Four notches up ask for more than the 2 × lines scrolled so far, so the top row stops at 0.
  SendMessageW(hwnd, WM_MOUSEWHEEL, WheelParam(4 * WHEEL_DELTA), 0);
  EXPECT_EQ(grid_->TopRow(), 0);
  EXPECT_EQ(grid_->Row(), 0);  // the wheel moves the view, not the selection
}

TEST_F(GridTest, ClickSelectsTheCellUnderTheMouseAndFocusesTheGrid) {
  FillRows(50);
  // Focus moves to the form first, so the click must bring it back to the grid.
  SetFocus(Hwnd(form_->Handle()));
  ASSERT_FALSE(grid_->Focused());
  TRect cell = grid_->CellRect(1, 4);
  MouseMessage(grid_->Handle(), WM_LBUTTONDOWN, CenterX(cell), CenterY(cell));
  MouseMessage(grid_->Handle(), WM_LBUTTONUP, CenterX(cell), CenterY(cell));
  EXPECT_EQ(grid_->Col(), 1);
  EXPECT_EQ(grid_->Row(), 4);
  EXPECT_TRUE(grid_->Focused());
}

TEST_F(GridTest, DraggingAColumnBorderResizesTheColumnWhileTheMouseMoves) {
  FillRows(20);
  EnableOptions({goColSizing});
  // With the fixture's default widths this is 200.
  const int border = grid_->ColWidths(0);  // column 0 starts at the left edge
  struct Case {
    int grabX, moveX;
  } cases[] = {{border, border + 60}, {border + 2, border + 40}, {border - 3, border - 100}};
  // The width becomes the old one plus the distance moved from the grab point: grabbing at 197 and
  // moving to 100 gives 200 + 100 - 197 = 103.
  for (const Case& c : cases) {
    // Each case starts from the same width, since the one before changed it.
    grid_->SetColWidths(0, border);
    MouseMessage(grid_->Handle(), WM_LBUTTONDOWN, c.grabX, 30);
    MouseMessage(grid_->Handle(), WM_MOUSEMOVE, c.moveX, 30);
    EXPECT_EQ(grid_->ColWidths(0), border + c.moveX - c.grabX) << "grabbed at " << c.grabX;
    MouseMessage(grid_->Handle(), WM_LBUTTONUP, c.moveX, 30);
    // A move after release must not keep sizing.
    MouseMessage(grid_->Handle(), WM_MOUSEMOVE, c.moveX + 50, 30);
    EXPECT_EQ(grid_->ColWidths(0), border + c.moveX - c.grabX) << "after release";
  }
}

TEST_F(GridTest, AClickAwayFromABorderOrWithoutColumnSizingSelectsInstead) {
  FillRows(20);
  const int border = grid_->ColWidths(0);
  struct Case {
    bool sizing;
    int x;
  } cases[] = {{true, border - 10}, {false, border - 1}};
  // Ten pixels left of the border is too far to grab it even with goColSizing; without
  // goColSizing, one pixel away also selects.
  for (const Case& c : cases) {
    grid_->SetOptions(c.sizing ? GridOptionsOf({goColSizing}) : 0);
    // Starts on another row so the click is seen to move the selection.
    grid_->SetRow(5);
    MouseMessage(grid_->Handle(), WM_LBUTTONDOWN, c.x, 30);
    MouseMessage(grid_->Handle(), WM_MOUSEMOVE, c.x + 80, 30);
    MouseMessage(grid_->Handle(), WM_LBUTTONUP, c.x + 80, 30);
    EXPECT_EQ(grid_->ColWidths(0), border);
    EXPECT_EQ(grid_->Row(), 1);  // y = 30 lies in the second row
  }
}

TEST_F(GridTest, WideColumnsScrollHorizontallyToShowTheSelectedOne) {
  FillRows(20);
  grid_->SetColWidths(0, 400);
  grid_->SetColWidths(1, 400);
  Pump();
  // End without Ctrl selects the last column, which the grid must scroll into view.
  PressKey(grid_->Handle(), VK_END);
  EXPECT_EQ(grid_->Col(), 1);
  EXPECT_GT(grid_->LeftOffset(), 0);
  TRect cell = grid_->CellRect(1, grid_->Row());
  // The selected column's right edge fits within the client width.
  EXPECT_LE(cell.Right, grid_->ClientWidth());
  PressKey(grid_->Handle(), VK_HOME);
  EXPECT_EQ(grid_->LeftOffset(), 0);
  // SB_RIGHT scrolls as far right as the columns allow.
  SendMessageW(Hwnd(grid_->Handle()), WM_HSCROLL, MAKEWPARAM(SB_RIGHT, 0), 0);
  EXPECT_EQ(grid_->LeftOffset(), 802 - grid_->ClientWidth());  // two columns and their lines
}

// One way of opening the editor on cell (1, 3), and the text the editor then holds.
struct EditorOpening {
  const char* name;
  std::function<void(TStringGrid*)> open;
  std::string editorText;  // what the editor holds once open
};

class GridEditingTest : public GridTest {
 protected:
  // Every editing test starts on cell (1, 3) holding abc, with ten filled rows and goEditing on.
  void SetUp() override {
    GridTest::SetUp();
    FillRows(10);
    EnableOptions({goEditing});
    grid_->SetCells(1, 3, "abc");
    grid_->SetCol(1);
    grid_->SetRow(3);
  }

  void* Editor() const { return grid_->EditorHandle(); }
};

TEST_F(GridEditingTest, EveryWayOfOpeningTheEditorStoresEachChangeAtOnce) {
  // Typing a character opens the editor with that character in place of the text; the other three
  // ways keep abc.
  const EditorOpening openings[] = {
      {"F2", [](TStringGrid* g) { PressKey(g->Handle(), VK_F2); }, "abc"},
      {"Enter", [](TStringGrid* g) { PressKey(g->Handle(), VK_RETURN); }, "abc"},
      {"double click",
       [](TStringGrid* g) {
         TRect r = g->CellRect(1, 3);
         MouseMessage(g->Handle(), WM_LBUTTONDBLCLK, CenterX(r), CenterY(r));
       },
       "abc"},
      {"typing", [](TStringGrid* g) { TypeChar(g->Handle(), 'x'); }, "x"},
  };
  for (const EditorOpening& opening : openings) {
    SCOPED_TRACE(opening.name);
    // Reset each round, since the round before left its edit in the cell.
    grid_->SetCells(1, 3, "abc");
    opening.open(grid_);
    ASSERT_TRUE(grid_->EditorMode());
    ASSERT_NE(Editor(), nullptr);
    EXPECT_EQ(GetFocus(), Hwnd(Editor()));
    EXPECT_EQ(WindowText(Editor()), opening.editorText);
    // The cell already equals the editor's text while editing, before any commit.
    EXPECT_EQ(grid_->Cells(1, 3), opening.editorText);
    SendMessageW(Hwnd(Editor()), EM_SETSEL, -1, -1);
    TypeChar(Editor(), 'Z');
    EXPECT_EQ(grid_->Cells(1, 3), opening.editorText + "Z");
    PressKey(Editor(), VK_RETURN);
    EXPECT_FALSE(grid_->EditorMode());
    EXPECT_EQ(grid_->Cells(1, 3), opening.editorText + "Z");
    // Closing the editor with Enter returns focus to the grid.
    EXPECT_TRUE(grid_->Focused());
  }
}

TEST_F(GridEditingTest, EscapeRestoresTheTextTheCellHadBefore) {
  PressKey(grid_->Handle(), VK_F2);
  TypeChar(Editor(), 'Q');
  ASSERT_EQ(grid_->Cells(1, 3), "Q");  // F2 selects all, so typing replaces
  // Escape brings back abc, although the cell held Q while the editor was open.
  PressKey(Editor(), VK_ESCAPE);
  EXPECT_FALSE(grid_->EditorMode());
  EXPECT_EQ(grid_->Cells(1, 3), "abc");
}

TEST_F(GridEditingTest, ClickingAnotherCellClosesTheEditorAndKeepsTheText) {
  // Typing opens the editor with n; no commit key comes before the click.
  TypeChar(grid_->Handle(), 'n');
  TRect other = grid_->CellRect(0, 5);
  MouseMessage(grid_->Handle(), WM_LBUTTONDOWN, CenterX(other), CenterY(other));
  EXPECT_FALSE(grid_->EditorMode());
  EXPECT_EQ(grid_->Cells(1, 3), "n");
  EXPECT_EQ(grid_->Row(), 5);
  EXPECT_TRUE(grid_->Focused());
}

TEST_F(GridEditingTest, ArrowDownInTheEditorCommitsAndMovesOn) {
  PressKey(grid_->Handle(), VK_F2);
  TypeChar(Editor(), 'd');
  // Down commits the edit and moves the selection from row 3 to row 4.
  PressKey(Editor(), VK_DOWN);
  EXPECT_FALSE(grid_->EditorMode());
  EXPECT_EQ(grid_->Cells(1, 3), "d");
  EXPECT_EQ(grid_->Row(), 4);
}

TEST_F(GridEditingTest, TextBeyondAsciiSurvivesTheEditor) {
  // Letters beyond ASCII in a narrow string; the editor's wide text must show the same letters,
  // and an edit must bring them back intact.
  const std::string folder = "C:\\Папки\\Äpfel";
  grid_->SetCells(1, 3, folder);
  PressKey(grid_->Handle(), VK_F2);
  wchar_t shown[64];
  GetWindowTextW(Hwnd(Editor()), shown, 64);
  EXPECT_EQ(std::wstring(shown), L"C:\\Папки\\Äpfel");
  SendMessageW(Hwnd(Editor()), EM_SETSEL, -1, -1);
  TypeChar(Editor(), '!');
  PressKey(Editor(), VK_RETURN);
  EXPECT_EQ(grid_->Cells(1, 3), folder + "!");
}

TEST_F(GridEditingTest, LettersBeyondAsciiTypedIntoTheEditorArrive) {
  PressKey(grid_->Handle(), VK_F2);
  // Wide characters sent to the editor's wide window procedure; the narrow cell text must hold
  // both letters.
  SendMessageW(Hwnd(Editor()), WM_CHAR, L'Ж', 1);
  SendMessageW(Hwnd(Editor()), WM_CHAR, L'ä', 1);
  EXPECT_EQ(grid_->Cells(1, 3), "Жä");
}

TEST_F(GridEditingTest, TypingALetterBeyondAsciiOpensTheEditorWithIt) {
  // As the message loop delivers a key: translated into its character first, then dispatched.
  PostMessageW(Hwnd(grid_->Handle()), WM_CHAR, L'Ж', 1);
  PressKey(grid_->Handle(), 'X');
  ASSERT_TRUE(grid_->EditorMode());
  // Checked before any pump: handling the key-down has already put the queued letter into the
  // cell.
  EXPECT_EQ(grid_->Cells(1, 3), "Ж");
  Pump();
  EXPECT_EQ(grid_->Cells(1, 3), "Ж");  // the character went to the editor once
}

TEST_F(GridEditingTest, TabInTheEditorMovesToTheNextControlAndKeepsTheText) {
  auto* button = new TButton(form_);
  button->SetParent(form_);
  // Placed below the grid, which ends at y 290, and made a tab stop so Tab can move there.
  button->SetBounds(10, 295, 75, 25);
  button->SetTabStop(true);
  TypeChar(grid_->Handle(), 't');
  ASSERT_TRUE(grid_->EditorMode());
  // What the message loop does with a key typed into a form.
  MSG tab = {};
  tab.hwnd = Hwnd(Editor());
  tab.message = WM_KEYDOWN;
  tab.wParam = VK_TAB;
  tab.lParam = 1;
  // IsDialogMessageW handles Tab by moving focus to the next tab stop, and returns true for a
  // message it handled.
  EXPECT_TRUE(IsDialogMessageW(Hwnd(form_->Handle()), &tab));
  EXPECT_EQ(GetFocus(), Hwnd(button->Handle()));
  EXPECT_FALSE(grid_->EditorMode());
  EXPECT_EQ(grid_->Cells(1, 3), "t");
}

TEST_F(GridEditingTest, TheEditorUsesTheGridsFont) {
  grid_->Font()->SetName("Courier New");
  // A negative height asks for a character height of 17 units; the editor's font must report the
  // same value.
  grid_->Font()->SetHeight(-17);
  PressKey(grid_->Handle(), VK_F2);
  LOGFONTW editorFont = {}, gridFont = {};
  auto font = reinterpret_cast<HFONT>(SendMessageW(Hwnd(Editor()), WM_GETFONT, 0, 0));
  ASSERT_NE(font, nullptr);
  GetObjectW(font, sizeof editorFont, &editorFont);
  GetObjectW(static_cast<HFONT>(grid_->Font()->Handle()), sizeof gridFont, &gridFont);
  EXPECT_EQ(editorFont.lfHeight, -17);
  EXPECT_EQ(std::wstring(editorFont.lfFaceName), std::wstring(gridFont.lfFaceName));
}

TEST_F(GridEditingTest, OnKeyDownSeesDeleteAlsoWhileEditingAndMaySwallowIt) {
  std::vector<std::uint16_t> seen;
  bool swallow = false;
  // Records every key the handler sees; once swallow is set, Delete is changed to 0, which the
  // test expects to stop the key.
  grid_->OnKeyDown = [&](TObject* sender, std::uint16_t& key, TShiftState) {
    EXPECT_EQ(sender, grid_);
    seen.push_back(key);
    if (swallow && key == VK_DELETE) key = 0;
  };
  PressKey(grid_->Handle(), VK_DELETE);
  ASSERT_EQ(seen, std::vector<std::uint16_t>{VK_DELETE});

  PressKey(grid_->Handle(), VK_F2);
  ASSERT_TRUE(grid_->EditorMode());
  // Caret at the start with nothing selected, so Delete would remove the a.
  SendMessageW(Hwnd(Editor()), EM_SETSEL, 0, 0);
  seen.clear();
  swallow = true;
  PressKey(Editor(), VK_DELETE);
  EXPECT_EQ(seen, std::vector<std::uint16_t>{VK_DELETE});
  // The swallowed Delete left both the editor and the cell unchanged.
  EXPECT_EQ(WindowText(Editor()), "abc");
  EXPECT_EQ(grid_->Cells(1, 3), "abc");

  swallow = false;
  // Not swallowed, the same key removes the a in both.
  PressKey(Editor(), VK_DELETE);
  EXPECT_EQ(seen.size(), 2u);
  EXPECT_EQ(WindowText(Editor()), "bc");
  EXPECT_EQ(grid_->Cells(1, 3), "bc");
}

TEST_F(GridTest, WithoutGoEditingNoKeyOrCharacterOpensAnEditor) {
  FillRows(5);
  PressKey(grid_->Handle(), VK_F2);
  PressKey(grid_->Handle(), VK_RETURN);
  TypeChar(grid_->Handle(), 'x');
  EXPECT_FALSE(grid_->EditorMode());
  EXPECT_EQ(grid_->Cells(0, 0), SamplePath(0));
}

// The update region after a change: what the change will repaint.
class GridRepaintTest : public GridTest {
 protected:
  void SetUp() override {
    GridTest::SetUp();
    FillRows(1000);
    // Paints what is pending, then validates the rest, so each test starts with an empty update
    // region.
    UpdateWindow(Hwnd(grid_->Handle()));
    ValidateRect(Hwnd(grid_->Handle()), nullptr);
  }

  // FALSE leaves the background unerased; the result tells whether any region is pending and fills
  // its bounding rectangle.
  bool UpdatePending(RECT* r) { return GetUpdateRect(Hwnd(grid_->Handle()), r, FALSE) != FALSE; }
};

TEST_F(GridRepaintTest, ChangesOffScreenOrWithoutEffectRepaintNothing) {
  struct Case {
    const char* name;
    std::function<void(TStringGrid*)> change;
  } cases[] = {
      {"same text", [](TStringGrid* g) { g->SetCells(0, 1, SamplePath(1)); }},
      {"row below the screen", [](TStringGrid* g) { g->SetCells(0, 900, "new"); }},
      {"rows added below the screen", [](TStringGrid* g) { g->SetRowCount(1001); }},
      {"same width", [](TStringGrid* g) { g->SetColWidths(1, g->ColWidths(1)); }},
      {"same selection", [](TStringGrid* g) { g->SetRow(g->Row()); }},
  };
  // No case clears the region, so a repaint left by one case also fails the cases after it.
  for (const Case& c : cases) {
    c.change(grid_);
    RECT r;
    EXPECT_FALSE(UpdatePending(&r)) << c.name;
  }
}

TEST_F(GridRepaintTest, AChangedCellRepaintsItselfOnly) {
  TRect cell = grid_->CellRect(1, 2);
  grid_->SetCells(1, 2, "new");
  RECT r;
  ASSERT_TRUE(UpdatePending(&r));
  EXPECT_EQ(r.left, cell.Left);
  EXPECT_EQ(r.top, cell.Top);
  // The bounds may reach one pixel past the rectangle, for the cell's grid line.
  EXPECT_LE(r.right, cell.Right + 1);
  EXPECT_LE(r.bottom, cell.Bottom + 1);
}

TEST_F(GridRepaintTest, AWiderColumnRepaintsFromItsLeftEdgeOn) {
  TRect cell = grid_->CellRect(1, 0);
  grid_->SetColWidths(1, 150);
  RECT r;
  ASSERT_TRUE(UpdatePending(&r));
  // Widening column 1 moves whatever lies to its right, so the repaint starts at its left edge.
  EXPECT_EQ(r.left, cell.Left);
}

TEST_F(GridRepaintTest, FewerRowsRepaintEveryRowThatWentAndTheSpaceBelow) {
  const int height = grid_->ClientHeight();
  for (int rows : {1, 5, 10}) {
    SCOPED_TRACE(std::to_string(rows) + " rows left");
    // Refilled to 1000 rows, since the case before left fewer.
    FillRows(1000);
    UpdateWindow(Hwnd(grid_->Handle()));
    ValidateRect(Hwnd(grid_->Handle()), nullptr);
    // Read before shrinking: the bottom of the last row that stays.
    const int lastBottom = grid_->CellRect(0, rows - 1).Bottom;
    grid_->SetRowCount(rows);
    RECT r;
    ASSERT_TRUE(UpdatePending(&r));
    // The region starts no lower than just below the last remaining row and reaches the client's
    // bottom.
    EXPECT_LE(r.top, lastBottom + 1);
    EXPECT_EQ(r.bottom, height);
  }
}

TEST_F(GridTest, FixedRowsAndColumnsAreNeverSelected) {
  grid_->SetColCount(3);
  grid_->SetRowCount(10);
  grid_->SetFixedCols(1);
  grid_->SetFixedRows(1);
  // Adding one fixed row and one fixed column moves the selection off them to (1, 1).
  EXPECT_EQ(grid_->Col(), 1);
  EXPECT_EQ(grid_->Row(), 1);
  // Ctrl+Home and Home stop at the first cell that is not fixed.
  PressKey(grid_->Handle(), VK_HOME, 1u << ssCtrl);
  PressKey(grid_->Handle(), VK_HOME);
  EXPECT_EQ(grid_->Col(), 1);
  EXPECT_EQ(grid_->Row(), 1);
  TRect fixedCell = grid_->CellRect(0, 0);
  grid_->SetRow(4);
  // A click on the fixed corner cell leaves row 4 selected.
  MouseMessage(grid_->Handle(), WM_LBUTTONDOWN, CenterX(fixedCell), CenterY(fixedCell));
  EXPECT_EQ(grid_->Row(), 4);
}

TEST_F(GridTest, PublishedPropertiesAreSetByName) {
  // Sets the options by name through the property info, as a form resource would.
  SetSetProp(grid_, *GetPropInfo(grid_, "Options"), {"goEditing", "goColSizing", "goThumbTracking"});
  EXPECT_EQ(grid_->Options(), GridOptionsOf({goEditing, goColSizing, goThumbTracking}));
  SetEnumProp(grid_, *GetPropInfo(grid_, "ScrollBars"), "ssVertical");
  EXPECT_EQ(grid_->ScrollBars(), ssVertical);
  struct Case {
    const char* name;
    int value;
    std::function<int(TStringGrid*)> read;
  } cases[] = {
      {"ColCount", 3, [](TStringGrid* g) { return g->ColCount(); }},
      {"RowCount", 7, [](TStringGrid* g) { return g->RowCount(); }},
      {"FixedRows", 1, [](TStringGrid* g) { return g->FixedRows(); }},
      {"FixedCols", 1, [](TStringGrid* g) { return g->FixedCols(); }},
      {"DefaultRowHeight", 18, [](TStringGrid* g) { return g->DefaultRowHeight(); }},
      {"DefaultColWidth", 50, [](TStringGrid* g) { return g->ColWidths(2); }},
  };
  // Order matters: ColCount 3 comes first, so column 2 exists when DefaultColWidth is read back
  // through it, and RowCount 7 before FixedRows 1.
  for (const Case& c : cases) {
    SetOrdProp(grid_, *GetPropInfo(grid_, c.name), c.value);
    EXPECT_EQ(c.read(grid_), c.value) << c.name;
  }
  // A resource may give a row count that leaves no room for its fixed rows yet.
  SetOrdProp(grid_, *GetPropInfo(grid_, "RowCount"), 1);
  EXPECT_EQ(grid_->RowCount(), 1);
  // The fixed row goes, leaving a grid of one row with no fixed row.
  EXPECT_EQ(grid_->FixedRows(), 0);
}

// The pixel colours of the grid's client area, read back from the screen.
class GridPixelsTest : public GridTest {
 protected:
  // The capture covers the whole window, frame included; the client origin's offset from the
  // window's corner turns a client point into a capture point, so with a 2-pixel frame client (10,
  // 5) is capture (12, 7).
  std::uint32_t ClientPixel(const WindowPixels& pixels, int x, int y) {
    RECT window;
    GetWindowRect(Hwnd(grid_->Handle()), &window);
    POINT origin = {0, 0};
    ClientToScreen(Hwnd(grid_->Handle()), &origin);
    return pixels.At(origin.x - window.left + x, origin.y - window.top + y);
  }
};

TEST_F(GridPixelsTest, TheSelectedCellShowsInHighlightAndLinesInLightGrey) {
  FillRows(30);
  grid_->SetCol(1);
  grid_->SetRow(2);
  WindowPixels pixels;
  ASSERT_TRUE(CaptureWindow(grid_->Handle(), &pixels));
  TRect selected = grid_->CellRect(1, 2), plain = grid_->CellRect(1, 4);
  // The far right end of a cell holds no text.
  EXPECT_EQ(ClientPixel(pixels, selected.Right - 3, CenterY(selected)), GetSysColor(COLOR_HIGHLIGHT));
  EXPECT_EQ(ClientPixel(pixels, plain.Right - 3, CenterY(plain)), GetSysColor(COLOR_WINDOW));
  // The vertical grid line lies at the cell rectangle's Right, the horizontal one at its Bottom.
  EXPECT_EQ(ClientPixel(pixels, plain.Right, CenterY(plain)), RGB(0xD8, 0xD8, 0xD8));
  EXPECT_EQ(ClientPixel(pixels, CenterX(plain), plain.Bottom), RGB(0xD8, 0xD8, 0xD8));
}

TEST_F(GridPixelsTest, HighlightFollowsFocusDrawFocusSelectedAndRowSelect) {
  FillRows(30);
  // Options, whether the grid has focus, and whether the selected cell (0, 3) and its row
  // neighbour (1, 3) must show the highlight.
  struct Case {
    TGridOptions options;
    bool focused;
    bool selectedHighlighted, rowmateHighlighted;
  } cases[] = {
      {0, true, true, false},
      {0, false, false, false},
      {GridOptionsOf({goDrawFocusSelected}), false, true, false},
      {GridOptionsOf({goRowSelect}), true, true, true},
      {GridOptionsOf({goRowSelect, goDrawFocusSelected}), false, true, true},
  };
  const std::uint32_t highlight = GetSysColor(COLOR_HIGHLIGHT), window = GetSysColor(COLOR_WINDOW);
  for (const Case& c : cases) {
    grid_->SetOptions(c.options);
    grid_->SetCol(0);
    grid_->SetRow(3);
    // Without focus the highlight shows only with goDrawFocusSelected.
    if (c.focused)
      grid_->SetFocus();
    else
      SetFocus(Hwnd(form_->Handle()));
    WindowPixels pixels;
    ASSERT_TRUE(CaptureWindow(grid_->Handle(), &pixels));
    TRect selected = grid_->CellRect(0, 3), rowmate = grid_->CellRect(1, 3);
    SCOPED_TRACE("options " + std::to_string(c.options) + (c.focused ? ", focused" : ""));
    EXPECT_EQ(ClientPixel(pixels, selected.Right - 3, CenterY(selected)),
              c.selectedHighlighted ? highlight : window);
    EXPECT_EQ(ClientPixel(pixels, rowmate.Right - 3, CenterY(rowmate)),
              c.rowmateHighlighted ? highlight : window);
  }
}

// A new, shorter list over an old, longer one: what the screen shows once the grid has
// repainted what it asked to, without a full repaint that would hide a forgotten row.
TEST_F(GridPixelsTest, ALongListReplacedByAShortOneLeavesNoOldRowsOnScreen) {
  FillRows(30);
  grid_->SetCol(1);
  grid_->SetRow(8);
  WindowPixels before;
  ASSERT_TRUE(CaptureWindow(grid_->Handle(), &before));
  const TRect oldRow = grid_->CellRect(0, 6), oldSelected = grid_->CellRect(1, 8);
  // Before shrinking, row 6 has a grid line at its bottom and (1, 8) is highlighted, so the checks
  // afterwards have something to miss.
  ASSERT_EQ(ClientPixel(before, CenterX(oldRow), oldRow.Bottom), RGB(0xD8, 0xD8, 0xD8));
  ASSERT_EQ(ClientPixel(before, oldSelected.Right - 3, CenterY(oldSelected)),
            GetSysColor(COLOR_HIGHLIGHT));

  // The selected row 8 leaves; the test expects the selection on row 0 afterwards.
  grid_->SetRowCount(1);
  grid_->SetCells(0, 0, "C:\\new\\a.txt");
  grid_->SetCells(1, 0, "C:\\new\\b.txt");
  Pump();
  WindowPixels after;
  // Saved for a person to look at; the checks below use the grid's own capture.
  ASSERT_TRUE(CaptureWindowAsPainted(form_->Handle(), &after));
  EXPECT_TRUE(SavePixels(after, ArtifactFolder() + "\\grid-after-shrinking.png"));
  ASSERT_TRUE(CaptureWindowAsPainted(grid_->Handle(), &after));
  const std::uint32_t window = GetSysColor(COLOR_WINDOW);
  EXPECT_EQ(ClientPixel(after, CenterX(oldRow), oldRow.Bottom), window) << "an old grid line";
  EXPECT_EQ(ClientPixel(after, oldSelected.Right - 3, CenterY(oldSelected)), window)
      << "the old selected cell";
  const TRect kept = grid_->CellRect(1, 0);
  EXPECT_EQ(ClientPixel(after, kept.Right - 3, CenterY(kept)), GetSysColor(COLOR_HIGHLIGHT))
      << "the selection, now on the one row";
}

TEST_F(GridPixelsTest, ScreenshotsOfSelectionAndOpenEditorAreSaved) {
  FillRows(30);
  EnableOptions({goEditing, goDrawFocusSelected, goColSizing});
  grid_->SetColWidths(0, 230);
  grid_->SetColWidths(1, 300);
  grid_->SetCol(0);
  grid_->SetRow(2);
  std::string folder = ArtifactFolder();
  EXPECT_TRUE(SaveWindowScreenshot(form_->Handle(), folder + "\\grid-selection.png"));
  PressKey(grid_->Handle(), VK_F2);
  ASSERT_TRUE(grid_->EditorMode());
  SendMessageW(Hwnd(grid_->EditorHandle()), EM_SETSEL, -1, -1);
  // Typed one character at a time after the caret moved to the end of the text.
  for (char c : std::string(" (edited)")) TypeChar(grid_->EditorHandle(), c);
  std::string path = folder + "\\grid-editor.png";
  ASSERT_TRUE(SaveWindowScreenshot(form_->Handle(), path));
  std::string png = ReadWholeFile(path);
  // The eight-byte PNG signature.
  EXPECT_EQ(png.substr(0, 8), "\x89PNG\r\n\x1a\n");
  // The file must end with the IEND chunk type and its checksum, the value the next test expects
  // from Crc32 of IEND.
  EXPECT_EQ(png.substr(png.size() - 8), std::string("IEND\xAE\x42\x60\x82", 8));
}

TEST(PngEncoding, ChecksumsMatchTheirKnownValues) {
  // The standard check input for CRC-32.
  EXPECT_EQ(Crc32("123456789"), 0xCBF43926u);
  EXPECT_EQ(Crc32("IEND"), 0xAE426082u);
  EXPECT_EQ(Adler32("Wikipedia"), 0x11E60398u);
  // Adler-32 starts with its low sum at 1 and its high sum at 0, so no input gives 1.
  EXPECT_EQ(Adler32(""), 1u);
}

TEST(PngEncoding, ImagesLargerThanOneStoredBlockSplitIntoBlocks) {
  // 200 x 200 RGB rows make 120,200 bytes of image data: two stored blocks.
  std::string rgb(200 * 200 * 3, '\x7f');
  // A uniform image; only the block layout is checked, not the pixels.
  std::string png = EncodePng(200, 200, rgb);
  const std::size_t idat = png.find("IDAT");
  ASSERT_NE(idat, std::string::npos);
  const std::size_t firstBlock = idat + 4 + 2;  // after the chunk type and the zlib header
  EXPECT_EQ(png[firstBlock], '\0');            // not the last block
  // A stored block has a one-byte header and two bytes each of length and its complement, 5 in
  // all, before its data; a full block holds 65535 bytes.
  const std::size_t secondBlock = firstBlock + 5 + 65535;
  EXPECT_EQ(png[secondBlock], '\x01');  // the last block
  // The length is stored little-endian.
  const unsigned length = static_cast<unsigned char>(png[secondBlock + 1]) |
                          static_cast<unsigned char>(png[secondBlock + 2]) << 8;
  // Each row is one filter byte plus 600 RGB bytes: 200 × 601 = 120,200 bytes, which leaves 54,665
  // for the second block.
  EXPECT_EQ(length, 200u * 601u - 65535u);
}

}  // namespace
