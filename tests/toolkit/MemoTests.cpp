// The lines of a multi-line edit in a real window: whatever changes its text, by the program or
// by the user's editing, shows in the lines read next, also after the lines were read before.
#include <gtest/gtest.h>
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "Forms.h"
#include "Screenshot.h"
#include "StdCtrls.h"
#include "TestFiles.h"
#include "ToolkitTestStart.h"

namespace {

using Lines = std::vector<std::string>;

// The toolkit keeps window handles as void*, so they are cast to HWND for the system's calls.
HWND Hwnd(void* handle) {
  return static_cast<HWND>(handle);
}

// Runs the pending window messages so that showing, focus and destruction take effect before the
// next step.
void Pump() {
  Application->ProcessMessages();
}

// Every line through Count and Get, the way a reader of a long list walks it.
Lines ReadLineByLine(const TStrings& strings) {
  Lines lines;
  for (int i = 0; i < strings.Count(); ++i) lines.push_back(strings.Get(i));
  return lines;
}

// Each test gets a new form holding a memo; the toolkit is started once for the whole suite.
class MemoTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { StartToolkitForWindowTests(); }

  // The memo is made with form_ as its owner and parent, then shown and focused, so its window
  // exists before any text is sent.
  void SetUp() override {
    form_ = new TForm(nullptr);
    form_->SetBounds(40, 40, 400, 300);
    form_->SetCaption("Memo test");
    memo_ = new TMemo(form_);
    memo_->SetParent(form_);
    memo_->SetBounds(10, 10, 300, 200);
    form_->Show();
    SetForegroundWindow(Hwnd(form_->Handle()));
    memo_->SetFocus();
    Pump();
  }

  void TearDown() override {
    // memo_ is not deleted on its own; it was made with form_ as its owner.
    delete form_;
    Pump();
  }

  HWND Window() const { return Hwnd(memo_->Handle()); }

  // Each character goes to the edit as WM_CHAR with a repeat count of 1, as if typed: '\r' breaks
  // the line and '\b' erases the selection.
  void Type(const std::wstring& text) {
    for (wchar_t c : text) SendMessageW(Window(), WM_CHAR, c, 1);
  }

  // An end of -1 selects to the end of the text, and a start past the end, such as 1000, puts the
  // caret at the end.
  void Select(int start, int end) { SendMessageW(Window(), EM_SETSEL, start, end); }

  TForm* form_ = nullptr;
  TMemo* memo_ = nullptr;
};

