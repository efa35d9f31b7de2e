// Translation by property paths on the real windows, read from their form resources: the
// section named after the form's class, paths through owned components, child controls,
// object-valued properties, string lists and collections, each kind of value, and what an
// error leaves behind.
#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ComCtrls.h"
#include "FormReader.h"
#include "MainFormFixture.h"
#include "Screenshot.h"
#include "TestFiles.h"
#include "deVadirazaUn.h"
#include "uSelDir.h"

namespace {

// A core whose one language, "xx", is rewritten by each step of a test.
class LanguageFile {
 public:
  // The folder holds an empty xx.lng before the core is pointed at it, so the language exists from
  // the start and each later Use only rewrites that one file.
  LanguageFile() : core_(std::make_unique<TkxCorePolyglot>()) {
    folder_.Write("xx.lng", "");
    core_->SetLangsDir(folder_.Path());
  }

  // Makes the given text the current language file; its section names the translated class.
  void Use(const std::string& text) {
    // Each call replaces the whole file, so only the keys of the latest text can apply.
    folder_.Write("xx.lng", text);
    // A window that was read or shown since has pointed the core elsewhere.
    core_->SetLangsDir(folder_.Path());
    // Clearing the language first means the next call sets xx anew, even when xx was already
    // current.
    core_->SetCurrentLang("");
    core_->SetCurrentLang("xx");
  }
  TkxCorePolyglot& Core() { return *core_; }

