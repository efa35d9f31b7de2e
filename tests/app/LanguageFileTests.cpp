// The translators' check of the language files that ship beside the program: every file has
// the keys of the English one and no other, every key names something the program has, every
// message keeps the placeholders, accelerators and line breaks of the built-in text, and
// the English file leaves no built-in text on either window while the Russian one brings
// every built-in text back.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "FileSys.h"
#include "IniFiles.h"
#include "MainFormFixture.h"
#include "NextDialogAnswer.h"
#include "Screenshot.h"
#include "TestFiles.h"
#include "kxStrUtils.h"
#include "uSelDir.h"

namespace {

const std::string kShippedFolder = TWINSEEK_LANGUAGE_SOURCE;
const char* const kClassSections[] = {"TMainForm", "TfrmSelectDir"};

std::vector<std::string> ShippedLanguages() {
  std::vector<TSearchRec> found;
  ListFolder(kShippedFolder + "\\*.lng", faAnyFile, &found);
  std::vector<std::string> ids;
  for (const TSearchRec& entry : found) ids.push_back(entry.Name.substr(0, entry.Name.size() - 4));
  std::sort(ids.begin(), ids.end());
  return ids;
}

// The keys of every section of a language file, read as the language store reads them.
using Sections = std::map<std::string, std::set<std::string>>;
Sections KeysOf(const std::string& id) {
  TMemIniFile file(kShippedFolder + "\\" + id + ".lng");
  TStringList sections;
  file.ReadSections(sections);
  Sections keys;
  for (const std::string& section : sections.Lines()) {
    TStringList names;
    file.ReadSection(section, names);
    for (const std::string& name : names.Lines()) keys[section].insert(name);
  }
  return keys;
}

std::string ReadValue(const std::string& id, const std::string& section, const std::string& key) {
  return TMemIniFile(kShippedFolder + "\\" + id + ".lng").ReadString(section, key, "");
}

// The number of a [ResourceStrings] key: its digits, up to "_" and a reminder of the text.
int ResourceNumber(const std::string& key) {
  return std::atoi(key.substr(0, key.find('_')).c_str());
}

// The built-in text of a string-table entry, read past the program's translation.
bool BuiltInString(int id, std::string* text) {
  const wchar_t* start = nullptr;
  int length = LoadStringW(GetModuleHandleW(nullptr), id, reinterpret_cast<wchar_t*>(&start), 0);
  if (length <= 0) return false;
  std::string utf8(WideCharToMultiByte(CP_UTF8, 0, start, length, nullptr, 0, nullptr, nullptr),
                   '\0');
  WideCharToMultiByte(CP_UTF8, 0, start, length, utf8.data(), static_cast<int>(utf8.size()),
                      nullptr, nullptr);
  *text = utf8;
  return true;
}

BOOL CALLBACK CollectBlockNumber(HMODULE, LPCWSTR, LPWSTR name, LONG_PTR list) {
  reinterpret_cast<std::vector<int>*>(list)->push_back(
      static_cast<int>(reinterpret_cast<ULONG_PTR>(name)));
  return TRUE;
}

// Every number of the executable's string table: the program's messages and the toolkit's.
std::vector<int> StringTableNumbers() {
  std::vector<int> blocks;
  EnumResourceNamesW(nullptr, MAKEINTRESOURCEW(6), CollectBlockNumber,
                     reinterpret_cast<LONG_PTR>(&blocks));
  std::vector<int> numbers;
  std::string text;
  for (int block : blocks)
    for (int id = (block - 1) * 16; id < block * 16; ++id)
      if (BuiltInString(id, &text)) numbers.push_back(id);
  return numbers;
}

// What a translated text must keep of the built-in one: its format placeholders in order,
// its accelerator marks and its line breaks.
struct TextShape {
  std::vector<std::string> placeholders;
  int accelerators = 0;
  int lineBreaks = 0;
  bool operator==(const TextShape&) const = default;
};
std::ostream& operator<<(std::ostream& out, const TextShape& s) {
  out << "{";
  for (const std::string& p : s.placeholders) out << p << " ";
  return out << "& x" << s.accelerators << ", breaks x" << s.lineBreaks << "}";
}
TextShape ShapeOf(const std::string& text) {
  TextShape shape;
  static const std::regex placeholder("%-?[0-9]*(\\.[0-9]+)?[dsuxefgnpm%]", std::regex::icase);
  for (auto it = std::sregex_iterator(text.begin(), text.end(), placeholder);
       it != std::sregex_iterator(); ++it)
    shape.placeholders.push_back(it->str());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '&') {
      if (i + 1 < text.size() && text[i + 1] == '&')
        ++i;  // "&&" shows one "&"
      else
        ++shape.accelerators;
    }
    if (text[i] == '\r' || text[i] == '\n') ++shape.lineBreaks;
  }
  return shape;
}

