// The INI file over the system's profile routines: values in and out of a file, the lists
// of sections and keys, removal, the length limit of a value, and the error of a write
// that the system refuses.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "IniFiles.h"
#include "TestFiles.h"

namespace {

using Lines = std::vector<std::string>;

TEST(IniFile, WritesCreateTheFileAndReplaceValuesInPlace) {
  TempFolder folder;
  TIniFile ini(folder / "settings.ini");
  EXPECT_EQ(ini.ReadString("Main", "Lang", "en"), "en");  // no file: the default
  ini.WriteString("Main", "Lang", "ru");
  ini.WriteString("Other", "Name", "Ёлка");
  ini.WriteString("main", "LANG", "de");  // sections and keys match without regard to case
  EXPECT_EQ(ini.ReadString("MAIN", "lang", "en"), "de");
  EXPECT_EQ(ini.ReadString("Other", "Name", ""), "Ёлка");
  EXPECT_EQ(ReadWholeFile(folder / "settings.ini"),
            "[Main]\r\nLang=de\r\n[Other]\r\nName=Ёлка\r\n");
}

TEST(IniFile, ListsSectionsKeysAndValuesAndRemovesThem) {
  TempFolder folder;
  const std::string path = folder.Write("x.ini", "[A]\r\none=1\r\ntwo=2\r\n[B]\r\nthree=3\r\n");
  TIniFile ini(path);
  TStringList list;
  ini.ReadSections(list);
  EXPECT_EQ(list.Lines(), (Lines{"A", "B"}));
  ini.ReadSection("a", list);
  EXPECT_EQ(list.Lines(), (Lines{"one", "two"}));
  ini.ReadSectionValues("A", list);
  EXPECT_EQ(list.Lines(), (Lines{"one=1", "two=2"}));
  ini.DeleteKey("A", "one");
  ini.EraseSection("B");
  ini.UpdateFile();
  ini.ReadSections(list);
  EXPECT_EQ(list.Lines(), (Lines{"A"}));
  ini.ReadSection("A", list);
  EXPECT_EQ(list.Lines(), (Lines{"two"}));
  ini.ReadSection("missing", list);
  EXPECT_EQ(list.Lines(), Lines{});
}

TEST(IniFile, AValueIsCutTo2047Characters) {
  TempFolder folder;
  const std::string path =
      folder.Write("x.ini", "[Lang]\r\nLangName=" + std::string(3000, 'a') + "\r\n");
  EXPECT_EQ(TIniFile(path).ReadString("Lang", "LangName", ""), std::string(2047, 'a'));
}

TEST(IniFile, AWriteTheSystemRefusesRaisesTheWriteError) {
  TempFolder folder;
  const std::string path = folder / "no such folder\\settings.ini";
  try {
    TIniFile(path).WriteString("Main", "Lang", "en");
    ADD_FAILURE() << "no error";
  } catch (const EIniFileException& e) {
    EXPECT_EQ(e.Message(), "Unable to write to " + path);
  }
}

}  // namespace