 private:
  // Declared before core_, so the folder is destroyed after the core.
  TempFolder folder_;
  std::unique_ptr<TkxCorePolyglot> core_;
};

// Each test gets a freshly read main window, `form`, together with its own language file.
class MainFormTranslationTest : public MainFormTest {
 protected:
  // Translates the main window from a [TMainForm] section of the given lines.
  void Translate(const std::string& lines) {
    // The header names the class whose section TranslateForm reads; keys under any other header
    // are ignored.
    language.Use("[TMainForm]\r\n" + lines);
    language.Core().TranslateForm(form);
  }
  LanguageFile language;
};

// One key line of the language file and the check that the window must pass after it alone is
// applied.
struct PathCase {
  const char* line;
  std::function<void(TMainForm*)> check;
};

TEST_F(MainFormTranslationTest, PathsReachPropertiesOfTheFormItsComponentsAndTheirObjects) {
  // Several of these cases follow a path through an object-valued property. Action reaches the
  // action, so its caption also shows on the button and on menu item N2. An unquoted value is
  // taken as plain text. A quoted part followed by more text gives an empty caption. #13#10 joins
  // character codes to the quoted parts.
  const std::vector<PathCase> cases = {
      {"Caption='Duplicate files'", [](TMainForm* f) { EXPECT_EQ(f->Caption(), "Duplicate files"); }},
      {"lFolders.Caption='Folders'", [](TMainForm* f) { EXPECT_EQ(f->lFolders->Caption(), "Folders"); }},
      {"stInfo.Caption='Working'", [](TMainForm* f) { EXPECT_EQ(f->stInfo->Caption(), "Working"); }},
      {"pInfo.stInfo.Caption='Through the panel'",
       [](TMainForm* f) { EXPECT_EQ(f->stInfo->Caption(), "Through the panel"); }},
      {"aAddFolder.Hint='Add a folder'", [](TMainForm* f) {
         EXPECT_EQ(f->aAddFolder->Hint(), "Add a folder");
         EXPECT_EQ(f->bAddFolder->Hint(), "Add a folder");
       }},
      {"bAddFolder.Action.Caption='Add...'", [](TMainForm* f) {
         EXPECT_EQ(f->aAddFolder->Caption(), "Add...");
         EXPECT_EQ(f->bAddFolder->Caption(), "Add...");
         EXPECT_EQ(f->N2->Caption(), "Add...");
       }},
      {"N1.Caption='&Folders'", [](TMainForm* f) { EXPECT_EQ(f->N1->Caption(), "&Folders"); }},
      {"Font.Charset=204", [](TMainForm* f) { EXPECT_EQ(f->Font()->Charset(), 204); }},
      {"cbConfirmDelete.Checked=False", [](TMainForm* f) { EXPECT_FALSE(f->cbConfirmDelete->Checked()); }},
      {"cbConfirmDelete.Checked=true", [](TMainForm* f) { EXPECT_TRUE(f->cbConfirmDelete->Checked()); }},
      {"lFolders.Alignment=taCenter", [](TMainForm* f) { EXPECT_EQ(f->lFolders->Alignment(), taCenter); }},
      {"lFolders.Caption.Text='Behind a text'",
       [](TMainForm* f) { EXPECT_EQ(f->lFolders->Caption(), "Behind a text"); }},
      {"LFOLDERS.CAPTION='Any case'", [](TMainForm* f) { EXPECT_EQ(f->lFolders->Caption(), "Any case"); }},
      {"Width=abc", [](TMainForm* f) { EXPECT_EQ(f->Width(), 0); }},
      {"mmDirs.Lines.Strings='C:\\Temp',D:\\", [](TMainForm* f) {
         EXPECT_EQ(f->mmDirs->Lines()->Lines(), (std::vector<std::string>{"C:\\Temp", "D:\\"}));
       }},
      {"lCopyright.Caption='two'#13#10'lines'",
       [](TMainForm* f) { EXPECT_EQ(f->lCopyright->Caption(), "two\r\nlines"); }},
      {"lFileList.Caption=Plain text", [](TMainForm* f) { EXPECT_EQ(f->lFileList->Caption(), "Plain text"); }},
      {"lFileList.Caption='Hello' World", [](TMainForm* f) { EXPECT_EQ(f->lFileList->Caption(), ""); }},
  };
  // "abc" converts to a width of 0, which the window's minimum size would turn into that
  // minimum; the minimum is lifted so that the conversion itself shows.
  form->Constraints()->SetMinWidth(0);
  // The cases run in order on one window, so each one sees what the earlier ones left.
  // Checked=False comes before Checked=true so that both values show against the resource's
  // checked box.
  for (const PathCase& c : cases) {
    SCOPED_TRACE(c.line);
    // Each line forms a whole section on its own, so only that key applies in its step.
    Translate(std::string(c.line) + "\r\n");
    c.check(form);
  }
}

TEST_F(MainFormTranslationTest, KeysThatNameNoPropertyChangeNothing) {
  const std::string caption = form->lFolders->Caption();
  const int width = form->Width();
  // Each of these names no property to set: a bare component, an unknown control or property, a
  // path through the menu, the lowercase "strings" (where "Strings" works), the list without
  // Strings, a set value, an empty key, or a trailing dot.
  const std::vector<std::string> lines = {"lFolders='x'", "NoSuchControl.Caption='x'",
                                          "lFolders.NoSuchProperty='x'", "MainMenu.N1.Caption='x'",
                                          "mmDirs.Lines.strings='x'", "mmDirs.Lines='x'",
                                          "Font.Style=[fsBold]", "='x'", "lFolders.='x'"};
  // A list that differs from the resource's, so that any write through mmDirs.Lines would show.
  form->mmDirs->Lines()->SetLines({"kept"});
  for (const std::string& line : lines) {
    SCOPED_TRACE(line);
    Translate(line + "\r\n");
    EXPECT_EQ(form->lFolders->Caption(), caption);
    // N1 keeps the caption it was read with from the form resource.
    EXPECT_EQ(form->N1->Caption(), "Папки");
    EXPECT_EQ(form->mmDirs->Lines()->Lines(), std::vector<std::string>{"kept"});
    EXPECT_EQ(form->Width(), width);
  }
}

TEST_F(MainFormTranslationTest, AValueThatDoesNotFitRaisesAndChangesNothing) {
  struct Case {
    const char* line;
    const char* message;
  };
  // A charset of 300 is out of range. 0 is no boolean, and an empty value is none either. A quoted
  // enumeration name is rejected although the unquoted one is accepted.
  const Case cases[] = {
      {"Font.Charset=300", "Range check error"},
      {"cbConfirmDelete.Checked=0", "Invalid property element: 0"},
      {"cbConfirmDelete.Checked=", "Invalid property element: "},
      {"lFolders.Alignment='taCenter'", "Invalid property element: 'taCenter'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    const int charset = form->Font()->Charset();
    try {
      Translate(std::string(c.line) + "\r\n");
      // Reached only if Translate returned without raising.
      ADD_FAILURE() << "no error";
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), c.message);
    }
    // Charset is taken before each case. The box stays checked as read, and the alignment stays
    // left-justified.
    EXPECT_EQ(form->Font()->Charset(), charset);
    EXPECT_TRUE(form->cbConfirmDelete->Checked());
    EXPECT_EQ(form->lFolders->Alignment(), taLeftJustify);
  }
}