// Every published string property of a component and of the components it owns, but the
// manager's: its folder and language are state, not texts.
void ForEachText(
    TComponent* root,
    const std::function<void(const std::string& where, const std::string& text)>& visit) {
  std::vector<TComponent*> components{root};
  for (int i = 0; i < root->ComponentCount(); ++i)
    if (!ObjectAs<TdeVadirazaManager>(root->Components(i)))
      components.push_back(root->Components(i));
  for (TComponent* component : components)
    for (const TClassInfo* c = &component->ClassType(); c; c = c->Parent)
      for (const TPropInfo& prop : c->Properties)
        if (prop.Kind == TTypeKind::tkLString && prop.Name != "Name")
          visit(component->Name() + "." + prop.Name, GetStrProp(component, prop));
}

int LanguageIndex(TdeVadirazaManager* manager, const std::string& id) {
  for (int i = 0; i < manager->GetLangCount(); ++i)
    if (manager->GetLangId(i) == id) return i;
  return -1;
}

bool HasCyrillic(const std::string& text) {
  // Cyrillic letters are U+0400 to U+04FF: lead bytes 0xD0 to 0xD3 in UTF-8.
  return std::any_of(text.begin(), text.end(), [](char ch) {
    auto byte = static_cast<unsigned char>(ch);
    return byte >= 0xD0 && byte <= 0xD3;
  });
}

TEST(ShippedLanguages, AreEnglishRussianAndMoreEachWithItsFlag) {
  const std::vector<std::string> ids = ShippedLanguages();
  for (const char* id : {"en", "ru", "de"})
    EXPECT_NE(std::find(ids.begin(), ids.end(), id), ids.end()) << id;
  EXPECT_GE(ids.size(), 4u);
  for (const std::string& id : ids) {
    SCOPED_TRACE(id);
    EXPECT_TRUE(FileExists(kShippedFolder + "\\" + id + ".ico"));
    EXPECT_FALSE(ReadValue(id, "Lang", "LangName").empty());
  }
}

TEST(ShippedLanguages, HaveEveryKeyOfTheEnglishFileAndNoOther) {
  const Sections english = KeysOf("en");
  for (const std::string& id : ShippedLanguages()) {
    SCOPED_TRACE(id);
    const Sections keys = KeysOf(id);
    for (const auto& [section, names] : english)
      for (const std::string& name : names)
        EXPECT_TRUE(keys.count(section) && keys.at(section).count(name))
            << "missing [" << section << "] " << name;
    for (const auto& [section, names] : keys)
      for (const std::string& name : names)
        EXPECT_TRUE(english.count(section) && english.at(section).count(name))
            << "extra [" << section << "] " << name;
  }
}

TEST(ShippedLanguages, ListEveryMessageOfTheProgramAndTheToolkitAndNoOther) {
  const Sections english = KeysOf("en");
  std::set<int> listed;
  for (const std::string& key : english.at("ResourceStrings")) {
    const int number = ResourceNumber(key);
    std::string text;
    EXPECT_TRUE(BuiltInString(number, &text)) << key << " names no message of the program";
    EXPECT_TRUE(listed.insert(number).second) << key << " is listed twice";
  }
  const std::vector<int> numbers = StringTableNumbers();
  EXPECT_GT(numbers.size(), 40u);
  for (int number : numbers) EXPECT_TRUE(listed.count(number)) << number << " has no key in en.lng";
}

TEST(ShippedLanguages, KeepThePlaceholdersAcceleratorsAndLineBreaksOfEveryMessage) {
  for (const std::string& id : ShippedLanguages()) {
    const Sections keys = KeysOf(id);
    if (!keys.count("ResourceStrings")) continue;  // reported by the test of the keys
    for (const std::string& key : keys.at("ResourceStrings")) {
      SCOPED_TRACE(id + ": " + key);
      std::string builtIn;
      if (!BuiltInString(ResourceNumber(key), &builtIn)) continue;  // reported by the test above
      const std::string value = ReadValue(id, "ResourceStrings", key);
      EXPECT_TRUE(value.size() >= 2 && value.front() == '\'') << "a message is a quoted literal";
      const std::string text = DecodeQuotedString(value);
      EXPECT_FALSE(text.empty());
      EXPECT_EQ(ShapeOf(text), ShapeOf(builtIn));
    }
  }
}

