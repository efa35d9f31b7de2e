// The folder picker and the adding of picked folders: the layout of its form resource, the
// drive selector and directory list, real modal picks answered by keys and clicks, and the
// walk that adds a folder with its subfolders to the folder list.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "FileSys.h"
#include "MainFormFixture.h"
#include "Screenshot.h"
#include "TestFiles.h"
#include "uSelDir.h"

namespace {

using Lines = std::vector<std::string>;

// The Windows handle of a toolkit control, which the Win32 calls below need.
HWND Hwnd(TWinControl* control) { return static_cast<HWND>(control->Handle()); }

Lines LinesOf(const TStrings& list) { return list.Lines(); }

// Loads lines into a fresh string list, adds path the way the program does, and returns the
// result, so a table case can state its list before and after.
Lines ListWithLines(const Lines& lines, const std::string& path, bool includeSubDirs) {
  TStringList list;
  list.SetLines(lines);
  AddFolderTo(&list, path, includeSubDirs);
  return LinesOf(list);
}

// The subfolder names of a folder in the order the file system returns them.
Lines FileSystemOrder(const std::string& folder) {
  Lines names;
  WIN32_FIND_DATAA data;
  HANDLE search = FindFirstFileA((folder + "\\*").c_str(), &data);
  if (search == INVALID_HANDLE_VALUE) return names;
  do {
    std::string name = data.cFileName;
    if ((data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && name != "." && name != "..")
      names.push_back(name);
  } while (FindNextFileA(search, &data));
  FindClose(search);
  return names;
}

// Each test gets its own picker, owned by Application and built from its form resource, without
// the main window.
class FolderPickerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    picker = new TfrmSelectDir(Application);
    picker->ReadFormResource();
  }
  // The queue is drained after the delete so that messages left by the picker are handled before
  // the next test builds a new one.
  void TearDown() override {
    delete picker;
    Application->ProcessMessages();
  }

  // Shows the picker without a modal loop, for tests of its controls.
  void ShowPicker() {
    picker->Show();
    Application->ProcessMessages();
  }

  Lines ListEntries() const { return LinesOf(*picker->lbDirectory->Items()); }

  // Sends the mouse messages of a click, or a double click, on entry index of the list.
  void ClickEntry(int index, bool twice) {
    HWND list = Hwnd(picker->lbDirectory);
    RECT item;
    SendMessageA(list, LB_GETITEMRECT, index, reinterpret_cast<LPARAM>(&item));
    LPARAM at = MAKELPARAM(item.left + 30, (item.top + item.bottom) / 2);
    SendMessageA(list, WM_LBUTTONDOWN, MK_LBUTTON, at);
    SendMessageA(list, WM_LBUTTONUP, 0, at);
    if (twice) {
      SendMessageA(list, WM_LBUTTONDBLCLK, MK_LBUTTON, at);
      SendMessageA(list, WM_LBUTTONUP, 0, at);
    }
    Application->ProcessMessages();
  }

  TfrmSelectDir* picker = nullptr;
};

// A real modal pick: once the picker shows, a timer inside its modal loop does what the
// user would. A second timer ends a pick that nothing closed, so that a test fails instead
// of hanging, and records that it had to.
class ModalPick {
 public:
  using Step = std::function<void(TfrmSelectDir*)>;

  // Both timers are thread timers with no window, so they fire only while some message loop
  // dispatches WM_TIMER. In practice that loop is the picker's modal loop. The step runs after 100
  // ms, and the guard ends the pick after 5000 ms.
  ModalPick(TfrmSelectDir* picker, Step step) {
    picker_ = picker;
    step_ = std::move(step);
    timedOut_ = false;
    stepTimer_ = SetTimer(nullptr, 0, 100, &ModalPick::RunStep);
    guardTimer_ = SetTimer(nullptr, 0, 5000, &ModalPick::EndPick);
  }
  // A timer that has already fired killed itself, so killing it again here only matters for a
  // timer that never ran.
  ~ModalPick() {
    KillTimer(nullptr, stepTimer_);
    KillTimer(nullptr, guardTimer_);
  }

  // Runs SelectFolder with folder as its output string; the step closes the picker.
  bool Run(std::string& folder) {
    // SelectFolder blocks in the modal loop until the step or the guard ends it.
    bool picked = SelectFolder(picker_, folder);
    EXPECT_FALSE(timedOut_) << "the step did not close the picker";
    return picked;
  }

  // Posts a key press as the keyboard delivers it: to the focused window, or to the active
  // window when no control has the focus.
  static void PostKey(WPARAM key) {
    // The lParam values are the keyboard's own. 1 is a repeat count of one; 0xC0000001 adds the
    // previous-state and transition bits that mark a release.
    HWND target = GetFocus() ? GetFocus() : GetActiveWindow();
    PostMessageA(target, WM_KEYDOWN, key, 1);
    PostMessageA(target, WM_KEYUP, key, 0xC0000001);
  }