TEST_F(MainFormTranslationTest, AnErrorEndsTheSectionWithTheKeysBeforeItApplied) {
  try {
    // The third key raises; the first two have been applied by then, and the fourth is never
    // reached.
    Translate("Caption='first'\r\nlFolders.Caption='second'\r\nFont.Charset=300\r\n"
              "lFileList.Caption='fourth'\r\n");
    ADD_FAILURE() << "no error";
  } catch (const ERangeError&) {
  }
  EXPECT_EQ(form->Caption(), "first");
  EXPECT_EQ(form->lFolders->Caption(), "second");
  // The fourth key's label keeps the caption from the form resource.
  EXPECT_EQ(form->lFileList->Caption(), "Список обнаруженных идентичных файлов:");
}

TEST_F(MainFormTranslationTest, AKeyTwiceAppliesItsLastValueAndOtherSectionsAreNotRead) {
  // [TForm] comes after the window's own section, yet its Caption is not applied.
  Translate("lFolders.Caption='A'\r\nlFolders.Caption='B'\r\n[TForm]\r\nCaption='ancestor'\r\n");
  EXPECT_EQ(form->lFolders->Caption(), "B");
  EXPECT_EQ(form->Caption(), "Поиск файлов идентичных по содержимому");
}

TEST_F(MainFormTranslationTest, WithoutALanguageFileTheTextsOfTheLastOneStay) {
  Translate("lFolders.Caption='Folders'\r\n");
  // With no current language, translating again leaves the captions the previous file set.
  language.Core().SetCurrentLang("");
  language.Core().TranslateForm(form);
  EXPECT_EQ(form->lFolders->Caption(), "Folders");
}

TEST_F(MainFormTranslationTest, TheWindowShowsItsTextsInTheLanguageOfTheFile) {
  EXPECT_TRUE(SaveWindowScreenshot(form->Handle(), ArtifactFolder() + "\\translation-before.png"));
  Translate(
      "Caption='Files of identical content'\r\n"
      "lFolders.Caption='Folders to search'\r\n"
      "lFileList.Caption='Identical files found:'\r\n"
      "aAddFolder.Caption='Add...'\r\n"
      "aClearFolderList.Caption='Clear'\r\n"
      "aCompare.Caption='Start comparison'\r\n"
      "aClose.Caption='Exit'\r\n"
      "N1.Caption='Folders'\r\n"
      "N4.Caption='Files'\r\n"
      "Language1.Caption='Language'\r\n"
      "cbConfirmDelete.Caption='Confirm deletions'\r\n"
      "stKeyHint.Caption='<DEL> - delete the selected file'\r\n"
      "lCopyright.Caption='Twinseek 1.0'#13#10'(c) 2026 The Twinseek team'\r\n");
  // Lets pending window messages run before the button and menu captions that come from the
  // actions are checked and the window is captured.
  Application->ProcessMessages();
  EXPECT_EQ(form->btnCompare->Caption(), "Start comparison");
  EXPECT_EQ(form->N5->Caption(), "Start comparison");
  EXPECT_EQ(form->N7->Caption(), "Exit");
  EXPECT_TRUE(SaveWindowScreenshot(form->Handle(), ArtifactFolder() + "\\translation-after.png"));
}

// A form of the main window's class that derives from it, named after itself.
class TDerivedMainForm : public TMainForm {
  DECLARE_CLASS(TDerivedMainForm, TMainForm)
 public:
  using TMainForm::TMainForm;
};

// The class registers under its own name, with TMainForm as its parent; that name picks the
// section it reads.
const TClassInfo& TDerivedMainForm::StaticClass() {
  static const TClassInfo info = TClassBuilder<TDerivedMainForm>("TDerivedMainForm", TMainForm::StaticClass());
  return info;
}

TEST(Translation, ADerivedFormReadsTheSectionOfItsOwnClass) {
  LanguageFile language;
  // [TMainForm] comes first in the file, yet the derived form takes its Caption only from its own
  // section.
  language.Use("[TMainForm]\r\nCaption='main'\r\n[TDerivedMainForm]\r\nCaption='derived'\r\n");
  TDerivedMainForm form(nullptr);
  language.Core().TranslateForm(&form);
  EXPECT_EQ(form.Caption(), "derived");
}

