// The language menu and the remembered language: the items that the language folder gives,
// a pick from the menu, and the settings file read when the window shows and written when
// it closes.
#include <gtest/gtest.h>
#include <windows.h>

#include <map>
#include <string>
#include <vector>

#include "DialogWatcher.h"
#include "FileSys.h"
#include "MainFormFixture.h"
#include "Screenshot.h"
#include "TestFiles.h"
#include "uLang.h"
#include "uSelDir.h"

namespace {

// A 16x16 icon file of one 32-bit image in a single colour (0xRRGGBB).
std::string IconFile(std::uint32_t rgb) {
  // Appends v as two bytes, low byte first, as the icon format stores its numbers; le32 builds on
  // it, low half first.
  auto le16 = [](std::string& s, unsigned v) { s += char(v & 0xFF), s += char(v >> 8 & 0xFF); };
  auto le32 = [&](std::string& s, unsigned v) { le16(s, v & 0xFFFF), le16(s, v >> 16); };
  std::string image;
  // The bitmap header of the one image: header size 40, width 16, and height 32, because an icon's
  // height counts the colour image and the AND mask together; then one plane and 32 bits per
  // pixel.
  le32(image, 40), le32(image, 16), le32(image, 32), le16(image, 1), le16(image, 32);
  // The six fields left in the header (compression, image size, resolution and palette counts)
  // stay zero: no compression and no palette.
  for (int i = 0; i < 6; ++i) le32(image, 0);
  // Each pixel gets 0xFF in the top byte as its alpha, so that the colour is fully opaque; stored
  // low byte first, 0x0000FF becomes the bytes FF 00 00 FF.
  for (int i = 0; i < 16 * 16; ++i) le32(image, 0xFF000000u | rgb);
  // A row of 16 one-bit mask pixels takes 2 bytes and is padded to 4, so 16 rows make these 64
  // bytes.
  image += std::string(16 * 4, '\0');  // the AND mask: every pixel opaque
  std::string file;
  // The icon directory: a reserved zero, type 1 for an icon, and one image.
  le16(file, 0), le16(file, 1), le16(file, 1);
  // The one directory entry: 16 by 16, colour count 0 because there is no palette, and a reserved
  // zero.
  file += char(16), file += char(16), file += char(0), file += char(0);
  // The image size is 40 + 1024 + 64 = 1128 bytes, and it starts at offset 22: the 6-byte
  // directory plus the 16-byte entry.
  le16(file, 1), le16(file, 32), le32(file, static_cast<unsigned>(image.size())), le32(file, 22);
  return file + image;
}

// The tests expect LangName as the item's caption and LangHint as its hint.
std::string LangSection(const std::string& name, const std::string& hint) {
  return "[Lang]\r\nLangName=" + name + "\r\nLangHint=" + hint + "\r\n";
}

// The captions, hints, tags and pictures of a menu item's children, from index first on.
struct ItemView {
  std::string caption, hint;
  std::intptr_t tag;
  bool hasImage;
  // The defaulted comparison checks all four fields, and the operator below lets gtest print both
  // sides when they differ.
  bool operator==(const ItemView&) const = default;
};
std::ostream& operator<<(std::ostream& out, const ItemView& v) {
  return out << "{" << v.caption << ", " << v.hint << ", " << v.tag << ", " << v.hasImage << "}";
}
std::vector<ItemView> Items(TMenuItem* parent, int first = 0) {
  std::vector<ItemView> items;
  for (int i = first; i < parent->Count(); ++i) {
    TMenuItem* item = parent->Items(i);
    // An item counts as having a picture whenever its ImageIndex is 0 or more; -1 means none.
    items.push_back({item->Caption(), item->Hint(), item->Tag(), item->ImageIndex() >= 0});
  }
  return items;
}

class LanguageMenuTest : public MainFormTest {
 protected:
  // Builds the menu again for a folder of the given files, below the items shown already.
  void BuildFor(const TempFolder& folder) {
    // The manager has to look in the test folder before the menu is built, since the build asks it
    // for the languages.
    form->deVadirazaManager->SetLangsDir(folder.Path());
    // Each item's click goes to the window's own handler, so a test's click runs the same path as
    // the real menu.
    BuildLanguageMenu(form->deVadirazaManager, form->Language1, form->Images,
                      [this](TObject* sender) { form->LanguageItemClick(sender); });
  }
  // The language identifiers in the order of the core's list.
  std::vector<std::string> LangIds() {
    std::vector<std::string> ids;
    // The index into this list is what the menu items carry as their tags.
    for (int i = 0; i < form->deVadirazaManager->GetLangCount(); ++i)
      ids.push_back(form->deVadirazaManager->GetLangId(i));
    return ids;
  }
};

TEST_F(LanguageMenuTest, AnEmptyFolderLeavesTheMenuAsItWas) {
  auto* existing = new TMenuItem(form);
  existing->SetCaption("existing");
  form->Language1->Add(existing);
  // The image count is taken beforehand so that the test can show that an empty folder adds no
  // picture.
  const int images = form->Images->Count();
  TempFolder empty;
  BuildFor(empty);
  EXPECT_EQ(Items(form->Language1), (std::vector<ItemView>{{"existing", "", 0, false}}));
  EXPECT_EQ(form->Images->Count(), images);
}

TEST_F(LanguageMenuTest, ThreeLanguagesFollowTheItemsThereWithTagsInListOrder) {
  TempFolder folder;
  folder.Write("en.lng", LangSection("English", "In English"));
  folder.Write("ru.lng", LangSection("Русский", "По-русски"));
  // A file without a [Lang] section still gives an item, captioned with its identifier.
  folder.Write("xx.lng", "[TMainForm]\r\nCaption='no [Lang] section'\r\n");
  folder.Write("en.ico", IconFile(0x0000FF));
  folder.Write("ru.ico", IconFile(0xFF0000));
  auto* existing = new TMenuItem(form);
  existing->SetCaption("existing");
  form->Language1->Add(existing);
  // Only en and ru have icons, so the image list should grow by exactly two.
  const int images = form->Images->Count();
  BuildFor(folder);

  ASSERT_EQ(form->Language1->Count(), 4);
  EXPECT_EQ(form->Language1->Items(0), existing);
  const std::vector<std::string> ids = LangIds();
  ASSERT_EQ(ids.size(), 3u);
  // The expected items are keyed by identifier because the test does not fix the order of the
  // core's list; each item's tag must equal its position in that list.
  const std::map<std::string, ItemView> expected = {
      {"en", {"English", "In English", 0, true}},
      {"ru", {"Русский", "По-русски", 0, true}},
      {"xx", {"xx", "", 0, false}},  // no [Lang]: the identifier, and no hint
  };
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(ids[i]);
    ItemView want = expected.at(ids[i]);
    want.tag = i;
    // The one at index 0 is the item that was there already, so the language items are read from
    // index 1.
    EXPECT_EQ(Items(form->Language1, 1)[i], want);
  }
  EXPECT_EQ(form->Images->Count(), images + 2);
  // The flags follow the action pictures in the image list.
  for (int i = 1; i < 4; ++i)
    if (form->Language1->Items(i)->ImageIndex() >= 0)
      EXPECT_GE(form->Language1->Items(i)->ImageIndex(), images);
}