 private:
  // Fires once: the timer is killed first. If the picker is not yet visible, the step is dropped
  // and only the guard can end the pick.
  static void CALLBACK RunStep(HWND, UINT, UINT_PTR id, DWORD) {
    KillTimer(nullptr, id);
    if (picker_->Visible()) step_(picker_);
  }
  // mrAbort ends the modal loop. SelectFolder then reports no pick, and Run's check fails.
  static void CALLBACK EndPick(HWND, UINT, UINT_PTR id, DWORD) {
    KillTimer(nullptr, id);
    timedOut_ = true;
    picker_->SetModalResult(mrAbort);
  }

  // The timer callbacks receive no object pointer, so the pick's state lives in statics. Each
  // construction overwrites it, and the most recent ModalPick is the one the callbacks serve.
  static inline TfrmSelectDir* picker_ = nullptr;
  static inline Step step_;
  static inline bool timedOut_ = false;
  UINT_PTR stepTimer_;
  UINT_PTR guardTimer_;
};

}  // namespace

// ---- Adding folders to the list

TEST(AddFolderTo, AddsOneLineThatEndsInASeparator) {
  // Comparison ignores case, including non-ASCII letters such as Ä/ä and Ф/ф. Only a whole line
  // counts as a match, so "D:\Фотоn" is not taken for "D:\Фото\". An empty path adds nothing, and
  // a root or a path that already ends in a separator is added unchanged.
  struct Case {
    Lines before;
    std::string path;
    Lines after;
  } cases[] = {
      {{}, "", {}},
      {{}, "C:\\Data", {"C:\\Data\\"}},
      {{}, "C:\\", {"C:\\"}},
      {{}, "D:/photos/", {"D:/photos/"}},
      {{"C:\\Data\\"}, "C:\\Data", {"C:\\Data\\"}},
      {{"C:\\Data\\"}, "c:\\DATA\\", {"C:\\Data\\"}},
      {{"C:\\Ärger\\"}, "c:\\ärger", {"C:\\Ärger\\"}},
      {{"D:\\Фото\\"}, "d:\\ФОТО", {"D:\\Фото\\"}},
      {{"D:\\Фото\\"}, "D:\\Фото 2", {"D:\\Фото\\", "D:\\Фото 2\\"}},
      {{"D:\\Фото\\"}, "D:\\Фотоn", {"D:\\Фото\\", "D:\\Фотоn\\"}},
      // Lines listed twice stay as they are.
      {{"C:\\Data\\", "c:\\data\\"}, "C:\\DATA", {"C:\\Data\\", "c:\\data\\"}},
      {{"C:\\Data"}, "C:\\Data", {"C:\\Data", "C:\\Data\\"}},
      {{"typed by hand", "C:\\Other\\"}, "C:\\Data", {"typed by hand", "C:\\Other\\", "C:\\Data\\"}},
  };
  // The path is traced so that a failing row can be identified.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(ListWithLines(c.before, c.path, false), c.after);
  }
}

// The second call finds the line the first one added, ending in a separator, and adds nothing.
TEST(AddFolderTo, PickingTheSameFolderTwiceLeavesOneLine) {
  TempFolder dir;
  TStringList list;
  AddFolderTo(&list, dir.Path(), false);
  AddFolderTo(&list, dir.Path(), false);
  EXPECT_EQ(LinesOf(list), (Lines{dir.Path() + "\\"}));
}

// The expected order is rebuilt from the volume's own enumeration. A1 must follow A directly,
// which shows the walk is depth first, and the plain file adds no line.
TEST(AddFolderTo, WalksTheSubfoldersDepthFirstInTheFileSystemsOrder) {
  TempFolder dir;
  std::string p = dir.MakeFolder("P");
  dir.MakeFolder("P\\A\\A1");
  dir.MakeFolder("P\\B");
  dir.Write("P\\A\\file.txt", "not a folder");
  Lines order = FileSystemOrder(p);
  // Exactly two entries shows that the file in P\A was not taken for a folder.
  ASSERT_EQ(order.size(), 2u);
  Lines expected = {p + "\\"};
  for (const std::string& name : order) {
    expected.push_back(p + "\\" + name + "\\");
    if (name == "A") expected.push_back(p + "\\A\\A1\\");
  }
  EXPECT_EQ(ListWithLines({}, p, true), expected);
  EXPECT_EQ(ListWithLines({}, p, false), (Lines{p + "\\"}));
}

// Hidden and System each have an Inner folder. Their absence from the result shows that the walk
// does not descend below a skipped folder.
TEST(AddFolderTo, LeavesOutHiddenAndSystemFoldersWithEverythingBelowThem) {
  TempFolder dir;
  std::string p = dir.MakeFolder("P");
  dir.MakeFolder("P\\Hidden\\Inner");
  dir.MakeFolder("P\\System\\Inner");
  dir.MakeFolder("P\\Plain");
  ASSERT_TRUE(FileSetAttr(dir / "P\\Hidden", faHidden));
  ASSERT_TRUE(FileSetAttr(dir / "P\\System", faSysFile));
  EXPECT_EQ(ListWithLines({}, p, true), (Lines{p + "\\", p + "\\Plain\\"}));
}