TEST(ShippedLanguages, GiveTheCompareButtonTheCaptionOfItsAction) {
  // After a comparison the button's caption is message 65257; a caption that differs from
  // its action's would no longer follow the action at the next change of language.
  for (const std::string& id : ShippedLanguages()) {
    SCOPED_TRACE(id);
    EXPECT_EQ(DecodeQuotedString(ReadValue(id, "ResourceStrings", "65257_StartCompare")),
              DecodeQuotedString(ReadValue(id, "TMainForm", "aCompare.Caption")));
  }
}

// Both windows, read from their resources; the picker's translator has the main window's manager.
class ShippedTranslationTest : public MainFormTest {
 protected:
  void SetUp() override {
    MainFormTest::SetUp();
    picker = std::make_unique<TfrmSelectDir>(Application);
    picker->ReadFormResource();
  }
  void TearDown() override {
    picker.reset();
    MainFormTest::TearDown();
  }
  TComponent* WindowOf(const std::string& section) {
    return section == "TMainForm" ? static_cast<TComponent*>(form) : picker.get();
  }
  std::unique_ptr<TfrmSelectDir> picker;
};

TEST_F(ShippedTranslationTest, BothWindowsAreTranslatedInTheOrderTheyWereRead) {
  EXPECT_EQ(form->deVadirazaTranslator->Manager(), form->deVadirazaManager);
  EXPECT_EQ(picker->deVadirazaTranslator1->Manager(), form->deVadirazaManager);
  EXPECT_EQ(form->deVadirazaManager->TranslatorCount(), 2);
  std::vector<std::string> order;
  form->deVadirazaTranslator->BeforeTranslate = [&](TObject*) { order.push_back("main"); };
  picker->deVadirazaTranslator1->BeforeTranslate = [&](TObject*) { order.push_back("picker"); };
  form->deVadirazaManager->SetLangsDir(kShippedFolder);
  form->deVadirazaManager->SetCurrentLang("de");
  EXPECT_EQ(order, (std::vector<std::string>{"main", "picker"}));
  EXPECT_EQ(form->Caption(), "Dateien mit identischem Inhalt finden");
  EXPECT_EQ(picker->Caption(), "Ordner auswählen");
  // The picker goes first at the end; the main window's manager no longer holds it.
  picker.reset();
  EXPECT_EQ(form->deVadirazaManager->TranslatorCount(), 1);
}

TEST_F(ShippedTranslationTest, EveryKeyOfAWindowReachesATextOfThatWindow) {
  TempFolder probe;
  probe.Write("probe.lng", "");
  form->deVadirazaManager->SetLangsDir(probe.Path());
  const Sections english = KeysOf("en");
  for (const char* section : kClassSections) {
    for (const std::string& key : english.at(section)) {
      SCOPED_TRACE(std::string(section) + ": " + key);
      // One key alone, with a value no window holds; the change of language retranslates.
      probe.Write("probe.lng", "[" + std::string(section) + "]\r\n" + key + "='@probe@'\r\n");
      form->deVadirazaManager->SetCurrentLang("");
      form->deVadirazaManager->SetCurrentLang("probe");
      std::vector<std::string> reached;
      ForEachText(WindowOf(section), [&](const std::string& where, const std::string& text) {
        if (text == "@probe@") reached.push_back(where);
      });
      EXPECT_FALSE(reached.empty()) << "the key names nothing";
    }
  }
}

TEST_F(ShippedTranslationTest, EnglishLeavesNoBuiltInTextAndRussianBringsEveryOneBack) {
  std::map<std::string, std::string> builtIn;
  for (const char* section : kClassSections)
    ForEachText(WindowOf(section), [&](const std::string& where, const std::string& text) {
      builtIn[std::string(section) + " " + where] = text;
    });
  form->deVadirazaManager->SetLangsDir(kShippedFolder);
  for (const std::string& id : ShippedLanguages()) {
    form->deVadirazaManager->SetCurrentLang(id);
    ASSERT_EQ(form->deVadirazaManager->CurrentLang(), id);
    Application->ProcessMessages();
    EXPECT_TRUE(
        SaveWindowScreenshot(form->Handle(), ArtifactFolder() + "\\language-" + id + ".png"));
    if (id == "ru") continue;
    for (const char* section : kClassSections)
      ForEachText(WindowOf(section), [&](const std::string& where, const std::string& text) {
        EXPECT_FALSE(HasCyrillic(text)) << id << ": " << section << " " << where << " = " << text;
      });
  }
  form->deVadirazaManager->SetCurrentLang("ru");
  for (const char* section : kClassSections)
    ForEachText(WindowOf(section), [&](const std::string& where, const std::string& text) {
      EXPECT_EQ(text, builtIn[std::string(section) + " " + where]) << section << " " << where;
    });
}

