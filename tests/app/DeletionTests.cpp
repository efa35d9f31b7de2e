// Deleting from the result list: DEL or the delete command removes the file of the selected
// cell from disk, after the confirmation when it is asked for, and blanks its cells; the
// last copy of a content goes only after a question of its own.
#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <tuple>

#include "DialogWatcher.h"
#include "NextDialogAnswer.h"
#include "FileSys.h"
#include "MainFormFixture.h"
#include "Screenshot.h"
#include "TestFiles.h"
#include "deVadirazaUn.h"

namespace {

// After SetUp the three identical files form the pairs (a, b), (a, c) and (b, c) in rows 0 to 2,
// so each path sits in exactly two cells.
class DeletionTest : public MainFormTest {
 protected:
  void SetUp() override {
    MainFormTest::SetUp();
    for (const char* name : {"a.txt", "b.txt", "c.txt"}) dir.Write(name, "same content");
    Compare({dir.Path()});
    // Asserting in SetUp stops each test here if the comparison did not give the three rows every
    // cell reference below depends on.
    ASSERT_EQ(Rows().size(), 3u);
    form->sgFiles->SetFocus();
  }
  // The column is set before the row, and tests address cells as (col, row): Select(0, 1) is a.txt
  // in the pair (a, c).
  void Select(int col, int row) {
    form->sgFiles->SetCol(col);
    form->sgFiles->SetRow(row);
  }
  // A key pressed on the result list, with the modifier keys held as given.
  void PressDelete(bool shift = false, bool ctrl = false) {
    // The modifiers go into this thread's keyboard state, the state the grid's key handler reads;
    // 0x80 is the "key down" bit, and 0 leaves the key up.
    BYTE keys[256];
    GetKeyboardState(keys);
    keys[VK_SHIFT] = shift ? 0x80 : 0;
    keys[VK_CONTROL] = ctrl ? 0x80 : 0;
    SetKeyboardState(keys);
    // SendMessageW returns only after the grid has handled the key, including any dialog it
    // opened, so the checks that follow see the result; lParam 1 is a repeat count of one.
    SendMessageW(static_cast<HWND>(form->sgFiles->Handle()), WM_KEYDOWN, VK_DELETE, 1);
    // Only Shift and Ctrl are released again, so a held modifier cannot leak into the next press
    // of a later step.
    keys[VK_SHIFT] = keys[VK_CONTROL] = 0;
    SetKeyboardState(keys);
  }

  TempFolder dir;
};

// Builds the expected text of the separate warning shown before the last listed copy of a content
// is deleted.
std::string LastCopyQuestion(const std::string& path) {
  return "Файл " + path +
         " - последняя копия: в списке не осталось другого файла с тем же содержимым. Всё "
         "равно удалить его?";
}

}  // namespace

// Cell (0, 0) is a.txt, which also sits in (0, 1); both go blank while the rows stay, so the pair
// count is still 3.
TEST_F(DeletionTest, DeletingAFileBlanksEveryCellThatNamesIt) {
  Select(0, 0);
  // Answers the next dialog with Yes, saves a screenshot of it to the given file and records its
  // title, text and buttons for Seen().
  NextDialogAnswer answer(IDYES, ArtifactFolder() + "\\delete-confirmation.png");
  PressDelete();
  ASSERT_TRUE(answer.Seen().shown);
  EXPECT_EQ(answer.Seen().title, "Confirm");
  EXPECT_EQ(answer.Seen().text, "Вы действительно хотите удалить файл " + (dir / "a.txt") + "?");
  EXPECT_EQ(answer.Seen().yes, "&Yes");
  EXPECT_EQ(answer.Seen().no, "&No");
  EXPECT_EQ(answer.Seen().cancel, "Cancel");
  EXPECT_FALSE(FileExists(dir / "a.txt"));
  EXPECT_EQ(Rows(), (::Rows{{"", dir / "b.txt"}, {"", dir / "c.txt"}, {dir / "b.txt", dir / "c.txt"}}));
  EXPECT_EQ(form->stCount->Caption(), "Всего пар найдено: 3.");
}

