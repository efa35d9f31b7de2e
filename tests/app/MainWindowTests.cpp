// The main window as its form resource builds it: layout, actions, menu, the column
// formula, the Exit button, the error display, and a comparison run through real clicks.
#include <windows.h>

#include <gtest/gtest.h>

#include <commctrl.h>

#include <functional>
#include <vector>

#include "DialogWatcher.h"
#include "FileSys.h"
#include "MainFormFixture.h"
#include "Screenshot.h"
#include "TestFiles.h"
#include "WinText.h"
#include "uSelDir.h"

namespace {
void Click(TWinControl* button) {
  SendMessageA(static_cast<HWND>(button->Handle()), BM_CLICK, 0, 0);
  Application->ProcessMessages();
}

// Makes the result list's client area the given width by sizing the window.
void SetGridClientWidth(TMainForm* form, int width) {
  int frame = form->sgFiles->Width() - form->sgFiles->ClientWidth();
  int margins = form->ClientWidth() - form->sgFiles->Width();
  form->SetClientWidth(width + frame + margins);
  Application->ProcessMessages();
  ASSERT_EQ(form->sgFiles->ClientWidth(), width);
}
}  // namespace

TEST_F(MainFormTest, ControlsStandWhereTheFormResourcePutsThem) {
  struct Case {
    TControl* control;
    TRect bounds;
    TAnchors anchors;
  } cases[] = {
      {form->mmDirs, {8, 24, 193, 155}, AnchorsOf({akLeft, akTop, akBottom})},
      {form->bAddFolder, {8, 162, 97, 187}, AnchorsOf({akLeft, akBottom})},
      {form->btnClear, {104, 162, 193, 187}, AnchorsOf({akLeft, akBottom})},
      {form->pInfo, {8, 202, 193, 283}, AnchorsOf({akLeft, akBottom})},
      {form->stInfo, {2, 2, 183, 41}, AnchorsOf({akLeft, akTop})},
      {form->pbProgress, {8, 43, 177, 53}, AnchorsOf({akLeft, akTop})},
      {form->lCopyright, {3, 56, 184, 80}, AnchorsOf({akLeft, akTop})},
      {form->btnCompare, {8, 298, 193, 323}, AnchorsOf({akLeft, akBottom})},
      {form->btnExit, {8, 330, 193, 355}, AnchorsOf({akLeft, akBottom})},
      {form->stCount, {512, 8, 777, 21}, AnchorsOf({akTop, akRight})},
      {form->sgFiles, {200, 24, 777, 331}, AnchorsOf({akLeft, akTop, akRight, akBottom})},
      {form->cbConfirmDelete, {200, 338, 433, 355}, AnchorsOf({akLeft, akBottom})},
      {form->stKeyHint, {568, 338, 777, 355}, AnchorsOf({akRight, akBottom})},
  };
  ASSERT_EQ(form->ClientWidth(), 786);
  ASSERT_EQ(form->ClientHeight(), 359);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.control->Name());
    ExpectBounds(c.control, c.bounds);
    EXPECT_EQ(c.control->Anchors(), c.anchors);
  }
  // The two labels above the lists are sized to their captions in the font the system has.
  for (TLabel* label : {form->lFolders, form->lFileList}) {
    SCOPED_TRACE(label->Name());
    EXPECT_EQ(label->Top(), 8);
    EXPECT_TRUE(label->AutoSize());
    EXPECT_GT(label->Width(), 50);
    EXPECT_GE(label->Height(), 12);
  }
  EXPECT_EQ(form->lFolders->Left(), 8);
  EXPECT_EQ(form->lFileList->Left(), 208);
  EXPECT_EQ(form->stInfo->Parent(), form->pInfo);
  EXPECT_FALSE(form->stInfo->Visible());
  EXPECT_FALSE(form->FLB->Visible());
  EXPECT_TRUE(form->cbConfirmDelete->Checked());
  EXPECT_EQ(form->Caption(), "Поиск файлов идентичных по содержимому");
}