// P is already listed, yet the walk still goes into it and appends only the missing P\A, after the
// lines that were there.
TEST(AddFolderTo, AListedFolderStillAddsItsMissingSubfolders) {
  TempFolder dir;
  std::string p = dir.MakeFolder("P");
  dir.MakeFolder("P\\A");
  Lines before = {"X:\\elsewhere\\", p + "\\"};
  Lines after = before;
  after.push_back(p + "\\A\\");
  EXPECT_EQ(ListWithLines(before, p, true), after);
  // Written in other letters, the listed subfolder is not added again either.
  Lines upper = {p + "\\", AnsiUpperCase(p + "\\A\\")};
  EXPECT_EQ(ListWithLines(upper, p + "\\", true), upper);
}

// The folder does not exist. It is still added as a line, and its subfolders are simply not
// listed.
TEST(AddFolderTo, AFolderThatCannotBeListedAddsItsLineAndNoSubfolders) {
  TempFolder dir;
  std::string gone = dir / "gone";
  EXPECT_EQ(ListWithLines({}, gone, true), (Lines{gone + "\\"}));
}

// The loop link sits at P\A\loop and points back at P. Following it would repeat P's tree without
// end.
TEST(AddFolderTo, DoesNotFollowALinkThatLeadsBackToAnAncestor) {
  TempFolder dir;
  std::string p = dir.MakeFolder("P");
  dir.MakeFolder("P\\A");
  std::wstring link(dir.Path().begin(), dir.Path().end());
  link += L"\\P\\A\\loop";
  std::wstring target(p.begin(), p.end());
  // Making a symbolic link can fail for lack of privilege. In that case the test is skipped rather
  // than failed.
  if (!CreateSymbolicLinkW(link.c_str(), target.c_str(), SYMBOLIC_LINK_FLAG_DIRECTORY))
    GTEST_SKIP() << "this system makes no folder links";
  if (!(FileGetAttr(dir / "P\\A\\loop") & faReparsePoint))
    GTEST_SKIP() << "this system does not report links as such";
  // Only P and P\A are expected, so the link itself adds no line either.
  EXPECT_EQ(ListWithLines({}, p, true), (Lines{p + "\\", p + "\\A\\"}));
  // The link is removed even after a failed expectation, because EXPECT does not return.
  RemoveDirectoryW(link.c_str());
}

// ---- The picker's form

TEST_F(FolderPickerTest, FormResourceGivesTheLayoutOfTheTable) {
  // The tab order does not follow the layout from top to bottom. The check box at top 216 is fifth
  // in tab order, after both buttons below it.
  struct Case {
    TWinControl* control;
    TRect bounds;
    int tabOrder;
  } cases[] = {
      {picker->cbDrive, {8, 24, 177, 43}, 0},
      {picker->lbDirectory, {8, 48, 177, 209}, 1},
      {picker->bSelect, {8, 240, 177, 265}, 2},
      {picker->bCancel, {8, 272, 177, 297}, 3},
      {picker->cbIncludeSubDirs, {8, 216, 177, 233}, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.control->Name());
    ExpectBounds(c.control, c.bounds);
    EXPECT_EQ(c.control->TabOrder(), c.tabOrder);
  }
  // These captions are the built-in Russian texts of the form resource.
  EXPECT_EQ(picker->Caption(), "Выбор папки");
  EXPECT_EQ(picker->BorderStyle(), bsDialog);
  EXPECT_EQ(picker->Position(), poScreenCenter);
  EXPECT_EQ(picker->ClientWidth(), 185);
  EXPECT_EQ(picker->ClientHeight(), 308);
  EXPECT_EQ(picker->Font()->Name(), "MS Sans Serif");
  EXPECT_EQ(picker->Font()->Size(), 8);
  EXPECT_EQ(picker->lDir->Left(), 8);
  EXPECT_EQ(picker->lDir->Top(), 8);
  EXPECT_TRUE(picker->lDir->AutoSize());
  EXPECT_EQ(picker->lbDirectory->ItemHeight(), 16);
  EXPECT_EQ(picker->cbDrive->DirList(), picker->lbDirectory);
  EXPECT_EQ(picker->lbDirectory->DirLabel(), picker->lDir);
  EXPECT_EQ(picker->cbIncludeSubDirs->Caption(), "Включить подпапки");
  EXPECT_FALSE(picker->cbIncludeSubDirs->Checked());
  EXPECT_EQ(picker->bSelect->Caption(), "Выбрать");
  EXPECT_TRUE(picker->bSelect->Default());
  EXPECT_FALSE(picker->bSelect->Cancel());
  // Style is a bit set, so membership of fsBold is tested by its bit.
  EXPECT_TRUE(picker->bSelect->Font()->Style() & (1u << fsBold));
  EXPECT_EQ(picker->bSelect->ModalResult(), mrOk);
  EXPECT_EQ(picker->bCancel->Caption(), "Отменить");
  EXPECT_TRUE(picker->bCancel->Cancel());
  EXPECT_FALSE(picker->bCancel->Default());
  EXPECT_FALSE(picker->bCancel->Font()->Style() & (1u << fsBold));
  EXPECT_EQ(picker->bCancel->ModalResult(), mrCancel);
}