// The question is the program's message and the title and buttons are the toolkit's; all of
// them reach the language file through the resource-string loader.
TEST_F(DeletionTest, TheConfirmationSpeaksTheCurrentLanguage) {
  TempFolder languages;
  languages.Write("de.lng",
                  "[ResourceStrings]\r\n"
                  "65259=Möchten Sie die Datei %s wirklich löschen?\r\n"
                  "65350=Bestätigen\r\n"
                  "65351=&Ja\r\n"
                  "65352=&Nein\r\n"
                  "65354=Abbrechen\r\n");
  TkxCorePolyglot& core = *TkxCorePolyglot::GetCorePolyglot();
  core.SetLangsDir(languages.Path());
  core.SetCurrentLang("de");
  // No is answered so a.txt survives, and the same cell can be pressed again after the language is
  // reset.
  Select(0, 1);
  NextDialogAnswer answer(IDNO, ArtifactFolder() + "\\delete-confirmation-de.png");
  PressDelete();
  ASSERT_TRUE(answer.Seen().shown);
  EXPECT_EQ(answer.Seen().title, "Bestätigen");
  EXPECT_EQ(answer.Seen().text, "Möchten Sie die Datei " + (dir / "a.txt") + " wirklich löschen?");
  EXPECT_EQ(answer.Seen().yes, "&Ja");
  EXPECT_EQ(answer.Seen().no, "&Nein");
  EXPECT_EQ(answer.Seen().cancel, "Abbrechen");

  // Without a current language the executable's own texts come back.
  core.SetCurrentLang("");
  // The cell is still selected and a.txt still exists, so the same confirmation opens again.
  NextDialogAnswer again(IDNO);
  PressDelete();
  EXPECT_EQ(again.Seen().title, "Confirm");
  EXPECT_EQ(again.Seen().yes, "&Yes");
  EXPECT_TRUE(FileExists(dir / "a.txt"));
}

TEST_F(DeletionTest, NoCancelOrTheCloseBoxDeleteNothing) {
  // The 0 answer stands for closing the dialog by its close box; Select is repeated each round,
  // and c.txt still has twins, so every round shows the ordinary confirmation.
  for (int command : {IDNO, IDCANCEL, 0}) {
    SCOPED_TRACE(command);
    Select(1, 2);
    NextDialogAnswer answer(command);
    // The delete command is run directly rather than through the key, to cover the second way in.
    form->aDeleteFile->Execute();
    EXPECT_TRUE(answer.Seen().shown);
    EXPECT_TRUE(FileExists(dir / "c.txt"));
    EXPECT_EQ(form->sgFiles->Cells(1, 2), dir / "c.txt");
  }
}

TEST_F(DeletionTest, WithoutConfirmationDelWithAnyModifierDeletesAtOnce) {
  form->cbConfirmDelete->SetChecked(false);
  // b.txt is deleted first; (1, 1) then still names c.txt, whose twin a.txt remains, so neither
  // deletion counts as a last copy.
  Select(1, 0);
  PressDelete(/*shift=*/true);
  EXPECT_FALSE(FileExists(dir / "b.txt"));
  Select(1, 1);
  PressDelete(/*shift=*/false, /*ctrl=*/true);
  EXPECT_FALSE(FileExists(dir / "c.txt"));
  EXPECT_EQ(Rows(), (::Rows{{dir / "a.txt", ""}, {dir / "a.txt", ""}, {"", ""}}));
}

TEST_F(DeletionTest, AnEmptyCellAsksNothingAndDeletesNothing) {
  form->cbConfirmDelete->SetChecked(false);
  Select(0, 0);
  // This deletion blanks both a.txt cells, (0, 0) and (0, 1).
  PressDelete();
  form->cbConfirmDelete->SetChecked(true);
  Select(0, 1);  // emptied by the deletion above
  NextDialogAnswer answer(IDYES);
  PressDelete();
  EXPECT_FALSE(answer.Seen().shown);
  EXPECT_TRUE(FileExists(dir / "b.txt"));
  EXPECT_TRUE(FileExists(dir / "c.txt"));
}

TEST_F(DeletionTest, OnlyCellsWithTheSamePathLetterForLetterAreBlanked) {
  form->cbConfirmDelete->SetChecked(false);
  // The same path in capitals survives the deletion, so cells are matched by exact string
  // comparison, not as paths.
  std::string upper = AnsiUpperCase(dir / "a.txt");
  form->sgFiles->SetCells(1, 2, upper);
  Select(0, 0);
  PressDelete();
  EXPECT_EQ(form->sgFiles->Cells(1, 2), upper);
  EXPECT_EQ(form->sgFiles->Cells(0, 1), "");
}