// What the confirmation before a deletion is expected to show.
struct Confirmation {
  std::string title, text, yes, no, cancel;
};

TEST_F(ShippedTranslationTest, TheConfirmationAndTheToolkitsMessagesSpeakTheCurrentLanguage) {
  TempFolder dir;
  dir.Write("a.txt", "same");
  dir.Write("b.txt", "same");
  form->deVadirazaManager->SetLangsDir(kShippedFolder);
  struct Case {
    const char* lang;
    Confirmation expected;
    const char* pathNotFound;
  } cases[] = {
      {"en",
       {"Confirm", "Do you really want to delete the file " + (dir / "a.txt") + "?", "&Yes", "&No",
        "Cancel"},
       "Path not found."},
      {"ru",
       {"Подтверждение", "Вы действительно хотите удалить файл " + (dir / "a.txt") + "?", "&Да",
        "&Нет", "Отмена"},
       "Путь не найден."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lang);
    form->deVadirazaManager->SetCurrentLang(c.lang);
    Compare({dir.Path()});
    ASSERT_EQ(Rows().size(), 1u);
    form->sgFiles->SetCol(0);
    form->sgFiles->SetRow(0);
    {
      NextDialogAnswer answer(IDNO, ArtifactFolder() + "\\confirmation-" + c.lang + ".png");
      form->aDeleteFile->Execute();
      const SeenConfirmation& seen = answer.Seen();
      EXPECT_EQ(seen.title, c.expected.title);
      EXPECT_EQ(seen.text, c.expected.text);
      EXPECT_EQ(seen.yes, c.expected.yes);
      EXPECT_EQ(seen.no, c.expected.no);
      EXPECT_EQ(seen.cancel, c.expected.cancel);
    }
    EXPECT_TRUE(FileExists(dir / "a.txt"));
    // The picker's message for a folder that is not there.
    try {
      picker->lbDirectory->SetDirectory(dir / "missing");
      ADD_FAILURE() << "no error";
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), c.pathNotFound);
    }
  }
}

TEST_F(ShippedTranslationTest, AComparisonInEnglishAndItsComposedTextsAfterASwitch) {
  TempFolder dir;
  const std::string photos = dir.MakeFolder("Photos");
  dir.Write("Photos\\sea.jpg", std::string(3000, 'x'));
  dir.Write("Photos\\copy of sea.jpg", std::string(3000, 'x'));
  dir.Write("Photos\\mountains.jpg", std::string(3000, 'y'));
  const std::string documents = dir.MakeFolder("Documents");
  dir.Write("Documents\\report.doc", "report");
  dir.Write("Documents\\report (2).doc", "report");
  dir.Write("Documents\\sea.jpg", std::string(3000, 'x'));
  form->deVadirazaManager->SetLangsDir(kShippedFolder);
  form->deVadirazaManager->SetCurrentLang("en");
  Compare({photos + "\\", documents + "\\"});
  ASSERT_EQ(Rows().size(), 4u);
  EXPECT_EQ(form->stCount->Caption(), "Pairs found: 4.");
  EXPECT_EQ(form->btnCompare->Caption(), "Start comparison");
  form->sgFiles->SetFocus();
  form->sgFiles->SetRow(1);
  Application->ProcessMessages();
  EXPECT_TRUE(SaveWindowScreenshot(form->Handle(), ArtifactFolder() + "\\main-window-english.png"));
  // A pick from the menu: the button's caption, which the comparison set, is its action's
  // and follows it; the count is composed again.
  TMenuItem russian(nullptr);
  russian.SetTag(LanguageIndex(form->deVadirazaManager, "ru"));
  form->LanguageItemClick(&russian);
  EXPECT_EQ(form->btnCompare->Caption(), "Запустить сравнение");
  EXPECT_EQ(form->N5->Caption(), "Запустить сравнение");
  EXPECT_EQ(form->stCount->Caption(), "Всего пар найдено: 4.");
  // While a comparison runs, the button offers to stop it in the new language.
  TMenuItem english(nullptr);
  english.SetTag(LanguageIndex(form->deVadirazaManager, "en"));
  CompareRunning = true;
  form->LanguageItemClick(&english);
  CompareRunning = false;
  EXPECT_EQ(form->btnCompare->Caption(), "Stop comparison");
  EXPECT_EQ(form->stCount->Caption(), "Всего пар найдено: 4.");  // no final count meanwhile
}

}  // namespace