TEST_F(MemoTest, EveryChangeOfTheTextShowsInTheLinesReadNext) {
  struct Case {
    const char* name;
    std::function<void()> change;
    Lines expected;
  } cases[] = {
      {"typed at the end",
       [&] {
         Select(1000, 1000);
         Type(L"\rC:\\three");
       },
       {"C:\\one\\", "C:\\two\\", "C:\\three"}},
      {"typed over the whole text",
       [&] {
         Select(0, -1);
         Type(L"D:\\");
       },
       {"D:\\"}},
      {"erased with Backspace",
       [&] {
         Select(0, -1);
         Type(L"\b");
       },
       {}},
      {"the first line deleted",
       [&] {
         // "C:\one\" is 7 characters plus CR LF, so 0 to 9 covers the first line with its break.
         Select(0, 9);
         SendMessageW(Window(), WM_CLEAR, 0, 0);
       },
       {"C:\\two\\"}},
      {"a word replaced",
       [&] {
         // Characters 3 to 5 of "C:\one\" are "one".
         Select(3, 6);
         SendMessageW(Window(), EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(L"uno"));
       },
       {"C:\\uno\\", "C:\\two\\"}},
      {"an edit undone after it was read",
       [&] {
         Select(0, -1);
         Type(L"x");
         // The lines are read before the undo, so the "x" read here must not stay in the lines
         // read next.
         EXPECT_EQ(ReadLineByLine(*memo_->Lines()), Lines{"x"});
         SendMessageW(Window(), EM_UNDO, 0, 0);
       },
       {"C:\\one\\", "C:\\two\\"}},
      {"the window's text set from outside",
       [&] { SetWindowTextW(Window(), L"E:\\\r\n\r\nF:\\\r\n"); },
       {"E:\\", "", "F:\\"}},
      {"the control's text set", [&] { memo_->SetText("G:\\\nH:\\"); }, {"G:\\", "H:\\"}},
      {"the window made again after typing",
       [&] {
         // Text typed into the old window must still be there after the window is destroyed and
         // made again.
         Select(0, -1);
         Type(L"I:\\");
         memo_->DestroyHandle();
         memo_->HandleNeeded();
       },
       {"I:\\"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Every case starts from the same two lines, and the ASSERT reads them first, so each change
    // follows a read.
    memo_->Lines()->SetLines({"C:\\one\\", "C:\\two\\"});
    ASSERT_EQ(ReadLineByLine(*memo_->Lines()), (Lines{"C:\\one\\", "C:\\two\\"}));
    c.change();
    EXPECT_EQ(ReadLineByLine(*memo_->Lines()), c.expected);
    // The whole list is compared as well as the line-by-line walk through Count and Get.
    EXPECT_EQ(memo_->Lines()->Lines(), c.expected);
  }
}

TEST_F(MemoTest, TypedLinesAreReadAndShown) {
  // Cyrillic and umlauts check that UTF-8 lines survive the wide text of the window.
  memo_->Lines()->SetLines({"C:\\Фото\\", "D:\\Документы\\"});
  ASSERT_EQ(memo_->Lines()->Count(), 2);
  Select(1000, 1000);
  Type(L"\rE:\\Ärger\\");
  Pump();
  EXPECT_EQ(ReadLineByLine(*memo_->Lines()),
            (Lines{"C:\\Фото\\", "D:\\Документы\\", "E:\\Ärger\\"}));
  // The screenshot is saved as an artifact so the shown lines can be looked at.
  EXPECT_TRUE(SaveWindowScreenshot(form_->Handle(), ArtifactFolder() + "\\memo-typed-lines.png"));
}

TEST_F(MemoTest, WritingALineChangesTheTextAndTheLinesReadNext) {
  struct Case {
    const char* name;
    std::function<void(TStrings*)> write;
    Lines expected;
  } cases[] = {
      {"put", [](TStrings* s) { s->Put(1, "B"); }, {"a", "B", "c"}},
      {"inserted", [](TStrings* s) { s->Insert(1, "x"); }, {"a", "x", "b", "c"}},
      {"added", [](TStrings* s) { s->Add("d"); }, {"a", "b", "c", "d"}},
      {"deleted", [](TStrings* s) { s->Delete(0); }, {"b", "c"}},
      {"cleared", [](TStrings* s) { s->Clear(); }, {}},
      // A line that holds a line break is two lines of the text.
      {"put with a break", [](TStrings* s) { s->Put(2, "c\r\nd"); }, {"a", "b", "c", "d"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    memo_->Lines()->SetLines({"a", "b", "c"});
    ASSERT_EQ(ReadLineByLine(*memo_->Lines()), (Lines{"a", "b", "c"}));
    c.write(memo_->Lines());
    EXPECT_EQ(ReadLineByLine(*memo_->Lines()), c.expected);
    std::string joined;
    // The lines are joined with CR LF between them and none after: {"b", "c"} gives "b\r\nc", and
    // no lines give "".
    for (const std::string& line : c.expected) joined += (joined.empty() ? "" : "\r\n") + line;
    EXPECT_EQ(memo_->GetText(), joined);
  }
}

TEST_F(MemoTest, AnIndexOutsideTheLinesIsAnError) {
  memo_->Lines()->SetLines({"a", "b"});
  EXPECT_THROW(memo_->Lines()->Get(2), std::exception);
  EXPECT_THROW(memo_->Lines()->Get(-1), std::exception);
  EXPECT_THROW(memo_->Lines()->Put(2, "x"), std::exception);
  EXPECT_THROW(memo_->Lines()->Delete(2), std::exception);
  // Insert at 2, the count, would add a line at the end, so 3 is the first index out of range.
  EXPECT_THROW(memo_->Lines()->Insert(3, "x"), std::exception);
  EXPECT_EQ(memo_->Lines()->Lines(), (Lines{"a", "b"}));
}

TEST(MemoWithoutWindow, ItsLinesFollowItsText) {
  InitToolkit();
  TMemo memo(nullptr);
  memo.Lines()->SetLines({"a", "b"});
  EXPECT_EQ(ReadLineByLine(*memo.Lines()), (Lines{"a", "b"}));
  // A trailing break adds no empty line, so "c\r\n" reads as one line.
  memo.SetText("c\r\n");
  EXPECT_EQ(ReadLineByLine(*memo.Lines()), (Lines{"c"}));
  memo.Lines()->Insert(0, "z");
  EXPECT_EQ(ReadLineByLine(*memo.Lines()), (Lines{"z", "c"}));
  // No window was ever made, so the lines were read from the memo's text alone.
  EXPECT_FALSE(memo.HandleAllocated());
}

}  // namespace