// Clearing bit 0x20 upper-cases an ASCII drive letter, for example 'c' (0x63) becomes 'C' (0x43).
TEST_F(FolderPickerTest, OpensOnTheWorkingFolderInTheMiddleOfTheScreen) {
  ShowPicker();
  EXPECT_EQ(picker->lbDirectory->Directory(), GetCurrentDir());
  EXPECT_EQ(picker->cbDrive->Drive(), GetCurrentDir()[0] & ~0x20);
  RECT window, work;
  GetWindowRect(Hwnd(picker), &window);
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  // The tolerance of one pixel allows for integer halving when the window or work area has an odd
  // size.
  EXPECT_NEAR((window.left + window.right) / 2, (work.left + work.right) / 2, 1);
  EXPECT_NEAR((window.top + window.bottom) / 2, (work.top + work.bottom) / 2, 1);
  RECT client;
  GetClientRect(Hwnd(picker), &client);
  EXPECT_EQ(client.right, 185);
  EXPECT_EQ(client.bottom, 308);
}

// ---- The directory list and the drive selector

TEST_F(FolderPickerTest, ListShowsThePathThenTheVisibleSubfoldersByName) {
  TempFolder dir;
  std::string p = dir.MakeFolder("P");
  for (const char* name : {"b", "A", "c", "Hidden", "System"}) dir.MakeFolder(std::string("P\\") + name);
  dir.Write("P\\a file", "");
  ASSERT_TRUE(FileSetAttr(dir / "P\\Hidden", faHidden));
  ASSERT_TRUE(FileSetAttr(dir / "P\\System", faSysFile));
  picker->lbDirectory->SetDirectory(p + "\\");
  // The directory is given with a trailing separator and read back without one.
  EXPECT_EQ(picker->lbDirectory->Directory(), p);
  Lines expected = {p.substr(0, 3)};
  std::string rest = p.substr(3);
  // Splits the path after the root at each separator. The last piece runs to the end of the
  // string.
  for (std::size_t start = 0, end; start < rest.size(); start = end + 1) {
    end = rest.find('\\', start);
    if (end == std::string::npos) end = rest.size();
    expected.push_back(rest.substr(start, end - start));
  }
  std::size_t pathEntries = expected.size();
  for (const char* name : {"A", "b", "c"}) expected.push_back(name);
  EXPECT_EQ(ListEntries(), expected);
  EXPECT_EQ(picker->lbDirectory->EntryPath(0), p.substr(0, 3));
  EXPECT_EQ(picker->lbDirectory->EntryPath(static_cast<int>(pathEntries) - 1), p);
  EXPECT_EQ(picker->lbDirectory->EntryPath(static_cast<int>(pathEntries)), p + "\\A");
  // The selection starts on the current folder, which is the last path entry and not a subfolder.
  EXPECT_EQ(picker->lbDirectory->ItemIndex(), static_cast<int>(pathEntries) - 1);
}

TEST_F(FolderPickerTest, ADoubleClickEntersAnEntryAndASingleClickDoesNot) {
  TempFolder dir;
  std::string p = dir.MakeFolder("P");
  dir.MakeFolder("P\\A");
  picker->lbDirectory->SetDirectory(p);
  ShowPicker();
  int changes = 0;
  // The handler is attached after the picker is shown, so only changes caused by the clicks below
  // are counted.
  picker->lbDirectory->OnChange = [&changes](TObject*) { ++changes; };
  // P has one subfolder, so the last entry is A.
  int subfolderA = static_cast<int>(ListEntries().size()) - 1;
  ClickEntry(subfolderA, false);
  EXPECT_EQ(picker->lbDirectory->Directory(), p);
  EXPECT_EQ(picker->lbDirectory->ItemIndex(), subfolderA);
  EXPECT_EQ(changes, 0);
  ClickEntry(subfolderA, true);
  EXPECT_EQ(picker->lbDirectory->Directory(), p + "\\A");
  EXPECT_EQ(picker->lDir->Caption().substr(picker->lDir->Caption().size() - 2), "\\A");
  EXPECT_EQ(changes, 1);
  // Entry 0 is the root, and a double click on it goes straight there.
  ClickEntry(0, true);
  EXPECT_EQ(picker->lbDirectory->Directory(), p.substr(0, 3));
  EXPECT_EQ(picker->lDir->Caption(), p.substr(0, 3));
}

