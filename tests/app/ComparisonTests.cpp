// The comparison over real fixture folders: checksums, which files pair, the row order, the
// count text, the folder error, stopping, and the files that are never read.
#include <windows.h>
#include <psapi.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>

#include "FileSys.h"
#include "Screenshot.h"
#include "MainFormFixture.h"
#include "NextDialogAnswer.h"
#include "TestFiles.h"
#include "WinText.h"

namespace {

std::string Bytes(std::initializer_list<int> values) {
  std::string s;
  for (int v : values) s += static_cast<char>(v);
  return s;
}

// The checksum computed independently: XOR of the whole little-endian words.
std::uint32_t ExpectedChecksum(const std::string& content) {
  std::uint32_t x = 0;
  for (std::size_t i = 0; i + 4 <= content.size(); i += 4) {
    std::uint32_t w;
    std::memcpy(&w, content.data() + i, 4);
    x ^= w;
  }
  return x;
}

std::string Pattern(std::size_t size, unsigned seed) {
  std::string s(size, '\0');
  for (std::size_t i = 0; i < size; ++i) s[i] = static_cast<char>((i * 131 + seed * 7 + (i >> 8)) & 0xFF);
  return s;
}

}  // namespace

TEST_F(MainFormTest, ChecksumIsTheXorOfWholeLittleEndianWords) {
  struct Case {
    const char* name;
    std::string content;
    std::uint32_t checksum;
  } cases[] = {
      {"five bytes", Bytes({1, 2, 3, 4, 5}), 0x04030201},
      {"empty", "", 0},
      {"one byte", "x", 0},
      {"three bytes", "xyz", 0},
      {"two words", Bytes({1, 0, 0, 0, 0, 1, 0, 0}), 0x00000101},
      // Longer than one 16380-byte block, and not a multiple of four long.
      {"three blocks", Pattern(16380 * 2 + 1001, 3), ExpectedChecksum(Pattern(16380 * 2 + 1001, 3))},
  };
  TempFolder dir;
  form->FileList = std::make_unique<std::vector<TFileRec>>();
  for (const Case& c : cases) form->AddFileRecord(dir.Write(c.name, c.content));
  ASSERT_EQ(form->FileList->size(), std::size(cases));
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].name);
    EXPECT_EQ((*form->FileList)[i].FileName, dir / cases[i].name);
    EXPECT_EQ((*form->FileList)[i].Size, cases[i].content.size());
    EXPECT_EQ((*form->FileList)[i].Checksum, cases[i].checksum);
  }
  form->FileList.reset();
}

TEST_F(MainFormTest, ThreeIdenticalFilesGiveThreeRowsInReadingOrder) {
  TempFolder dir;
  for (const char* name : {"a.txt", "b.txt", "c.txt"}) dir.Write(name, "same content here");
  dir.Write("other.txt", "different content");
  Compare({dir.Path() + "\\"});
  EXPECT_EQ(Rows(), (::Rows{{dir / "a.txt", dir / "b.txt"},
                            {dir / "a.txt", dir / "c.txt"},
                            {dir / "b.txt", dir / "c.txt"}}));
  EXPECT_EQ(form->stCount->Caption(), "Всего пар найдено: 3.");
  EXPECT_EQ(form->btnCompare->Caption(), "Запустить сравнение");
  EXPECT_FALSE(form->stInfo->Visible());
  EXPECT_FALSE(CompareRunning);
}

