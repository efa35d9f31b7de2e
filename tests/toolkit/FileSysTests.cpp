// The file layer over Win32: the form in which paths reach the system, and every operation
// on a folder chain deeper than the classic limit of 260 characters.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>

#include "FileSys.h"
#include "SysUtils.h"
#include "TestFiles.h"

TEST(ExtendedLengthPath, MakesEveryPathAbsoluteAndTidyUnderThePrefix) {
  const std::string current = IncludeTrailingPathDelimiter(GetCurrentDir());
  struct Case {
    std::string path, expected;
  } cases[] = {
      {"C:\\a\\b.txt", "\\\\?\\C:\\a\\b.txt"},
      {"c:/a/b", "\\\\?\\c:\\a\\b"},
      {"C:\\\\b.txt", "\\\\?\\C:\\b.txt"},  // a file of a drive's root, as the scan composes it
      {"C:\\a\\\\\\b", "\\\\?\\C:\\a\\b"},
      {"C:\\", "\\\\?\\C:\\"},
      {"C:\\a\\", "\\\\?\\C:\\a\\"},
      {"C:\\a\\*", "\\\\?\\C:\\a\\*"},
      // Names that the system's own resolution would shorten reach the file of that name.
      {"C:\\a\\b.", "\\\\?\\C:\\a\\b."},
      {"C:\\a\\b ", "\\\\?\\C:\\a\\b "},
      {"C:\\a\\nul", "\\\\?\\C:\\a\\nul"},
      {"C:\\a\\..\\b", "\\\\?\\C:\\b"},
      {"C:\\a\\.\\b", "\\\\?\\C:\\a\\b"},
      {"\\\\server\\share\\x", "\\\\?\\UNC\\server\\share\\x"},
      {"\\\\server\\share", "\\\\?\\UNC\\server\\share\\"},
      {"x\\y", "\\\\?\\" + current + "x\\y"},
      {"\\\\?\\C:\\a\\..", "\\\\?\\C:\\a\\.."},  // already in the system's form
      {"\\\\.\\NUL", "\\\\.\\NUL"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(ExtendedLengthPath(c.path), c.expected) << c.path;
}

TEST(FileSys, WorksOnAFolderChainLongerThanTheClassicLimit) {
  TempFolder dir;
  const std::string deep = dir.Path() + "\\" + std::string(200, 'a') + "\\" + std::string(100, 'b');
  ASSERT_TRUE(ForceDirectories(deep));
  EXPECT_TRUE(DirectoryExists(deep));
  ASSERT_TRUE(ForceDirectories(deep + "\\inner"));

  const std::string file = deep + "\\" + std::string(60, 'f') + ".txt";
  WriteWholeFile(file, "deep content");
  EXPECT_TRUE(FileExists(file));
  EXPECT_EQ(ReadWholeFile(file), "deep content");
  TFileHandle exclusive = TFileHandle::OpenExclusive(file);
  ASSERT_TRUE(exclusive.IsOpen());
  EXPECT_EQ(exclusive.Size(), 12);
  TFileHandle::Identity identity;
  EXPECT_TRUE(exclusive.GetIdentity(&identity));
  exclusive.Close();

  std::vector<TSearchRec> entries;
  ASSERT_TRUE(ListFolder(deep + "\\*", faDirectory, &entries));
  std::vector<std::string> names;
  for (const TSearchRec& e : entries)
    if (e.Name != "." && e.Name != "..") names.push_back(e.Name);
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{std::string(60, 'f') + ".txt", "inner"}));

  const std::string moved = deep + "\\inner\\moved.txt";
  ASSERT_TRUE(ReplaceFileWith(file, moved));
  ASSERT_TRUE(FileSetAttr(moved, faReadOnly));
  EXPECT_EQ(FileGetAttr(moved) & faReadOnly, faReadOnly);
  EXPECT_FALSE(DeleteFileAt(moved));
  ASSERT_TRUE(FileSetAttr(moved, faArchive));
  EXPECT_TRUE(DeleteFileAt(moved));
  EXPECT_FALSE(FileExists(moved));
  EXPECT_TRUE(RemoveDir(deep + "\\inner"));
  EXPECT_FALSE(DirectoryExists(deep + "\\inner"));
}

TEST(FileSys, ANameWithATrailingDotIsNotTakenForTheNameWithout) {
  TempFolder dir;
  // Made through the system's own form: the usual one cannot name such a file.
  ASSERT_TRUE(FileExists(dir.Write("plain", "plain")));
  const std::string dotted = dir / "plain.";
  HANDLE h = CreateFileW((L"\\\\?\\" + std::wstring(dotted.begin(), dotted.end())).c_str(),
                         GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  CloseHandle(h);
  EXPECT_EQ(ReadWholeFile(dotted), "");
  EXPECT_TRUE(DeleteFileAt(dotted));
  EXPECT_EQ(ReadWholeFile(dir / "plain"), "plain");
}