// Twelve entries in a list with room for ten: the scroll bar must show on screen as soon as
// the list is refilled, whether the folder changes while the picker shows or while it is
// hidden, and when the picker shows again. The picker on screen as its own repaints left
// it must equal a full repaint of it.
TEST_F(FolderPickerTest, AListLongerThanItsWindowShowsItsScrollBarAtOnce) {
  // The loop makes enough subfolders for "many" to show at least 12 entries together with its path
  // entries. For example, 5 path entries get 7 subfolders; a path of 9 or more entries still gets
  // 3.
  TempFolder dir;
  std::string few = dir.MakeFolder("few");
  std::string many = dir.MakeFolder("many");
  picker->lbDirectory->SetDirectory(many);
  const int pathEntries = static_cast<int>(ListEntries().size());
  for (int i = 0; i < std::max(3, 12 - pathEntries); ++i)
    dir.MakeFolder("many\\sub" + std::to_string(i));
  // The list's window handle is taken once; every case checks the scroll bar of this same window.
  HWND list = Hwnd(picker->lbDirectory);
  struct Case {
    const char* name;
    std::function<void()> refill;
  } cases[] = {
      {"entered while shown", [&] { picker->lbDirectory->SetDirectory(many); }},
      {"entered by a double click",
       [&] {
         // The double-click case starts in the parent folder and paints it first, then
         // double-clicks the "many" entry found in the list.
         picker->lbDirectory->SetDirectory(dir.Path());
         UpdateWindow(Hwnd(picker));
         Lines entries = ListEntries();
         auto entry = std::find(entries.begin(), entries.end(), "many");
         ClickEntry(static_cast<int>(entry - entries.begin()), true);
       }},
      {"entered while hidden, then shown",
       [&] {
         picker->Hide();
         picker->lbDirectory->SetDirectory(many);
         picker->Show();
       }},
      {"shown again",
       [&] {
         picker->lbDirectory->SetDirectory(many);
         picker->Hide();
         Application->ProcessMessages();
         picker->Show();
       }},
  };
  // Every case begins on "few", shown and fully painted, so the refill is the only change that
  // follows.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    picker->lbDirectory->SetDirectory(few);
    ShowPicker();
    UpdateWindow(Hwnd(picker));
    c.refill();
    Application->ProcessMessages();
    SCROLLINFO si = {sizeof si, SIF_ALL};
    ASSERT_TRUE(GetScrollInfo(list, SB_VERT, &si));
    // Range above page means the content is taller than the window, so the scroll bar is needed.
    EXPECT_GT(si.nMax + 1, static_cast<int>(si.nPage));
    WindowPixels shown, repainted;
    ASSERT_TRUE(CaptureWindowAsPainted(Hwnd(picker), &shown));
    if (c.name == cases[0].name)
      EXPECT_TRUE(SavePixels(shown, ArtifactFolder() + "\\picker-scroll-bar.png"));
    // The screen as the picker left it is compared with a fresh full repaint. Any difference is
    // paint left over from before the refill.
    ASSERT_TRUE(CaptureWindow(Hwnd(picker), &repainted));
    EXPECT_EQ(DifferingPixels(shown, repainted), 0) << "pixels left from before the refill";
  }
}

// A missing folder raises EInOutError, and the list keeps both its folder and its entries.
TEST_F(FolderPickerTest, AFolderThatCannotBeEnteredChangesNothing) {
  std::string before = picker->lbDirectory->Directory();
  Lines entries = ListEntries();
  TempFolder dir;
  EXPECT_THROW(picker->lbDirectory->SetDirectory(dir / "gone"), EInOutError);
  EXPECT_EQ(picker->lbDirectory->Directory(), before);
  EXPECT_EQ(ListEntries(), entries);
}

TEST_F(FolderPickerTest, DriveSelectorListsTheDrivesAndChoosingOneEntersItsCurrentFolder) {
  ShowPicker();
  HWND combo = Hwnd(picker->cbDrive);
  const auto& drives = picker->cbDrive->Drives();
  ASSERT_FALSE(drives.empty());
  EXPECT_EQ(SendMessageA(combo, CB_GETCOUNT, 0, 0), static_cast<LRESULT>(drives.size()));
  int other = -1;
  // Picks the last drive, other than the current one, whose root exists.
  for (std::size_t i = 0; i < drives.size(); ++i) {
    if (drives[i][0] != picker->cbDrive->Drive() && DirectoryExists(drives[i])) other = static_cast<int>(i);
  }
  if (other < 0) GTEST_SKIP() << "only one drive";
  // The user's choice: the selection moves and the combo box tells its parent.
  SendMessageA(combo, CB_SETCURSEL, other, 0);
  SendMessageA(GetParent(combo), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(combo), CBN_SELCHANGE),
               reinterpret_cast<LPARAM>(combo));
  Application->ProcessMessages();
  // "d:" names the drive's current folder, which the list shows without a separator at
  // its end unless it is the root.
  std::string current = ExpandFileName(drives[other].substr(0, 2));
  // ExpandFileName("D:") yields that drive's current folder. A root such as "D:\" is three
  // characters and keeps its separator; longer paths lose it.
  if (current.size() > 3) current = ExcludeTrailingPathDelimiter(current);
  EXPECT_EQ(picker->cbDrive->Drive(), drives[other][0]);
  EXPECT_EQ(picker->lbDirectory->Directory(), current);
  EXPECT_EQ(picker->lDir->Caption().substr(0, 2), current.substr(0, 2));
  // Entering a folder on the first drive again brings the selector back to it.
  picker->lbDirectory->SetDirectory(GetCurrentDir());
  EXPECT_EQ(picker->cbDrive->Drive(), GetCurrentDir()[0] & ~0x20);
  int selected = static_cast<int>(SendMessageA(combo, CB_GETCURSEL, 0, 0));
  ASSERT_GE(selected, 0);
  EXPECT_EQ(drives[selected][0], GetCurrentDir()[0] & ~0x20);
}