TEST_F(MainFormTest, FilesThatOnlyShareSizeAndChecksumAreNotListed) {
  struct Case {
    const char* name;
    std::string first, second;
  } cases[] = {
      {"short files of equal size", "ab", "cd"},
      {"differ only in the bytes after the last whole word", "abcd1", "abcd2"},
      {"two words swapped", "abcd1234", "1234abcd"},
      {"differing words that cancel out", Bytes({1, 0, 0, 0, 1, 0, 0, 0}), Bytes({2, 0, 0, 0, 2, 0, 0, 0})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder dir;
    dir.Write("first", c.first);
    dir.Write("second", c.second);
    Compare({dir.Path()});
    EXPECT_EQ(Rows(), (::Rows{{"", ""}}));
    EXPECT_EQ(form->stCount->Caption(), "");
  }
}

TEST_F(MainFormTest, EmptyFilesAndLargeIdenticalFilesPair) {
  TempFolder dir;
  dir.Write("empty1", "");
  dir.Write("empty2", "");
  std::string big = Pattern(100000, 9);
  dir.Write("big1", big);
  std::string almost = big;
  almost[99999] ^= 1;  // same size, different last byte of a whole word
  dir.Write("big2", almost);
  dir.Write("big3", big);
  Compare({dir.Path()});
  EXPECT_EQ(Rows(), (::Rows{{dir / "big1", dir / "big3"}, {dir / "empty1", dir / "empty2"}}));
}

TEST_F(MainFormTest, HiddenSystemFilesAndSubfoldersAreNotRead) {
  TempFolder dir;
  dir.Write("visible", "twin");
  std::string hidden = dir.Write("hidden", "twin");
  std::string system = dir.Write("system", "twin");
  dir.Write("sub\\inner", "twin");
  if (!FileSetAttr(hidden, faHidden) || !FileSetAttr(system, faSysFile) ||
      (FileGetAttr(hidden) & faHidden) == 0 || (FileGetAttr(system) & faSysFile) == 0)
    GTEST_SKIP() << "this file system does not keep the hidden and system attributes";
  Compare({dir.Path()});
  EXPECT_EQ(Rows(), (::Rows{{"", ""}}));
}

TEST_F(MainFormTest, ReadOnlyFilesAreReadAndListed) {
  TempFolder dir;
  std::string first = dir.Write("a", "twin");
  dir.Write("b", "twin");
  std::string third = dir.Write("c", "twin");
  ASSERT_TRUE(FileSetAttr(first, faReadOnly));
  ASSERT_TRUE(FileSetAttr(third, faReadOnly | faArchive));
  ASSERT_TRUE(FileGetAttr(first) & faReadOnly);
  Compare({dir.Path()});
  EXPECT_EQ(Rows(),
            (::Rows{{dir / "a", dir / "b"}, {dir / "a", dir / "c"}, {dir / "b", dir / "c"}}));
}

TEST_F(MainFormTest, AFileHeldOpenByAnotherProgramIsSkippedSilently) {
  TempFolder dir;
  dir.Write("a", "twin");
  std::string locked = dir.Write("b", "twin");
  dir.Write("c", "twin");
  TFileHandle holder = TFileHandle::OpenExclusive(locked);
  ASSERT_TRUE(holder.IsOpen());
  Compare({dir.Path()});
  EXPECT_EQ(Rows(), (::Rows{{dir / "a", dir / "c"}}));
}

TEST_F(MainFormTest, AFileIsNeverListedAsATwinOfItself) {
  TempFolder dir;
  std::string folder = dir.MakeFolder("data");
  dir.Write("data\\a", "twin");
  dir.Write("data\\b", "twin");
  dir.Write("data\\unique", "alone");
  // The same folder on two lines, once in other letter case and with a trailing backslash.
  Compare({folder, AnsiUpperCase(folder) + "\\"});
  EXPECT_EQ(Rows(), (::Rows{{dir / "data\\a", dir / "data\\b"}}));

  // Two hard links of one file are one file.
  std::string link = dir / "data\\unique-link";
  if (!CreateHardLinkA(link.c_str(), (dir / "data\\unique").c_str(), nullptr))
    GTEST_SKIP() << "hard links are not available here";
  Compare({folder});
  EXPECT_EQ(Rows(), (::Rows{{dir / "data\\a", dir / "data\\b"}}));
}

TEST_F(MainFormTest, AMissingFolderStopsTheComparisonAndNamesItsLine) {
  TempFolder dir;
  dir.Write("a", "twin");
  dir.Write("b", "twin");
  std::string missing = dir.Path() + "\\no such folder";
  try {
    Compare({dir.Path(), missing});
    FAIL() << "no error";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "Папка \"" + missing + "\" не найдена!");
  }
  EXPECT_EQ(Rows(), (::Rows{{"", ""}}));
  EXPECT_EQ(form->stCount->Caption(), "");
  EXPECT_EQ(form->btnCompare->Caption(), "Запустить сравнение");
  EXPECT_FALSE(CompareRunning);
  EXPECT_FALSE(form->FileList);
}