TEST_F(LanguageMenuTest, ADamagedIconCostsItsItemThePictureAndNothingElse) {
  TempFolder folder;
  folder.Write("aa.lng", LangSection("Broken", ""));
  // Both aa, whose icon is garbage, and cc, whose icon file is empty, must keep their items
  // without a picture, so only bb adds an image.
  folder.Write("aa.ico", "not an icon at all");
  folder.Write("bb.lng", LangSection("Fine", ""));
  folder.Write("bb.ico", IconFile(0x00FF00));
  folder.Write("cc.lng", LangSection("Empty icon", ""));
  folder.Write("cc.ico", "");
  const int images = form->Images->Count();
  BuildFor(folder);
  std::map<std::string, bool> hasImage;
  // Keyed by caption, because the order of the items does not matter here.
  for (const ItemView& item : Items(form->Language1)) hasImage[item.caption] = item.hasImage;
  EXPECT_EQ(hasImage, (std::map<std::string, bool>{
                          {"Broken", false}, {"Fine", true}, {"Empty icon", false}}));
  EXPECT_EQ(form->Images->Count(), images + 1);
}

TEST_F(LanguageMenuTest, AClickMakesTheItemsLanguageCurrentAndRemembered) {
  TempFolder folder;
  folder.Write("en.lng", LangSection("English", "") + "[TMainForm]\r\nCaption='English title'\r\n");
  folder.Write("de.lng",
               LangSection("Deutsch", "") + "[TMainForm]\r\nCaption='Deutscher Titel'\r\n");
  BuildFor(folder);
  for (int i = 0; i < form->Language1->Count(); ++i) {
    TMenuItem* item = form->Language1->Items(i);
    SCOPED_TRACE(item->Caption());
    item->Click();
    // The tag indexes the core's list, so this gives the language that the click must make
    // current, remember, and use for the window caption.
    const std::string id = form->deVadirazaManager->GetLangId(static_cast<int>(item->Tag()));
    EXPECT_EQ(form->SavedLang, id);
    EXPECT_EQ(form->deVadirazaManager->CurrentLang(), id);
    EXPECT_EQ(form->Caption(), id == "en" ? "English title" : "Deutscher Titel");
  }
}

// ---- The settings file

std::string SettingsFile(const std::string& iniDir) {
  // IniDir ends in a backslash, so the name is simply appended.
  return iniDir + "Twinseek.ini";
}

std::string ReadSetting(const std::string& iniDir) {
  char value[256] = {};
  // The default "(missing)" tells an absent file or key apart from an empty value.
  GetPrivateProfileStringA("Main", "Lang", "(missing)", value, sizeof value,
                           SettingsFile(iniDir).c_str());
  return value;
}