// ---- The label over the list

TEST(MinimizePath, ReplacesFolderNamesFromTheLeftAndAtTheEndTheDrive) {
  // Width is measured in characters here. "C:\first\second\third" is 21 long. At width 20 "first"
  // becomes "...", giving 19 characters. At 18 "second" goes too, giving 12. At 11 the drive goes
  // as well, giving "...\third", 9 characters. Nothing shorter is produced. A UNC path keeps
  // "\\server\share", so 24 characters fit 22 by dropping "first".
  auto length = [](const std::string& text) { return static_cast<int>(text.size()); };
  struct Case {
    std::string path;
    int width;
    std::string shown;
  } cases[] = {
      {"C:\\first\\second\\third", 100, "C:\\first\\second\\third"},
      {"C:\\first\\second\\third", 21, "C:\\first\\second\\third"},
      {"C:\\first\\second\\third", 20, "C:\\...\\second\\third"},
      {"C:\\first\\second\\third", 19, "C:\\...\\second\\third"},
      {"C:\\first\\second\\third", 18, "C:\\...\\third"},
      {"C:\\first\\second\\third", 12, "C:\\...\\third"},
      {"C:\\first\\second\\third", 11, "...\\third"},
      {"C:\\first\\second\\third", 3, "...\\third"},
      {"C:\\", 1, "C:\\"},
      {"C:\\folder", 5, "...\\folder"},
      {"\\\\server\\share\\first\\two", 22, "\\\\server\\share\\...\\two"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path + " in " + std::to_string(c.width));
    EXPECT_EQ(MinimizePath(c.path, c.width, length), c.shown);
  }
}

// The label is shortened but still ends with the last component "\the end", 8 characters. Enter
// returns the full path, not the label text.
TEST_F(FolderPickerTest, ALongFolderIsShownShortenedAndPickedInFull) {
  TempFolder dir;
  std::string deep = dir.MakeFolder("a rather long folder name\\another long folder name\\the end");
  picker->lbDirectory->SetDirectory(deep);
  ShowPicker();
  std::string shown = picker->lDir->Caption();
  EXPECT_NE(shown.find("..."), std::string::npos) << shown;
  EXPECT_EQ(shown.substr(shown.size() - 8), "\\the end");
  EXPECT_LE(picker->lDir->Width(), picker->lbDirectory->Width());
  std::string folder;
  ModalPick pick(picker, [](TfrmSelectDir*) { ModalPick::PostKey(VK_RETURN); });
  ASSERT_TRUE(pick.Run(folder));
  EXPECT_EQ(folder, deep);
}

TEST_F(FolderPickerTest, AFolderDeeperThanTheClassicLimitIsListedEnteredAndPicked) {
  TempFolder dir;
  // 300 is deeper than the 260-character MAX_PATH limit; "below" gives the deep folder an entry of
  // its own to list.
  std::string deep = MakeDeepFolder(dir.Path(), 300);
  ASSERT_TRUE(ForceDirectories(deep + "\\below"));
  picker->lbDirectory->SetDirectory(ExtractFilePath(deep));
  Lines entries = ListEntries();
  ASSERT_EQ(entries.back(), ExtractFileName(deep));
  // Entering the last entry moves into the deep folder; its listing then ends with "below".
  picker->lbDirectory->OpenEntry(static_cast<int>(entries.size()) - 1);
  EXPECT_EQ(picker->lbDirectory->Directory(), deep);
  EXPECT_EQ(ListEntries().back(), "below");
  std::string folder;
  ModalPick pick(picker, [](TfrmSelectDir*) { ModalPick::PostKey(VK_RETURN); });
  ASSERT_TRUE(pick.Run(folder));
  EXPECT_EQ(folder, deep);
}

// Each of the three levels is ten ampersands. The label still has to fit within the list's width.
TEST_F(FolderPickerTest, AFolderFullOfAmpersandsIsShortenedAsTheLabelDrawsIt) {
  TempFolder dir;
  const std::string ampersands(10, '&');
  std::string deep = dir.MakeFolder(ampersands + "\\" + ampersands + "\\" + ampersands);
  picker->lbDirectory->SetDirectory(deep);
  ShowPicker();
  std::string shown = picker->lDir->Caption();
  EXPECT_NE(shown.find("..."), std::string::npos) << shown;
  EXPECT_LE(picker->lDir->Width(), picker->lbDirectory->Width()) << shown;
  std::string path = ArtifactFolder() + "\\picker-ampersands.png";
  EXPECT_TRUE(SaveWindowScreenshot(picker->Handle(), path));
}

// ---- Modal picks