TEST_F(MainFormTest, AnEmptyFolderListWarnsAndKeepsThePreviousResult) {
  TempFolder dir;
  dir.Write("a", "twin");
  dir.Write("b", "twin");
  Compare({dir.Path()});
  ASSERT_EQ(Rows().size(), 1u);
  std::vector<std::string> texts;
  // The warning is a modal message box; a timer answers it from inside its message loop.
  static std::vector<std::string>* seen;
  seen = &texts;
  struct AnswerTheWarning {
    static void CALLBACK OnTimer(HWND, UINT, UINT_PTR id, DWORD) {
      HWND box = FindWindowA("#32770", nullptr);
      if (!box) return;
      char title[256] = {}, text[512] = {};
      GetWindowTextA(box, title, sizeof title);
      GetDlgItemTextA(box, 0xFFFF, text, sizeof text);
      seen->push_back(title);
      seen->push_back(text);
      KillTimer(nullptr, id);
      PostMessageA(box, WM_COMMAND, IDOK, 0);
    }
  };
  SetTimer(nullptr, 0, 50, AnswerTheWarning::OnTimer);
  Compare({"", "   "});
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0], "Предупреждение");
  EXPECT_EQ(texts[1], "Сначала определите папку(и) с файлами,\rкоторые нужно сравнить");
  EXPECT_EQ(Rows(), (::Rows{{dir / "a", dir / "b"}}));
  EXPECT_EQ(form->stCount->Caption(), "Всего пар найдено: 1.");
}

TEST_F(MainFormTest, ASecondComparisonSeesANewFile) {
  TempFolder dir;
  dir.Write("a", "twin");
  Compare({dir.Path()});
  EXPECT_EQ(Rows(), (::Rows{{"", ""}}));
  dir.Write("b", "twin");
  Compare({dir.Path()});
  EXPECT_EQ(Rows(), (::Rows{{dir / "a", dir / "b"}}));
}

namespace {
// Looks at a comparison from within its processing of events (a timer fires there): once
// the reading has recorded `after` files it runs the action once, and every time it looks
// it notes how many files have been read, so that a test sees whether the reading went on
// after the action.
class ReadingWatch {
 public:
  ReadingWatch(TMainForm* form, std::size_t after, std::function<void()> action)
      : form_(form), after_(after), action_(std::move(action)) {
    current_ = this;
    timer_ = SetTimer(nullptr, 0, 10, Look);
  }
  ~ReadingWatch() {
    KillTimer(nullptr, timer_);
    current_ = nullptr;
  }
  bool Acted() const { return acted_; }
  std::size_t ReadAtAction() const { return readAtAction_; }
  std::size_t LastSeenRead() const { return lastSeenRead_; }

 private:
  static void CALLBACK Look(HWND, UINT, UINT_PTR, DWORD) {
    ReadingWatch* self = current_;
    if (!self || !self->form_->FileList) return;
    self->lastSeenRead_ = self->form_->FileList->size();
    if (self->acted_ || self->lastSeenRead_ < self->after_) return;
    self->acted_ = true;
    self->readAtAction_ = self->lastSeenRead_;
    self->action_();
  }

  static inline ReadingWatch* current_ = nullptr;
  TMainForm* form_;
  std::size_t after_;
  std::function<void()> action_;
  UINT_PTR timer_ = 0;
  bool acted_ = false;
  std::size_t readAtAction_ = 0, lastSeenRead_ = 0;
};

void ClickButton(TButton* button) {
  SendMessageA(static_cast<HWND>(button->Handle()), BM_CLICK, 0, 0);
}

// Enough files that reading them takes a while: either two contents, every other file
// having the same, or one content for each two files in a row.
enum class Twins { Alternating, InPairs };
void WriteManyFiles(const TempFolder& dir, int count, Twins twins) {
  for (int i = 0; i < count; ++i)
    dir.Write("f" + std::to_string(10000 + i),
              "twin " + std::to_string(twins == Twins::Alternating ? i % 2 : i / 2));
}

// Whether the result list is reset and empty: one row whose cells are blank.
bool ListIsEmpty(const Rows& rows) {
  return rows.size() == 1 && rows[0] == std::pair<std::string, std::string>{};
}
}  // namespace