namespace {
// Whether a text drawn in a font fits an area of the given size as the control draws it:
// wrapped at the area's width when the control wraps, and with every line's glyphs inside
// (the last line's descent may fall outside, as with the system's own controls).
struct TextFit {
  int Width = 0, InkHeight = 0;
};
TextFit MeasureText(TFont* font, const std::string& text, int areaWidth, bool wraps) {
  HDC dc = GetDC(nullptr);
  HGDIOBJ old = SelectObject(dc, static_cast<HFONT>(font->Handle()));
  TEXTMETRICW metrics = {};
  GetTextMetricsW(dc, &metrics);
  RECT r = {0, 0, wraps ? areaWidth : 0, 0};
  std::wstring wide = Utf8ToWide(text);
  DrawTextW(dc, wide.c_str(), -1, &r, DT_CALCRECT | DT_NOPREFIX | (wraps ? DT_WORDBREAK : 0));
  SelectObject(dc, old);
  ReleaseDC(nullptr, dc);
  return {r.right - r.left, r.bottom - r.top - metrics.tmDescent};
}
}  // namespace

TEST_F(MainFormTest, EveryTextAtStartUpFitsItsControl) {
  // The check box's own box and the gap after it come before its text.
  const int checkBoxMark = GetSystemMetrics(SM_CXMENUCHECK) + 4;
  struct Case {
    TControl* control;
    bool wraps;
    int beforeText;
  } cases[] = {
      {form->lFolders, false, 0},   {form->lFileList, false, 0},
      {form->lCopyright, false, 0}, {form->stKeyHint, true, 0},
      {form->stInfo, true, 0},      {form->cbConfirmDelete, false, checkBoxMark},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.control->Name() + ": " + c.control->Caption());
    ASSERT_FALSE(c.control->Caption().empty());
    int width = c.control->ClientWidth() - c.beforeText;
    TextFit fit = MeasureText(c.control->Font(), c.control->Caption(), width, c.wraps);
    EXPECT_LE(fit.Width, width);
    EXPECT_LE(fit.InkHeight, c.control->ClientHeight());
  }
}

TEST_F(MainFormTest, TabOrderFontsAndColoursFollowTheTables) {
  EXPECT_EQ(form->mmDirs->TabOrder(), 0);
  EXPECT_EQ(form->bAddFolder->TabOrder(), 1);
  EXPECT_EQ(form->btnClear->TabOrder(), 2);
  EXPECT_EQ(form->btnCompare->TabOrder(), 3);
  EXPECT_EQ(form->pInfo->TabOrder(), 4);
  EXPECT_EQ(form->btnExit->TabOrder(), 6);
  EXPECT_EQ(form->sgFiles->TabOrder(), 7);
  EXPECT_EQ(form->cbConfirmDelete->TabOrder(), 10);
  EXPECT_EQ(form->Font()->Name(), "MS Sans Serif");
  EXPECT_EQ(form->Font()->Height(), -11);
  EXPECT_EQ(form->btnCompare->Font()->Style(), 1u << fsBold);
  EXPECT_EQ(form->stKeyHint->Font()->Style(), 1u << fsBold);
  EXPECT_EQ(form->stKeyHint->Font()->Color(), clRed);
  EXPECT_EQ(form->stInfo->Font()->Color(), clRed);
  EXPECT_EQ(form->mmDirs->Font()->Style(), 0u);
  // The windows use those fonts too.
  for (TWinControl* bold : {static_cast<TWinControl*>(form->btnCompare), static_cast<TWinControl*>(form->stKeyHint)}) {
    SCOPED_TRACE(bold->Name());
    LOGFONTW lf = {};
    auto font = reinterpret_cast<HFONT>(SendMessageW(static_cast<HWND>(bold->Handle()), WM_GETFONT, 0, 0));
    ASSERT_TRUE(GetObjectW(font, sizeof lf, &lf));
    EXPECT_EQ(lf.lfWeight, FW_BOLD);
    EXPECT_EQ(lf.lfHeight, -11);
  }
  // The show handler makes the two coloured static texts paint their own background.
  for (TControl* text : {static_cast<TControl*>(form->stKeyHint), static_cast<TControl*>(form->stInfo)}) {
    EXPECT_TRUE(text->ControlStyle() & csOpaque);
    EXPECT_FALSE(text->ControlStyle() & csParentBackground);
  }
  EXPECT_TRUE(form->ShowHint());
}

