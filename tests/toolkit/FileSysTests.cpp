// The file layer over Win32: the form in which paths reach the system, and every operation
// on a folder chain deeper than the classic limit of 260 characters.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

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

namespace {
// The identity through a shared handle, so that two names of one file can be open at once.
TFileHandle::Identity IdentityOf(const std::string& path) {
  TFileHandle file = TFileHandle::OpenRead(path);
  TFileHandle::Identity identity;
  EXPECT_TRUE(file.IsOpen() && file.GetIdentity(&identity)) << path;
  return identity;
}
}  // namespace

TEST(FileIdentity, IsOneForTheNamesOfOneFileAndTwoForTwoFiles) {
  TempFolder dir;
  const std::string file = dir.Write("one\\file", "same bytes");
  dir.Write("one\\copy", "same bytes");
  dir.Write("two\\copy", "same bytes");
  const std::string linkHere = dir / "one\\link", linkThere = dir / "two\\link";
  const bool linked = CreateHardLinkA(linkHere.c_str(), file.c_str(), nullptr) &&
                      CreateHardLinkA(linkThere.c_str(), file.c_str(), nullptr);
  struct Case {
    std::string path, other;
    bool same;
  } cases[] = {
      {file, file, true},  // a folder listed twice
      {file, AnsiUpperCase(file), true},
      {file, dir.Path() + "\\one\\.\\file", true},
      {file, dir.Path() + "\\two\\..\\one\\file", true},
      {file, dir / "one\\copy", false},
      {file, dir / "two\\copy", false},
      {dir / "one\\copy", dir / "two\\copy", false},
  };
  // Asked twice over, the second time from what the first one learned.
  for (int round = 0; round < 2; ++round)
    for (const Case& c : cases)
      EXPECT_EQ(IdentityOf(c.path) == IdentityOf(c.other), c.same) << c.path << " / " << c.other;
  if (!linked) GTEST_SKIP() << "hard links are not available here";
  EXPECT_EQ(IdentityOf(file), IdentityOf(linkHere));
  EXPECT_EQ(IdentityOf(linkThere), IdentityOf(file));
  EXPECT_EQ(IdentityOf(linkHere), IdentityOf(linkThere));
}

TEST(FileIdentity, IsTheSystemsOwnAnswerOnEveryVolumeAndInEveryFolder) {
  // The program itself and a temporary file usually lie on two volumes (under Wine on the
  // drives Z: and C:), whose serials differ; the identities are asked in turns, so that a
  // serial kept for one folder cannot pass for another folder's.
  TempFolder dir;
  const std::vector<std::string> paths = {dir.Write("a\\file", "a"), ApplicationFileName(),
                                          dir.Write("b\\file", "b"), dir.Write("a\\other", "c")};
  for (int round = 0; round < 2; ++round) {
    for (const std::string& path : paths) {
      TFileHandle file = TFileHandle::OpenRead(path);
      TFileHandle::Identity identity;
      ASSERT_TRUE(file.IsOpen() && file.GetIdentity(&identity)) << path;
      HANDLE system = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                  OPEN_EXISTING, 0, nullptr);
      ASSERT_NE(system, INVALID_HANDLE_VALUE) << path;
      BY_HANDLE_FILE_INFORMATION info;
      ASSERT_TRUE(GetFileInformationByHandle(system, &info));
      // The 128-bit ID, where the file system offers it, is the file's whole ID.
      struct {
        ULONGLONG VolumeSerialNumber;
        unsigned char Identifier[16];
      } wide = {};  // the system's FILE_ID_INFO, which the headers show from Windows 8 on
      const auto kFileIdInfo = static_cast<FILE_INFO_BY_HANDLE_CLASS>(18);
      const bool hasWideId = GetFileInformationByHandleEx(system, kFileIdInfo, &wide, sizeof wide);
      CloseHandle(system);
      EXPECT_EQ(identity.Volume, info.dwVolumeSerialNumber) << path;
      EXPECT_EQ(identity.Index, (std::uint64_t{info.nFileIndexHigh} << 32) | info.nFileIndexLow)
          << path;
      std::uint64_t low = 0, high = 0;
      if (hasWideId) {
        std::memcpy(&low, wide.Identifier, 8);
        std::memcpy(&high, wide.Identifier + 8, 8);
        EXPECT_EQ(identity.Volume, static_cast<std::uint32_t>(wide.VolumeSerialNumber)) << path;
        EXPECT_EQ(identity.Index, low) << path;
      }
      EXPECT_EQ(identity.IndexHigh, high) << path;
    }
  }
}

// The listing that tells identities lists what ListFolder lists, and tells each file the
// identity that the file itself gives once opened: hard links one, other files their own.
TEST(FileIdentity, AListingTellsEachFileTheIdentityTheFileGives) {
  TempFolder dir;
  const std::string file = dir.Write("f\\file", "same bytes");
  dir.Write("f\\copy", "same bytes");
  dir.Write("f\\empty", "");
  dir.Write("f\\hidden", "h");
  FileSetAttr(dir / "f\\hidden", FILE_ATTRIBUTE_HIDDEN);
  dir.MakeFolder("f\\sub");
  const std::string link = dir / "f\\link";
  const bool linked = CreateHardLinkA(link.c_str(), file.c_str(), nullptr);
  for (std::uint32_t mask : {0u, std::uint32_t{faHidden | faDirectory}}) {
    SCOPED_TRACE("mask " + std::to_string(mask));
    std::vector<TSearchRec> listed, plain;
    ASSERT_TRUE(ListFolderWithIdentities(dir / "f", mask, &listed));
    ASSERT_TRUE(ListFolder(dir / "f\\*", mask, &plain));
    std::erase_if(plain, [](const TSearchRec& e) { return e.Name == "." || e.Name == ".."; });
    auto byName = [](const TSearchRec& a, const TSearchRec& b) { return a.Name < b.Name; };
    std::sort(listed.begin(), listed.end(), byName);
    std::sort(plain.begin(), plain.end(), byName);
    ASSERT_EQ(listed.size(), plain.size());
    for (std::size_t i = 0; i < listed.size(); ++i) {
      SCOPED_TRACE(listed[i].Name);
      EXPECT_EQ(listed[i].Name, plain[i].Name);
      EXPECT_EQ(listed[i].Attr, plain[i].Attr);
      EXPECT_EQ(listed[i].Size, plain[i].Size);
      if (listed[i].Attr & faDirectory) continue;
      ASSERT_TRUE(listed[i].Identified);
      EXPECT_EQ(listed[i].Identity, IdentityOf(dir / ("f\\" + listed[i].Name)));
    }
  }
  if (!linked) GTEST_SKIP() << "hard links are not available here";
  std::vector<TSearchRec> listed;
  ASSERT_TRUE(ListFolderWithIdentities(dir / "f", 0, &listed));
  auto identityOf = [&](const std::string& name) {
    for (const TSearchRec& e : listed)
      if (e.Name == name) return e.Identity;
    ADD_FAILURE() << name << " not listed";
    return TFileHandle::Identity{};
  };
  EXPECT_EQ(identityOf("file"), identityOf("link"));
  EXPECT_NE(identityOf("file"), identityOf("copy"));
}