TEST_F(MainFormTest, PressingCompareDuringTheReadingStopsItAndListsWhatWasRead) {
  TempFolder dir;
  WriteManyFiles(dir, 1500, Twins::Alternating);
  ReadingWatch watch(form, 4, [this] { ClickButton(form->btnCompare); });
  Compare({dir.Path()});
  ASSERT_TRUE(watch.Acted());
  // The file in progress was the last one read.
  EXPECT_EQ(watch.LastSeenRead(), watch.ReadAtAction());
  ::Rows rows = Rows();
  // k files of each content read before the stop give k(k-1)/2 rows apiece.
  ASSERT_GE(rows.size(), 2u);
  EXPECT_LT(rows.size(), 2u * 749 * 375);
  EXPECT_EQ(rows[0], (std::pair{dir / "f10000", dir / "f10002"}));
  EXPECT_EQ(form->btnCompare->Caption(), "Запустить сравнение");
  EXPECT_EQ(form->stCount->Caption(), "Всего пар найдено: " + std::to_string(rows.size()) + ".");
  EXPECT_FALSE(CompareRunning);
}

TEST_F(MainFormTest, TheExitButtonEndsTheReadingAndNothingMoreIsRead) {
  TempFolder dir;
  WriteManyFiles(dir, 1500, Twins::InPairs);
  ReadingWatch watch(form, 3, [this] { ClickButton(form->btnExit); });
  Compare({dir.Path()});
  ASSERT_TRUE(watch.Acted());
  EXPECT_EQ(form->ModalResult(), 1);
  EXPECT_EQ(watch.LastSeenRead(), watch.ReadAtAction());
  // The program is closing: candidates are not confirmed, so no pair is listed.
  EXPECT_TRUE(ListIsEmpty(Rows())) << Rows().size() << " rows";
  EXPECT_EQ(form->btnCompare->Caption(), "Запустить сравнение");
  EXPECT_FALSE(CompareRunning);
}

namespace {
// Records the texts that the status text shows during a comparison, each when it is set
// while the status text is on screen, by sitting in front of its window procedure.
class StatusTextLog {
 public:
  explicit StatusTextLog(TStaticText* text) : window_(static_cast<HWND>(text->Handle())) {
    current_ = this;
    previous_ = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(window_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(Proc)));
  }
  ~StatusTextLog() {
    SetWindowLongPtrW(window_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous_));
    current_ = nullptr;
  }
  // The texts shown while the window was visible, in order, a repeated text once.
  const std::vector<std::string>& Shown() const { return shown_; }

 private:
  static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM w, LPARAM l) {
    StatusTextLog* self = current_;
    LRESULT result = CallWindowProcW(self->previous_, window, message, w, l);
    if (message == WM_SETTEXT && IsWindowVisible(window)) {
      wchar_t text[1024] = {};
      int n = GetWindowTextW(window, text, 1024);
      std::string utf8 = WideToUtf8(text, n);
      if (self->shown_.empty() || self->shown_.back() != utf8) self->shown_.push_back(utf8);
    }
    return result;
  }

  static inline StatusTextLog* current_ = nullptr;
  HWND window_;
  WNDPROC previous_ = nullptr;
  std::vector<std::string> shown_;
};
}  // namespace

TEST_F(MainFormTest, TheStatusTextNamesEachFolderWhileItIsRead) {
  TempFolder dir;
  std::string first = dir.MakeFolder("Первая");
  std::string second = dir.MakeFolder("second");
  dir.Write("Первая\\a", "twin");
  dir.Write("Первая\\b", "twin");
  dir.Write("second\\c", "other");
  std::vector<std::string> lines = {first, second + "\\"};
  std::vector<std::string> expected = {"Просмотр папки\r\n" + first, "Просмотр папки\r\n" + second};
  // A drive's root keeps its backslash.
  if (DirectoryExists("T:\\")) {
    lines.push_back("T:\\");
    expected.push_back("Просмотр папки\r\nT:\\");
  }
  expected.push_back("Сравнение файлов...");
  StatusTextLog log(form->stInfo);
  Compare(lines);
  EXPECT_EQ(log.Shown(), expected);
  EXPECT_FALSE(form->stInfo->Visible());
}