TEST(Translation, TheFolderPickerReadsItsOwnSection) {
  LanguageFile language;
  language.Use(
      "[TfrmSelectDir]\r\nCaption='Choose a folder'\r\nbSelect.Caption='Choose'\r\n"
      "bCancel.Caption='Cancel'\r\ncbIncludeSubDirs.Caption='Include subfolders'\r\n");
  TfrmSelectDir picker(Application);
  // The components are read before translating, so the keys' paths have controls to reach.
  picker.ReadFormResource();
  language.Core().TranslateForm(&picker);
  EXPECT_EQ(picker.Caption(), "Choose a folder");
  EXPECT_EQ(picker.bSelect->Caption(), "Choose");
  EXPECT_EQ(picker.bCancel->Caption(), "Cancel");
  EXPECT_EQ(picker.cbIncludeSubDirs->Caption(), "Include subfolders");
  picker.Show();
  Application->ProcessMessages();
  EXPECT_TRUE(SaveWindowScreenshot(picker.Handle(), ArtifactFolder() + "\\translation-picker.png"));
}

// A window with a status bar, whose panels are a collection, read from a form resource.
class TStatusForm : public TForm {
  DECLARE_CLASS(TStatusForm, TForm)
 public:
  using TForm::TForm;
  // Filled when the form text is read, through the Field registered for it in StaticClass.
  TStatusBar* StatusBar = nullptr;
};

const TClassInfo& TStatusForm::StaticClass() {
  static const TClassInfo info = TClassBuilder<TStatusForm>("TStatusForm", TForm::StaticClass())
                                     .Field("StatusBar", &TStatusForm::StatusBar);
  return info;
}

// Three panels. The third has no Width and is right-aligned, so both values can be seen changing.
const char kStatusForm[] = R"(object StatusForm: TStatusForm
  Width = 400
  Height = 120
  Caption = 'Status'
  object StatusBar: TStatusBar
    Left = 0
    Top = 60
    Width = 392
    Height = 20
    Panels = <
      item
        Text = 'Ready'
        Width = 120
      end
      item
        Text = 'Files'
        Width = 120
      end
      item
        Alignment = taRightJustify
        Text = 'Pairs'
      end>
  end
end
)";

TEST(Translation, CollectionItemsAreReachedByTheirIndex) {
  TStatusForm form(Application);
  ReadComponentText(&form, kStatusForm, "TStatusForm");
  form.Show();
  Application->ProcessMessages();
  TStatusPanels* panels = form.StatusBar->Panels();
  // With exactly three panels, Items(3) is past the end and Items(-1) before the start.
  ASSERT_EQ(panels->Count(), 3);
  EXPECT_EQ(form.StatusBar->PanelTextShown(1), "Files");

  LanguageFile language;
  // Items and Panels both index the collection, as does a bare "(2)". $50 is hex for 80. The keys
  // out of range or with no number must neither raise nor touch any panel.
  language.Use(
      "[TStatusForm]\r\n"
      "StatusBar.Panels.Items(1).Text='Dateien'\r\n"
      "StatusBar.Panels.Panels(0).Text='Bereit'\r\n"
      "StatusBar.Panels.(2).Width=$50\r\n"
      "StatusBar.Panels.Items(3).Text='beyond the last'\r\n"
      "StatusBar.Panels.Items(-1).Text='before the first'\r\n"
      "StatusBar.Panels.Items(x).Text='no index'\r\n"
      "StatusBar.Panels.Items(2).Alignment=taCenter\r\n");
  language.Core().TranslateForm(&form);
  EXPECT_EQ(panels->Items(0)->Text(), "Bereit");
  EXPECT_EQ(panels->Items(1)->Text(), "Dateien");
  // The out-of-range keys left the third panel's text as it was read.
  EXPECT_EQ(panels->Items(2)->Text(), "Pairs");
  EXPECT_EQ(panels->Items(2)->Width(), 0x50);
  EXPECT_EQ(panels->Items(2)->Alignment(), taCenter);
  // The text the visible bar shows follows the translated panels, not only the collection.
  EXPECT_EQ(form.StatusBar->PanelTextShown(0), "Bereit");
  EXPECT_EQ(form.StatusBar->PanelTextShown(1), "Dateien");
  Application->ProcessMessages();
  EXPECT_TRUE(SaveWindowScreenshot(form.Handle(), ArtifactFolder() + "\\translation-status-bar.png"));
}

}  // namespace