TEST_F(FolderPickerTest, EnterInTheListPicksItsCurrentFolderNotTheSelectedEntry) {
  TempFolder dir;
  std::string p = dir.MakeFolder("P");
  dir.MakeFolder("P\\A");
  picker->lbDirectory->SetDirectory(p);
  std::string folder = "unchanged";
  // The screenshot is taken inside the modal loop, while the picker is on screen.
  ModalPick pick(picker, [](TfrmSelectDir* shown) {
    shown->lbDirectory->SetFocus();
    shown->lbDirectory->SetItemIndex(shown->lbDirectory->Items()->Count() - 1);
    std::string screenshot = ArtifactFolder() + "\\folder-picker.png";
    SaveWindowScreenshot(shown->Handle(), screenshot);
    ModalPick::PostKey(VK_RETURN);
  });
  EXPECT_TRUE(pick.Run(folder));
  EXPECT_EQ(folder, p);
  EXPECT_FALSE(picker->Visible());
}

// A drive root is picked as "C:\" with its separator. AddFolderTo then adds it unchanged, as in
// the table above.
TEST_F(FolderPickerTest, ClickingSelectPicksTheFolderAndADriveRootKeepsItsSeparator) {
  std::string root = GetCurrentDir().substr(0, 3);
  picker->lbDirectory->SetDirectory(root);
  std::string folder;
  ModalPick pick(picker, [](TfrmSelectDir* shown) { PostMessageA(Hwnd(shown->bSelect), BM_CLICK, 0, 0); });
  ASSERT_TRUE(pick.Run(folder));
  EXPECT_EQ(folder, root);
  TStringList list;
  AddFolderTo(&list, folder, false);
  EXPECT_EQ(LinesOf(list), (Lines{root}));
}