TEST_F(MainFormTest, AStopOrExitIsSeenWhileOneHugeFolderIsListed) {
  TempFolder dir;
  WriteManyFiles(dir, 6000, Twins::InPairs);
  // The click waits in the queue from the start, and events are processed at every look of
  // the listing: the first look must see it, however fast the folder is listed.
  form->EventPacer.SetInterval(std::chrono::milliseconds(0));
  struct Case {
    const char* name;
    TButton* button;
    int modalResult;
  } cases[] = {{"stop", form->btnCompare, 0}, {"exit", form->btnExit, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    form->SetModalResult(0);
    StatusTextLog log(form->stInfo);
    PostMessageA(static_cast<HWND>(c.button->Handle()), BM_CLICK, 0, 0);
    Compare({dir.Path()});
    // The folder's status text is set once its listing is whole: it never showed.
    for (const std::string& shown : log.Shown())
      EXPECT_EQ(shown.find("Просмотр папки"), std::string::npos) << shown;
    EXPECT_EQ(form->ModalResult(), c.modalResult);
    EXPECT_TRUE(ListIsEmpty(Rows())) << Rows().size() << " rows";
    EXPECT_EQ(form->btnCompare->Caption(), "Запустить сравнение");
    EXPECT_FALSE(CompareRunning);
  }
}

TEST_F(MainFormTest, FolderLinesThatTheUserDeletesDuringTheReadingCountAsEmpty) {
  TempFolder dir;
  std::vector<std::string> folders;
  for (const char* name : {"first", "second", "third"}) {
    folders.push_back(dir.MakeFolder(name));
    dir.Write(std::string(name) + "\\a", name);
    dir.Write(std::string(name) + "\\b", name);
  }
  // At the first events of the reading, the user selects the whole folder list and deletes
  // it: the last line is gone by the time the reading comes to it.
  form->EventPacer.SetInterval(std::chrono::milliseconds(0));
  HWND memo = static_cast<HWND>(form->mmDirs->Handle());
  PostMessageW(memo, EM_SETSEL, 0, -1);
  PostMessageW(memo, WM_CLEAR, 0, 0);
  Compare(folders);
  EXPECT_EQ(form->mmDirs->GetText(), "");
  ::Rows rows = Rows();
  ASSERT_FALSE(rows.empty());
  EXPECT_EQ(rows.front(), (std::pair{dir / "first\\a", dir / "first\\b"}));
  EXPECT_NE(rows.back(), (std::pair{dir / "third\\a", dir / "third\\b"}));
  EXPECT_LE(rows.size(), 2u);
}

TEST_F(MainFormTest, ClosingTheWindowInAnyWayEndsTheReadingAtOnce) {
  TempFolder dir;
  WriteManyFiles(dir, 1500, Twins::InPairs);
  HWND window = static_cast<HWND>(form->Handle());
  struct Case {
    const char* name;
    std::function<void()> close;
  } cases[] = {
      {"close box", [&] { SendMessageW(window, WM_SYSCOMMAND, SC_CLOSE, 0); }},
      {"Alt+F4", [&] { SendMessageW(window, WM_SYSKEYDOWN, VK_F4, KF_ALTDOWN << 16); }},
      {"WM_CLOSE", [&] { PostMessageW(window, WM_CLOSE, 0, 0); }},
      {"menu command", [&] { form->N7->Click(); }},
      {"Exit button", [&] { ClickButton(form->btnExit); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    form->SetModalResult(0);
    form->Show();
    ReadingWatch watch(form, 3, c.close);
    Compare({dir.Path()});
    ASSERT_TRUE(watch.Acted());
    EXPECT_FALSE(form->Visible());
    // Not one file more is read, and the closing program confirms no candidates.
    EXPECT_EQ(watch.LastSeenRead(), watch.ReadAtAction());
    EXPECT_TRUE(ListIsEmpty(Rows())) << Rows().size() << " rows";
    EXPECT_FALSE(CompareRunning);
  }
  // A close that came during an earlier comparison does not cut the next one short.
  TempFolder small;
  small.Write("a", "twin");
  small.Write("b", "twin");
  form->SetModalResult(0);
  form->Show();
  Compare({small.Path()});
  EXPECT_EQ(Rows(), (::Rows{{small / "a", small / "b"}}));
}

// In a process of its own (a death test), since the end of the message loop cannot be
// undone: the window is the application's main window there, and its close box ends the
// reading after the file in progress and then the message loop, long before the last file.
TEST_F(MainFormTest, TheCloseBoxDuringAComparisonEndsTheProgramAtOnce) {
  EXPECT_EXIT(
      {
        std::size_t readAfterClose = 0;
        bool closed = false;
        {
          TempFolder dir;
          WriteManyFiles(dir, 1500, Twins::InPairs);
          delete form;  // the fixture's window, which is not the main window
          form = nullptr;
          TMainForm* main = nullptr;
          Application->CreateForm(&main);
          MainForm = main;
          main->mmDirs->Lines()->SetLines({dir.Path()});
          HWND window = static_cast<HWND>(main->Handle());
          ReadingWatch watch(main, 3,
                             [window] { SendMessageW(window, WM_SYSCOMMAND, SC_CLOSE, 0); });
          PostMessageW(static_cast<HWND>(main->btnCompare->Handle()), BM_CLICK, 0, 0);
          Application->Run();
          closed = watch.Acted();
          readAfterClose = watch.LastSeenRead() - watch.ReadAtAction();
        }
        std::fprintf(stderr, "closed: %d, files read after the close: %zu\n", closed,
                     readAfterClose);
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "closed: 1, files read after the close: 0\n");
}

TEST_F(MainFormTest, AStopDuringTheConfirmationListsOnlyPairsAlreadyConfirmed) {
  TempFolder dir;
  const int groups = 400;
  for (int g = 0; g < groups; ++g)
    for (const char* copy : {"a", "b"})
      dir.Write("g" + std::to_string(1000 + g) + copy, "group " + std::to_string(g));
  struct ClickWhileConfirming {
    static void Arm() { SetTimer(nullptr, 0, 10, OnTimer); }
    static void CALLBACK OnTimer(HWND, UINT, UINT_PTR id, DWORD) {
      if (!MainForm->stInfo->Visible() || MainForm->stInfo->Caption() != "Сравнение файлов...")
        return;
      KillTimer(nullptr, id);
      SendMessageA(static_cast<HWND>(MainForm->btnCompare->Handle()), BM_CLICK, 0, 0);
    }
  };
  ClickWhileConfirming::Arm();
  Compare({dir.Path()});
  ::Rows rows = Rows();
  ASSERT_LT(rows.size(), static_cast<std::size_t>(groups));
  for (std::size_t r = 0; r < rows.size() && !rows[r].first.empty(); ++r) {
    std::string g = std::to_string(1000 + r);
    EXPECT_EQ(rows[r], (std::pair{dir / ("g" + g + "a"), dir / ("g" + g + "b")}));
  }
  EXPECT_FALSE(CompareRunning);
}

TEST_F(MainFormTest, ADriveRootGivesPathsWithADoubledBackslash) {
  // The test scripts map drive T: to an empty folder of the build.
  if (!DirectoryExists("T:\\")) GTEST_SKIP() << "drive T: is not mapped to a test folder";
  for (const char* name : {"T:\\a", "T:\\b"}) {
    DeleteFileAt(name);
    WriteWholeFile(name, "twin");
  }
  Compare({"T:\\"});
  EXPECT_EQ(Rows(), (::Rows{{"T:\\\\a", "T:\\\\b"}}));
  EXPECT_EQ(form->stCount->Caption(), "Всего пар найдено: 1.");
}

TEST_F(MainFormTest, FolderLinesTypedByHandAreReadAsFoldersOrRejected) {
  TempFolder dir;
  dir.Write("data\\a", "twin");
  dir.Write("data\\b", "twin");
  std::string file = dir.Write("plain.txt", "x");
  std::string savedFolder = GetCurrentDir();
  SetCurrentDirectoryA(dir.Path().c_str());
  struct Case {
    std::string line;
    bool listsThePair;
  } cases[] = {
      {dir / "data", true},          {dir / "data\\", true},  {"data", true},
      {".\\data\\", true},           {dir / "data\\*", false}, {file, false},
      {dir / "data\\a", false},      {"nowhere\\", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    bool failed = false;
    try {
      Compare({c.line});
    } catch (const Exception& e) {
      failed = true;
      EXPECT_EQ(e.Message(), "Папка \"" + c.line + "\" не найдена!");
    }
    EXPECT_EQ(failed, !c.listsThePair);
    EXPECT_EQ(Rows().size() == 1 && !Rows()[0].first.empty(), c.listsThePair);
  }
  SetCurrentDirectoryA(savedFolder.c_str());
}

// Two thousand copies of one file make two million rows. The list shows them from the one
// class of files, so the memory stays that of two thousand paths (rows kept as texts took
// some 480 MiB), and the list scrolls to its end and deletes there as anywhere.
TEST_F(MainFormTest, TwoThousandCopiesListTwoMillionRowsThatScrollAndDelete) {
  TempFolder dir;
  constexpr int kCopies = 2000;
  const std::string content(1024, 'c');
  char name[32];
  for (int i = 0; i < kCopies; ++i) {
    std::snprintf(name, sizeof name, "f%05d.txt", i);
    WriteWholeFile(dir / name, content);
  }
  auto committed = [] {
    PROCESS_MEMORY_COUNTERS counters = {};
    counters.cb = sizeof counters;
    GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters);
    return static_cast<std::size_t>(counters.PagefileUsage);
  };
  const std::size_t before = committed();
  Compare({dir.Path()});
  EXPECT_LT(committed(), before + (64u << 20)) << "the rows hold memory of their own";

  const int rows = kCopies * (kCopies - 1) / 2;
  ASSERT_EQ(form->sgFiles->RowCount(), rows);
  EXPECT_EQ(form->stCount->Caption(), "Всего пар найдено: " + std::to_string(rows) + ".");
  form->sgFiles->SetFocus();
  form->sgFiles->SetCol(1);
  SendMessageW(static_cast<HWND>(form->sgFiles->Handle()), WM_VSCROLL, SB_PAGEDOWN, 0);
  EXPECT_GT(form->sgFiles->TopRow(), 0);
  BYTE keys[256];
  GetKeyboardState(keys);
  keys[VK_CONTROL] = 0x80;
  SetKeyboardState(keys);
  SendMessageW(static_cast<HWND>(form->sgFiles->Handle()), WM_KEYDOWN, VK_END, 1);
  keys[VK_CONTROL] = 0;
  SetKeyboardState(keys);
  ASSERT_EQ(form->sgFiles->Row(), rows - 1);
  EXPECT_EQ(form->sgFiles->Cells(0, rows - 1), dir / "f01998.txt");
  EXPECT_EQ(form->sgFiles->Cells(1, rows - 1), dir / "f01999.txt");
  Application->ProcessMessages();
  SaveWindowScreenshot(form->Handle(), ArtifactFolder() + "\\two-million-rows.png");

  // DEL at the last row: the file goes, and so does its path from all its 1,999 cells.
  form->cbConfirmDelete->SetChecked(false);
  {
    NextDialogAnswer unexpected(IDNO);
    SendMessageW(static_cast<HWND>(form->sgFiles->Handle()), WM_KEYDOWN, VK_DELETE, 1);
    EXPECT_FALSE(unexpected.Seen().shown) << unexpected.Seen().text;
  }
  EXPECT_FALSE(FileExists(dir / "f01999.txt"));
  EXPECT_EQ(form->sgFiles->Cells(1, rows - 1), "");
  EXPECT_EQ(form->sgFiles->Cells(1, kCopies - 2), "");  // the pair of the first file and it
  EXPECT_EQ(form->sgFiles->Cells(0, kCopies - 2), dir / "f00000.txt");
  EXPECT_EQ(form->sgFiles->Cells(1, kCopies - 3), dir / "f01998.txt");
}