TEST_F(DeletionTest, ACellTheUserChangedDeletesTheFileItNowNames) {
  form->cbConfirmDelete->SetChecked(false);
  std::string other = dir.Write("other.txt", "x");
  // other.txt replaces b.txt in both of b's cells, so b.txt is no longer listed although it stays
  // on disk.
  form->sgFiles->SetCells(1, 0, other);
  form->sgFiles->SetCells(0, 2, other);
  Select(1, 0);
  // No comparison found a copy of that file, so it is asked for as the last copy.
  NextDialogAnswer answer(IDYES);
  PressDelete();
  EXPECT_EQ(answer.Seen().text, LastCopyQuestion(other));
  EXPECT_FALSE(FileExists(other));
  // Both cells naming other.txt are blanked; the pair (a, c) is untouched.
  EXPECT_EQ(Rows(), (::Rows{{dir / "a.txt", ""}, {dir / "a.txt", dir / "c.txt"}, {"", dir / "c.txt"}}));
}

TEST_F(DeletionTest, AFileDeletedElsewhereLeavesTheListAsItIs) {
  // b.txt disappears from disk behind the list's back; the confirmation still opens, but the
  // failed deletion leaves both of its cells as they were.
  DeleteFileAt(dir / "b.txt");
  Select(1, 0);
  NextDialogAnswer answer(IDYES);
  PressDelete();
  EXPECT_TRUE(answer.Seen().shown);
  EXPECT_EQ(form->sgFiles->Cells(1, 0), dir / "b.txt");
  EXPECT_EQ(form->sgFiles->Cells(0, 2), dir / "b.txt");
}

TEST_F(DeletionTest, DelWhileACellIsEditedDeletesItsFile) {
  form->cbConfirmDelete->SetChecked(false);
  Select(0, 1);
  form->sgFiles->SetEditorMode(true);
  ASSERT_TRUE(form->sgFiles->EditorMode());
  // The key goes to the in-place editor's window, not the grid's, and still deletes the file of
  // the edited cell.
  SendMessageW(static_cast<HWND>(form->sgFiles->EditorHandle()), WM_KEYDOWN, VK_DELETE, 1);
  EXPECT_FALSE(FileExists(dir / "a.txt"));
  EXPECT_EQ(form->sgFiles->Cells(0, 0), "");
  EXPECT_EQ(form->sgFiles->Cells(0, 1), "");
}

// ---- The last copy

TEST_F(DeletionTest, TheLastOfThreeCopiesGoesOnlyAfterItsOwnQuestionWhereNoIsTheDefault) {
  // a.txt and then b.txt are deleted with the ordinary question, because each still has a listed
  // twin on disk; afterwards only c.txt remains, in (1, 1) and (1, 2).
  for (auto [col, row, file] : {std::tuple{0, 0, "a.txt"}, std::tuple{0, 2, "b.txt"}}) {
    Select(col, row);
    NextDialogAnswer answer(IDYES);
    PressDelete();
    EXPECT_EQ(answer.Seen().text, "Вы действительно хотите удалить файл " + (dir / file) + "?");
    EXPECT_FALSE(FileExists(dir / file));
  }
  const std::string last = dir / "c.txt";
  Select(1, 2);
  {
    // Enter picks the focused button, which is No, so c.txt survives.
    NextDialogAnswer answer(kPressEnter, ArtifactFolder() + "\\last-copy-question.png");
    PressDelete();
    ASSERT_TRUE(answer.Seen().shown);
    EXPECT_EQ(answer.Seen().title, "Warning");
    EXPECT_EQ(answer.Seen().text, LastCopyQuestion(last));
    EXPECT_EQ(answer.Seen().yes, "&Yes");
    EXPECT_EQ(answer.Seen().no, "&No");
    EXPECT_EQ(answer.Seen().cancel, "");  // no Cancel button
    EXPECT_EQ(answer.Seen().focused, IDNO);
  }
  EXPECT_TRUE(FileExists(last));
  EXPECT_EQ(Rows(), (::Rows{{"", ""}, {"", last}, {"", last}}));
  // Pressing again on the same cell and answering Yes removes the last copy and blanks the whole
  // list.
  NextDialogAnswer answer(IDYES);
  PressDelete();
  EXPECT_TRUE(answer.Seen().shown);
  EXPECT_FALSE(FileExists(last));
  EXPECT_EQ(Rows(), (::Rows{{"", ""}, {"", ""}, {"", ""}}));
}

TEST_F(DeletionTest, WithoutConfirmationTheLastCopyIsStillAskedFor) {
  form->cbConfirmDelete->SetChecked(false);
  {
    // Answering No to any dialog would leave a file behind, so the two existence checks below also
    // prove that no question was asked.
    NextDialogAnswer unexpected(IDNO);
    Select(0, 0);
    PressDelete();
    Select(0, 2);
    PressDelete();
    EXPECT_FALSE(unexpected.Seen().shown);
  }
  EXPECT_FALSE(FileExists(dir / "a.txt"));
  EXPECT_FALSE(FileExists(dir / "b.txt"));
  Select(1, 1);
  // No, Enter, Cancel and closing each keep c.txt, although the warning has no Cancel button.
  for (int command : {IDNO, kPressEnter, IDCANCEL, 0}) {
    SCOPED_TRACE(command);
    NextDialogAnswer answer(command);
    PressDelete();
    EXPECT_EQ(answer.Seen().text, LastCopyQuestion(dir / "c.txt"));
    EXPECT_TRUE(FileExists(dir / "c.txt"));
  }
  NextDialogAnswer answer(IDYES);
  PressDelete();
  EXPECT_FALSE(FileExists(dir / "c.txt"));
}