TEST_F(MainFormTest, TheFolderListHasTheFocusFirstAndTabMovesItInTabOrder) {
  EXPECT_EQ(GetFocus(), static_cast<HWND>(form->mmDirs->Handle()));
  std::vector<TWinControl*> expected = {form->bAddFolder, form->btnClear, form->btnCompare,
                                        form->btnExit, form->sgFiles, form->cbConfirmDelete,
                                        form->mmDirs};
  for (TWinControl* next : expected) {
    MSG tab = {};
    tab.hwnd = GetFocus();
    tab.message = WM_KEYDOWN;
    tab.wParam = VK_TAB;
    EXPECT_TRUE(IsDialogMessageW(static_cast<HWND>(form->Handle()), &tab));
    EXPECT_EQ(GetFocus(), static_cast<HWND>(next->Handle())) << "expected " << next->Name();
  }
}

namespace {
// Closes the folder picker from inside its modal loop, as Escape would.
void CALLBACK CancelPicker(HWND, UINT, UINT_PTR id, DWORD) {
  KillTimer(nullptr, id);
  if (frmSelectDir->Visible()) frmSelectDir->SetModalResult(mrCancel);
}
}  // namespace

// Every modal dialog over the main window gives the keyboard back to the control that had
// it, so that DEL, Space and the arrows work again without a click.
TEST_F(MainFormTest, AfterEveryDialogTheFocusReturnsToTheControlThatHadIt) {
  frmSelectDir = new TfrmSelectDir(Application);
  frmSelectDir->ReadFormResource();
  TempFolder dir;
  const std::string file = dir.Write("kept.txt", "content");
  struct Case {
    const char* name;
    TWinControl* focused;
    std::function<void()> dialog;
  } cases[] = {
      {"the warning of an empty folder list", form->cbConfirmDelete,
       [&] {
         DialogWatcher ok;
         form->mmDirs->Lines()->Clear();
         form->aCompare->Execute();
       }},
      {"an error box", form->mmDirs,
       [] {
         DialogWatcher ok;
         Application->ShowException(Exception("Unable to write to C:\\x.ini"));
       }},
      {"the folder picker", form->sgFiles,
       [] {
         SetTimer(nullptr, 0, 100, &CancelPicker);
         MainForm->aAddFolder->Execute();
       }},
      {"the delete confirmation", form->sgFiles,
       [&] {
         form->sgFiles->SetCells(0, 0, file);
         form->sgFiles->SetCol(0);
         form->sgFiles->SetRow(0);
         DialogWatcher no([](const SeenDialog&) { return 7; });
         form->aDeleteFile->Execute();
       }},
      // The editor closes as it loses the keyboard; the grid under it takes the keyboard back.
      {"the delete confirmation over an open editor", form->sgFiles,
       [&] {
         form->sgFiles->SetEditorMode(true);
         ASSERT_EQ(GetFocus(), static_cast<HWND>(form->sgFiles->EditorHandle()));
         DialogWatcher no([](const SeenDialog&) { return 7; });
         form->aDeleteFile->Execute();
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetForegroundWindow(static_cast<HWND>(form->Handle()));
    c.focused->SetFocus();
    Application->ProcessMessages();
    ASSERT_EQ(GetFocus(), static_cast<HWND>(c.focused->Handle()));
    c.dialog();
    Application->ProcessMessages();
    EXPECT_EQ(GetActiveWindow(), static_cast<HWND>(form->Handle()));
    EXPECT_EQ(GetFocus(), static_cast<HWND>(c.focused->Handle()));
  }
  EXPECT_TRUE(FileExists(file));
  EXPECT_TRUE(SaveWindowScreenshot(form->Handle(), ArtifactFolder() + "\\focus-after-dialogs.png"));
  delete frmSelectDir;
  frmSelectDir = nullptr;
}

namespace {
// The hint that the tooltip shows for a control, or "" when it has none.
BOOL CALLBACK FindToolTip(HWND w, LPARAM found) {
  char name[64] = {};
  GetClassNameA(w, name, sizeof name);
  if (std::string(name) != "tooltips_class32") return TRUE;
  *reinterpret_cast<HWND*>(found) = w;
  return FALSE;
}

std::string ToolTipText(TWinControl* control) {
  HWND tip = nullptr;
  EnumThreadWindows(GetCurrentThreadId(), FindToolTip, reinterpret_cast<LPARAM>(&tip));
  if (!tip) return "";
  wchar_t text[256] = {};
  TOOLINFOW ti = {};
  ti.cbSize = sizeof ti;
  ti.hwnd = GetParent(static_cast<HWND>(control->Handle()));
  ti.uId = reinterpret_cast<UINT_PTR>(control->Handle());
  ti.lpszText = text;
  SendMessageW(tip, TTM_GETTEXTW, 256, reinterpret_cast<LPARAM>(&ti));
  return WideToUtf8(text, static_cast<int>(wcslen(text)));
}
}  // namespace

TEST_F(MainFormTest, ControlsWithAHintShowItAsATooltip) {
  EXPECT_EQ(ToolTipText(form->bAddFolder), "Добавить папку в список");
  EXPECT_EQ(ToolTipText(form->btnCompare), "");
  form->aAddFolder->SetHint("Add a folder");
  EXPECT_EQ(ToolTipText(form->bAddFolder), "Add a folder");
}

TEST_F(MainFormTest, ButtonsAndMenuItemsShowTheirActions) {
  EXPECT_EQ(form->bAddFolder->Caption(), "Добавить...");
  EXPECT_EQ(form->bAddFolder->Hint(), "Добавить папку в список");
  EXPECT_EQ(form->bAddFolder->ImageIndex(), 0);
  EXPECT_EQ(form->btnClear->Caption(), "Очистить");
  EXPECT_EQ(form->btnCompare->Caption(), "Запустить сравнение");
  EXPECT_EQ(form->btnExit->Caption(), "Выйти из программы");
  EXPECT_EQ(form->btnExit->ImageIndex(), 4);
  EXPECT_EQ(form->Images->Count(), 5);

  ASSERT_EQ(form->MainMenu->Items()->Count(), 4);
  EXPECT_EQ(form->MainMenu->Items()->Items(0), form->N1);
  EXPECT_EQ(form->N1->Caption(), "Папки");
  ASSERT_EQ(form->N1->Count(), 2);
  EXPECT_EQ(form->N2->Caption(), "Добавить...");
  EXPECT_EQ(form->N2->Hint(), "Добавить папку в список");
  EXPECT_EQ(form->N3->Caption(), "Очистить");
  EXPECT_EQ(form->N4->Caption(), "Файлы");
  EXPECT_EQ(form->N5->Caption(), "Запустить сравнение");
  EXPECT_EQ(form->N6->Caption(), "Удалить файл");
  EXPECT_EQ(form->N6->ImageIndex(), 3);
  EXPECT_EQ(form->Language1->Caption(), "Язык (Language)");
  EXPECT_EQ(form->Language1->Count(), 0);
  EXPECT_EQ(form->N7->Caption(), "Выйти из программы");

  // A caption that the action changes follows on every client still showing the old one.
  form->aAddFolder->SetCaption("Add...");
  EXPECT_EQ(form->bAddFolder->Caption(), "Add...");
  EXPECT_EQ(form->N2->Caption(), "Add...");
  form->btnClear->SetCaption("Own text");
  form->aClearFolderList->SetCaption("Clear");
  EXPECT_EQ(form->btnClear->Caption(), "Own text");
  EXPECT_EQ(form->N3->Caption(), "Clear");
}

TEST_F(MainFormTest, ColumnsShareTheGridWidthLessTwentyAfterEveryResize) {
  // The formula holds below the window's minimum width too; the minimum is lifted so that
  // the grid can be made as narrow as this check needs.
  form->Constraints()->SetMinWidth(0);
  SetGridClientWidth(form, 420);
  EXPECT_EQ(form->sgFiles->ColWidths(0), 200);
  EXPECT_EQ(form->sgFiles->ColWidths(1), 200);
  SetGridClientWidth(form, 421);
  EXPECT_EQ(form->sgFiles->ColWidths(0), 200);
  EXPECT_EQ(form->sgFiles->ColWidths(1), 200);
  // A width the user dragged lasts until the next size change.
  form->sgFiles->SetColWidths(0, 60);
  SetGridClientWidth(form, 600);
  EXPECT_EQ(form->sgFiles->ColWidths(0), 290);
  EXPECT_EQ(form->sgFiles->ColWidths(1), 290);
  // The anchored controls keep their distances to the edges.
  EXPECT_EQ(form->ClientWidth() - form->stKeyHint->Left() - form->stKeyHint->Width(), 9);
  EXPECT_EQ(form->ClientWidth() - form->stCount->Left() - form->stCount->Width(), 9);
}

namespace {
bool Overlap(const TControl* a, const TControl* b) {
  return a->Left() < b->Left() + b->Width() && b->Left() < a->Left() + a->Width() &&
         a->Top() < b->Top() + b->Height() && b->Top() < a->Top() + a->Height();
}

int LineHeight(TWinControl* control) {
  HWND window = static_cast<HWND>(control->Handle());
  HDC dc = GetDC(window);
  HGDIOBJ old = SelectObject(dc, static_cast<HFONT>(control->Font()->Handle()));
  TEXTMETRICW tm;
  GetTextMetricsW(dc, &tm);
  SelectObject(dc, old);
  ReleaseDC(window, dc);
  return static_cast<int>(tm.tmHeight);
}
}  // namespace

// Asked for far less, by the program or by the mouse, the window stops at a size where every
// control is whole, inside the window and apart from the others.
TEST_F(MainFormTest, AtItsSmallestTheWindowKeepsEveryControlWholeAndApart) {
  const TSizeConstraints* limits = form->Constraints();
  ASSERT_GT(limits->MinWidth(), 0);
  ASSERT_GT(limits->MinHeight(), 0);
  MINMAXINFO info = {};
  SendMessageW(static_cast<HWND>(form->Handle()), WM_GETMINMAXINFO, 0,
               reinterpret_cast<LPARAM>(&info));
  EXPECT_EQ(info.ptMinTrackSize.x, limits->MinWidth());
  EXPECT_EQ(info.ptMinTrackSize.y, limits->MinHeight());
  form->SetBounds(form->Left(), form->Top(), 300, 200);
  Application->ProcessMessages();
  RECT window;
  GetWindowRect(static_cast<HWND>(form->Handle()), &window);
  EXPECT_EQ(window.right - window.left, limits->MinWidth());
  EXPECT_EQ(window.bottom - window.top, limits->MinHeight());
  const std::string screenshot = ArtifactFolder() + "\\main-window-smallest.png";
  EXPECT_TRUE(SaveWindowScreenshot(form->Handle(), screenshot));

  std::vector<TControl*> shown;
  for (int i = 0; i < form->ControlCount(); ++i)
    if (form->Controls(i)->Visible()) shown.push_back(form->Controls(i));
  for (std::size_t i = 0; i < shown.size(); ++i) {
    const TControl* c = shown[i];
    EXPECT_TRUE(c->Left() >= 0 && c->Top() >= 0 && c->Left() + c->Width() <= form->ClientWidth() &&
                c->Top() + c->Height() <= form->ClientHeight())
        << c->Name() << " leaves the window";
    for (std::size_t j = i + 1; j < shown.size(); ++j)
      EXPECT_FALSE(Overlap(c, shown[j])) << c->Name() << " covers " << shown[j]->Name();
  }
  // The two lists stay lists: the folder list shows four lines, the result list ten rows.
  EXPECT_GE(form->mmDirs->ClientHeight(), 4 * LineHeight(form->mmDirs));
  EXPECT_GE(form->sgFiles->VisibleRowCount(), 10);
}

// A comparison that lists one pair after one that listed fifteen: the window shows the one
// pair and nothing of the fifteen, without any repaint beyond the ones the list asks for.
TEST_F(MainFormTest, AShorterResultLeavesNothingOfTheLongerOneOnScreen) {
  TempFolder dir;
  for (int i = 0; i < 6; ++i) dir.Write("many\\copy" + std::to_string(i), "the same bytes");
  dir.Write("one\\a", "twin");
  dir.Write("one\\b", "twin");
  Compare({dir / "many"});
  ASSERT_EQ(form->sgFiles->RowCount(), 15);
  form->sgFiles->SetFocus();
  form->sgFiles->SetCol(1);
  form->sgFiles->SetRow(9);
  UpdateWindow(static_cast<HWND>(form->Handle()));
  Compare({dir / "one"});
  Application->ProcessMessages();
  ASSERT_EQ(Rows(), (::Rows{{dir / "one\\a", dir / "one\\b"}}));
  WindowPixels shown, repainted;
  ASSERT_TRUE(CaptureWindowAsPainted(form->Handle(), &shown));
  EXPECT_TRUE(SavePixels(shown, ArtifactFolder() + "\\main-window-fewer-rows.png"));
  ASSERT_TRUE(CaptureWindow(form->Handle(), &repainted));
  EXPECT_EQ(DifferingPixels(shown, repainted), 0);
}

TEST_F(MainFormTest, TypedTextOfAnyScriptReachesTheFolderListWhole) {
  HWND memo = static_cast<HWND>(form->mmDirs->Handle());
  for (wchar_t c : std::wstring(L"C:\\Фото-日本"))
    SendMessageW(memo, WM_CHAR, c, 0);
  EXPECT_EQ(form->mmDirs->Lines()->Lines(), (std::vector<std::string>{"C:\\Фото-日本"}));
}

TEST_F(MainFormTest, TheExitButtonStoresItsCloseResultAndTheMenuCommandDoesNot) {
  form->N7->Click();
  EXPECT_EQ(form->ModalResult(), 0);
  EXPECT_FALSE(form->Visible());
  form->Show();
  Click(form->btnExit);
  EXPECT_EQ(form->ModalResult(), 1);
  EXPECT_FALSE(form->Visible());
}

TEST_F(MainFormTest, ErrorsThatNoHandlerCatchesShowInAStopBox) {
  TempFolder dir;
  std::string missing = dir / "gone";
  form->mmDirs->Lines()->SetLines({missing});
  DialogWatcher watcher;
  Click(form->btnCompare);
  Application->ShowException(Exception("Unable to write to C:\\x.ini"));
  std::vector<SeenDialog> seen = watcher.Seen();
  ASSERT_EQ(seen.size(), 2u);
  // A message that ends in "!" or "." gets no period; one that ends in a letter does.
  EXPECT_EQ(seen[0].Text, "Папка \"" + missing + "\" не найдена!");
  EXPECT_EQ(seen[1].Text, "Unable to write to C:\\x.ini.");
  EXPECT_EQ(seen[0].Title, Application->Title());
  EXPECT_EQ(Application->Title(), "app_tests");
  EXPECT_EQ(form->btnCompare->Caption(), "Запустить сравнение");
}

TEST_F(MainFormTest, AComparisonThroughTheWindowFillsTheListAndIsPhotographed) {
  TempFolder dir;
  std::string photos = dir.MakeFolder("Фото");
  dir.Write("Фото\\море.jpg", std::string(3000, 'x'));
  dir.Write("Фото\\копия моря.jpg", std::string(3000, 'x'));
  dir.Write("Фото\\горы.jpg", std::string(3000, 'y'));
  std::string docs = dir.MakeFolder("Документы");
  dir.Write("Документы\\отчёт.doc", "report");
  dir.Write("Документы\\отчёт (2).doc", "report");
  dir.Write("Документы\\море.jpg", std::string(3000, 'x'));
  SetWindowTextA(static_cast<HWND>(form->mmDirs->Handle()), (photos + "\\\r\n" + docs + "\\").c_str());
  Click(form->btnCompare);
  EXPECT_EQ(Rows(), (::Rows{{dir / "Фото\\копия моря.jpg", dir / "Фото\\море.jpg"},
                            {dir / "Фото\\копия моря.jpg", dir / "Документы\\море.jpg"},
                            {dir / "Фото\\море.jpg", dir / "Документы\\море.jpg"},
                            {dir / "Документы\\отчёт (2).doc", dir / "Документы\\отчёт.doc"}}));
  EXPECT_EQ(form->stCount->Caption(), "Всего пар найдено: 4.");
  EXPECT_EQ(form->btnCompare->Caption(), "Запустить сравнение");
  int half = (form->sgFiles->ClientWidth() - 20) / 2;
  EXPECT_EQ(form->sgFiles->ColWidths(0), half);
  form->sgFiles->SetFocus();
  form->sgFiles->SetRow(1);
  Application->ProcessMessages();
  EXPECT_TRUE(SaveWindowScreenshot(form->Handle(), ArtifactFolder() + "\\main-window-results.png"));
}