// All four ways make SelectFolder return false, leave the output string as it was, and hide the
// picker.
TEST_F(FolderPickerTest, CancelEscapeAndTheCloseBoxPickNothing) {
  struct Case {
    const char* way;
    ModalPick::Step step;
  } cases[] = {
      {"cancel button", [](TfrmSelectDir* p) { PostMessageA(Hwnd(p->bCancel), BM_CLICK, 0, 0); }},
      {"Escape in the list",
       [](TfrmSelectDir* p) {
         p->lbDirectory->SetFocus();
         ModalPick::PostKey(VK_ESCAPE);
       }},
      {"Escape on the select button",
       [](TfrmSelectDir* p) {
         p->bSelect->SetFocus();
         ModalPick::PostKey(VK_ESCAPE);
       }},
      {"close box", [](TfrmSelectDir* p) { PostMessageA(Hwnd(p), WM_SYSCOMMAND, SC_CLOSE, 0); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.way);
    std::string folder = "unchanged";
    ModalPick pick(picker, c.step);
    EXPECT_FALSE(pick.Run(folder));
    EXPECT_EQ(folder, "unchanged");
    EXPECT_FALSE(picker->Visible());
  }
}

// With the Cancel button focused, Enter presses it and not the default Select button.
TEST_F(FolderPickerTest, EnterOnTheFocusedCancelButtonCancels) {
  std::string folder = "unchanged";
  ModalPick pick(picker, [](TfrmSelectDir* p) {
    p->bCancel->SetFocus();
    ModalPick::PostKey(VK_RETURN);
  });
  EXPECT_FALSE(pick.Run(folder));
  EXPECT_EQ(folder, "unchanged");
}

// The first pick ticks the check box, and the second pick reads what the picker shows when it
// opens again.
TEST_F(FolderPickerTest, ThePickerKeepsFolderDriveAndCheckBoxBetweenPicks) {
  TempFolder dir;
  std::string p = dir.MakeFolder("P");
  std::string folder;
  // Constructing the first pick before SetDirectory is harmless. Its timers fire only once
  // SelectFolder's loop runs, and the step waits until the picker is visible.
  ModalPick first(picker, [](TfrmSelectDir* shown) {
    SendMessageA(Hwnd(shown->cbIncludeSubDirs), BM_CLICK, 0, 0);
    ModalPick::PostKey(VK_RETURN);
  });
  picker->lbDirectory->SetDirectory(p);
  ASSERT_TRUE(first.Run(folder));
  EXPECT_EQ(folder, p);
  // Statics let the step lambdas, which capture nothing, hand back what they saw.
  static std::string seenFolder;
  static bool seenTicked;
  static int seenDriveIndex;
  static bool focusInside;
  ModalPick second(picker, [](TfrmSelectDir* shown) {
    focusInside = IsChild(Hwnd(shown), GetFocus()) != FALSE;
    seenFolder = shown->lbDirectory->Directory();
    seenTicked = SendMessageA(Hwnd(shown->cbIncludeSubDirs), BM_GETCHECK, 0, 0) == BST_CHECKED;
    seenDriveIndex = static_cast<int>(SendMessageA(Hwnd(shown->cbDrive), CB_GETCURSEL, 0, 0));
    ModalPick::PostKey(VK_RETURN);
  });
  folder.clear();
  EXPECT_TRUE(second.Run(folder));
  EXPECT_EQ(folder, p);
  EXPECT_EQ(seenFolder, p);
  EXPECT_TRUE(seenTicked);
  EXPECT_TRUE(focusInside);  // a control of the picker has the focus again
  ASSERT_GE(seenDriveIndex, 0);
  // The drive selected in the combo box is the drive P lies on, compared in upper case.
  EXPECT_EQ(picker->cbDrive->Drives()[seenDriveIndex][0], p[0] & ~0x20);
  EXPECT_TRUE(picker->cbIncludeSubDirs->Checked());
}

// ---- Over the main window

TEST_F(MainFormTest, ThePickerTakesTheMainWindowsInputWhileItIsOpen) {
  // Built here because the main-form fixture does not create a picker.
  auto* picker = new TfrmSelectDir(Application);
  picker->ReadFormResource();
  static HWND mainWindow;
  static bool mainEnabledDuringPick;
  mainWindow = static_cast<HWND>(form->Handle());
  std::string folder;
  {
    ModalPick pick(picker, [](TfrmSelectDir* shown) {
      mainEnabledDuringPick = IsWindowEnabled(mainWindow);
      PostMessageA(Hwnd(shown->bCancel), BM_CLICK, 0, 0);
    });
    EXPECT_FALSE(pick.Run(folder));
  }
  EXPECT_FALSE(mainEnabledDuringPick);
  // The main window is disabled while the modal pick runs and enabled again once it ends.
  EXPECT_TRUE(IsWindowEnabled(mainWindow));
  delete picker;
}

TEST_F(MainFormTest, SubfoldersAreAddedToTheFolderListBelowWhatTheUserTyped) {
  TempFolder dir;
  std::string p = dir.MakeFolder("P");
  dir.MakeFolder("P\\A");
  form->mmDirs->SetText("typed by hand\r\n" + p + "\\\r\n");
  // The hand-typed line stays, P is found already listed, and only P\A is appended.
  AddFolderTo(form->mmDirs->Lines(), p, true);
  EXPECT_EQ(LinesOf(*form->mmDirs->Lines()), (Lines{"typed by hand", p + "\\", p + "\\A\\"}));
}

TEST_F(MainFormTest, EveryLevelOfADeepFolderIsAddedComparedAndDeletable) {
  // The main window's add command uses the global frmSelectDir, so the test sets it before
  // clicking.
  frmSelectDir = new TfrmSelectDir(Application);
  frmSelectDir->ReadFormResource();
  TempFolder dir;
  std::string top = dir.MakeFolder("top");
  std::string deep = MakeDeepFolder(top, 320);
  std::string shallowFile = dir.Write("top\\twin.txt", "the same bytes");
  std::string deepFile = deep + "\\twin.txt";
  WriteWholeFile(deepFile, "the same bytes");
  // The deep copy's path is over 300 characters, so comparing and deleting it both go past
  // MAX_PATH.
  ASSERT_GT(deepFile.size(), 300u);
  frmSelectDir->lbDirectory->SetDirectory(top);
  frmSelectDir->cbIncludeSubDirs->SetChecked(true);
  {
    ModalPick pick(frmSelectDir, [](TfrmSelectDir* shown) {
      PostMessageA(Hwnd(shown->bSelect), BM_CLICK, 0, 0);
    });
    // The button click runs the modal pick; the step clicks Select, which adds the folder with its
    // subfolders.
    SendMessageA(Hwnd(form->bAddFolder), BM_CLICK, 0, 0);
  }
  Lines lines = LinesOf(*form->mmDirs->Lines());
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.front(), top + "\\");
  EXPECT_EQ(lines.back(), deep + "\\");

  form->aCompare->Execute();
  // The only pair is the two twins, with the shallow file first.
  EXPECT_EQ(Rows(), (::Rows{{shallowFile, deepFile}}));

  // Confirmation is turned off so the deletion runs without a dialog, and column 1 of row 0
  // selects the deep twin.
  form->cbConfirmDelete->SetChecked(false);
  form->sgFiles->SetCol(1);
  form->sgFiles->SetRow(0);
  form->aDeleteFile->Execute();
  EXPECT_FALSE(FileExists(deepFile));
  EXPECT_TRUE(FileExists(shallowFile));
  // The row stays, with the deleted file's cell emptied.
  EXPECT_EQ(Rows(), (::Rows{{shallowFile, ""}}));
  delete frmSelectDir;
  // The global is cleared so that it no longer points at the deleted picker.
  frmSelectDir = nullptr;
}

TEST_F(MainFormTest, TheAddCommandPicksAFolderAndAddsItWithItsSubfolders) {
  frmSelectDir = new TfrmSelectDir(Application);
  frmSelectDir->ReadFormResource();
  TempFolder dir;
  std::string p = dir.MakeFolder("P");
  dir.MakeFolder("P\\A");
  frmSelectDir->lbDirectory->SetDirectory(p);
  frmSelectDir->cbIncludeSubDirs->SetChecked(true);
  {
    ModalPick pick(frmSelectDir, [](TfrmSelectDir* shown) {
      PostMessageA(Hwnd(shown->bSelect), BM_CLICK, 0, 0);
    });
    SendMessageA(Hwnd(form->bAddFolder), BM_CLICK, 0, 0);
  }
  // The list was empty, so it now holds P and its subfolder A, both ending in a separator.
  EXPECT_EQ(LinesOf(*form->mmDirs->Lines()), (Lines{p + "\\", p + "\\A\\"}));
  delete frmSelectDir;
  frmSelectDir = nullptr;
}