// A twin counts only while a cell names its exact path and its file on disk still has the content
// of the file being deleted; each case breaks that in one way and expects the last-copy warning
// whenever no twin is left.
TEST_F(DeletionTest, TwinsThatChangedWentOrAreNoLongerListedProveNoOtherCopy) {
  const std::string a = dir / "a.txt", b = dir / "b.txt", c = dir / "c.txt";
  const std::string normal = "Вы действительно хотите удалить файл " + a + "?";
  struct Case {
    const char* what;
    std::function<void()> change;
    bool lastCopy;
  } cases[] = {
      {"one twin changed, one as it was", [&] { WriteWholeFile(b, "same contenT"); }, false},
      {"one twin deleted, one as it was", [&] { DeleteFileAt(c); }, false},
      {"both twins changed",
       [&] {
         WriteWholeFile(b, "same contenT");
         WriteWholeFile(c, "other");
       },
       true},
      {"one twin changed, the other deleted",
       [&] {
         WriteWholeFile(b, "same contenT");
         DeleteFileAt(c);
       },
       true},
      {"the file itself changed", [&] { WriteWholeFile(a, "Same content"); }, true},
      {"the twins' cells emptied by hand",
       [&] {
         form->sgFiles->SetCells(1, 0, "");
         form->sgFiles->SetCells(1, 1, "");
         form->sgFiles->SetCells(0, 2, "");
         form->sgFiles->SetCells(1, 2, "");
       },
       true},
      {"a twin's cell emptied, its path typed in another cell",
       [&] {
         form->sgFiles->SetCells(1, 0, "");
         // The trailing space makes the cell's text differ from b's path, so it names no twin.
         form->sgFiles->SetCells(0, 2, b + " ");  // not the same path
         form->sgFiles->SetCells(1, 1, "");
         form->sgFiles->SetCells(1, 2, "typed " + c);
       },
       true},
  };
  for (const Case& t : cases) {
    SCOPED_TRACE(t.what);
    // Rewriting all three files restores any file the previous case changed or deleted, and the
    // new comparison rebuilds the cells it edited by hand.
    for (const std::string& file : {a, b, c}) WriteWholeFile(file, "same content");
    Compare({dir.Path()});
    ASSERT_EQ(Rows().size(), 3u);
    t.change();
    Select(0, 0);
    NextDialogAnswer answer(IDNO);
    PressDelete();
    EXPECT_EQ(answer.Seen().text, t.lastCopy ? LastCopyQuestion(a) : normal);
    EXPECT_TRUE(FileExists(a));
  }
}

TEST_F(DeletionTest, ATwinThatGoesWhileTheConfirmationIsOpenMakesItAskAgain) {
  const std::string a = dir / "a.txt", b = dir / "b.txt";
  form->cbConfirmDelete->SetChecked(false);
  Select(1, 1);
  // The confirmation is off only for this press, so c.txt goes at once and a.txt keeps b.txt as
  // its one twin.
  PressDelete();  // c.txt, while a and b remain
  ASSERT_FALSE(FileExists(dir / "c.txt"));
  form->cbConfirmDelete->SetChecked(true);
  Select(0, 0);
  // The watcher deletes b.txt while the ordinary confirmation is still open and answers Yes; the
  // program then checks for twins again and shows the last-copy warning, which is answered No.
  DialogWatcher watcher([&](const SeenDialog& seen) {
    if (seen.Text.find(LastCopyQuestion(a)) != std::string::npos) return IDNO;
    DeleteFileAt(b);  // elsewhere, while the user reads the confirmation
    return IDYES;
  });
  PressDelete();
  std::vector<SeenDialog> seen = watcher.Seen();
  // Exactly two dialogs: the ordinary confirmation, then the warning raised by the second check.
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_NE(seen[0].Text.find("Вы действительно хотите удалить файл " + a + "?"), std::string::npos);
  EXPECT_NE(seen[1].Text.find(LastCopyQuestion(a)), std::string::npos);
  EXPECT_TRUE(FileExists(a));
}