class SettingsTest : public MainFormTest {
 protected:
  void SetUp() override {
    // The language files must exist before the base SetUp shows the window, because the remembered
    // language is applied at that point.
    languageFolder.Write("en.lng",
                         LangSection("English", "") + "[TMainForm]\r\nCaption='English title'\r\n");
    languageFolder.Write(
        "de.lng", LangSection("Deutsch", "") + "[TMainForm]\r\nCaption='Deutscher Titel'\r\n");
    MainFormTest::SetUp();
  }
  // Closes the window as its close box does, and makes a new one as the next start would.
  void Restart() {
    // Closing writes the setting; the new window reads it again when it is shown.
    form->Close();
    delete form;
    form = new TMainForm(Application);
    // The global MainForm has to point at the new window as well, or code that uses the global
    // would reach the deleted one.
    MainForm = form;
    form->ReadFormResource();
    form->Show();
    Application->ProcessMessages();
  }
  TMenuItem* ItemCaptioned(const std::string& caption) {
    for (int i = 0; i < form->Language1->Count(); ++i)
      if (form->Language1->Items(i)->Caption() == caption) return form->Language1->Items(i);
    // Returns null when no item has this caption, which the callers check with ASSERT_NE before
    // they click.
    return nullptr;
  }
};

TEST_F(SettingsTest, AFirstRunIsInEnglishAndClosingCreatesTheFolderAndTheFile) {
  EXPECT_EQ(form->SavedLang, "en");
  EXPECT_EQ(form->deVadirazaManager->CurrentLang(), "en");
  EXPECT_EQ(form->Caption(), "English title");
  // Reading a missing settings file must not make the folder; only closing the window writes it.
  EXPECT_FALSE(DirectoryExists(IniDir));  // reading created nothing
  form->Close();
  // Closing creates both the INI folder and the file, which holds exactly one section and one key.
  EXPECT_EQ(ReadSetting(IniDir), "en");
  EXPECT_EQ(ReadWholeFile(SettingsFile(IniDir)), "[Main]\r\nLang=en\r\n");
}

TEST_F(SettingsTest, APickedLanguageComesBackAtTheNextStart) {
  ASSERT_EQ(form->Language1->Count(), 2);
  ASSERT_NE(ItemCaptioned("Deutsch"), nullptr);
  ItemCaptioned("Deutsch")->Click();
  EXPECT_EQ(form->Caption(), "Deutscher Titel");
  EXPECT_FALSE(DirectoryExists(IniDir));  // the file is written when the window closes
  Restart();
  EXPECT_EQ(ReadSetting(IniDir), "de");
  EXPECT_EQ(form->SavedLang, "de");
  EXPECT_EQ(form->deVadirazaManager->CurrentLang(), "de");
  EXPECT_EQ(form->Caption(), "Deutscher Titel");
  EXPECT_EQ(form->Language1->Count(), 2);
}

TEST_F(SettingsTest, ALanguageWithoutAFileLeavesTheCoresChoiceAndIsWrittenBackUnchanged) {
  // xx has no language file in the folder.
  form->SavedLang = "xx";
  form->Close();
  ASSERT_EQ(ReadSetting(IniDir), "xx");
  // The language current before stays when the folder has it; else the first one found.
  Restart();
  EXPECT_EQ(form->SavedLang, "xx");
  const std::string current = form->deVadirazaManager->CurrentLang();
  EXPECT_TRUE(current == "en" || current == "de") << current;
  form->Close();
  EXPECT_EQ(ReadSetting(IniDir), "xx");
}

TEST_F(SettingsTest, AStartFromAnotherWorkingFolderFindsTheFoldersBesideTheProgram) {
  TempFolder elsewhere;
  char saved[MAX_PATH] = {};
  GetCurrentDirectoryA(MAX_PATH, saved);
  ASSERT_TRUE(SetCurrentDirectoryA(elsewhere.Path().c_str()));
  ItemCaptioned("Deutsch")->Click();
  Restart();
  // The working folder is restored before the checks run and before the temporary folder is
  // removed.
  SetCurrentDirectoryA(saved);
  EXPECT_EQ(form->Caption(), "Deutscher Titel");
  EXPECT_EQ(form->Language1->Count(), 2);
  // The settings were written under IniDir, not under the working folder.
  EXPECT_FALSE(FileExists(elsewhere / "INI\\Twinseek.ini"));
}

TEST_F(SettingsTest, SettingsThatCannotBeWrittenAreReportedAndTheWindowClosesAllTheSame) {
  // A file stands where the settings folder should be made.
  const std::string blocker = settingsFolder.Write("INI", "a file, not a folder");
  // The watcher answers the error box, which would otherwise hold Close in its modal loop.
  DialogWatcher watcher;
  form->Close();
  ASSERT_TRUE(watcher.WaitForDialogs(1));
  const std::vector<SeenDialog> seen = watcher.Seen();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_NE(seen[0].Text.find("Unable to write to " + SettingsFile(IniDir) + "."),
            std::string::npos)
      << seen[0].Text;
  EXPECT_FALSE(form->Visible());
  // The failed write leaves the blocking file as it was.
  EXPECT_EQ(ReadWholeFile(blocker), "a file, not a folder");
}

}  // namespace
