// The pairing's parts on their own: candidate groups, the row order against every pair
// tested, the cost of confirming a group, file identity however the files are opened, and
// the check for another copy of a file.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "SysUtils.h"
#include "TestFiles.h"
#include "PairRows.h"
#include "Twins.h"

namespace {
TFileRec Record(const std::string& name, std::uint64_t size = 0, std::uint32_t checksum = 0) {
  TFileRec record;
  record.FileName = name;
  record.Size = size;
  record.Checksum = checksum;
  return record;
}

std::vector<std::pair<int, int>> PairsOf(int count, const std::vector<TRecordClass>& classes) {
  std::vector<std::pair<int, int>> pairs;
  ForEachPair(count, classes, [&](int i, int j) { pairs.emplace_back(i, j); });
  return pairs;
}
}  // namespace

TEST(Pairing, RowsComeInTheOrderOfTestingEveryPair) {
  std::mt19937 random(5);
  for (int round = 0; round < 20; ++round) {
    std::vector<TFileRec> records;
    for (int i = 0; i < 300; ++i) {
      const auto size = static_cast<std::uint32_t>(random() % 7);
      records.push_back(Record("f" + std::to_string(i), size, random() % 5));
    }
    std::vector<std::pair<int, int>> expected;
    for (int i = 0; i + 1 < 300; ++i)
      for (int j = i + 1; j < 300; ++j)
        if (records[i].Size == records[j].Size && records[i].Checksum == records[j].Checksum)
          expected.emplace_back(i, j);
    EXPECT_EQ(PairsOf(300, CandidateGroups(records)), expected);
  }
}

// The rows made on demand from the classes are those that testing every pair lists, in its
// order, whatever the order in which the classes were confirmed.
TEST(PairRows, RowsHoldThePairsOfTestingEveryPairInItsOrder) {
  std::mt19937 random(11);
  for (int round = 0; round < 20; ++round) {
    std::vector<TFileRec> records;
    for (int i = 0; i < 200; ++i)
      records.push_back(Record("f" + std::to_string(i), static_cast<std::uint32_t>(random() % 9)));
    std::vector<TRecordClass> classes = CandidateGroups(records);
    std::shuffle(classes.begin(), classes.end(), random);
    const TPairRows rows(records, classes);
    const std::vector<std::pair<int, int>> expected = PairsOf(200, classes);
    ASSERT_EQ(rows.Count(), static_cast<std::int64_t>(expected.size()));
    for (std::size_t r = 0; r < expected.size(); ++r) {
      ASSERT_EQ(rows.Text(0, r), records[expected[r].first].FileName) << "row " << r;
      ASSERT_EQ(rows.Text(1, r), records[expected[r].second].FileName) << "row " << r;
    }
  }
  EXPECT_EQ(TPairRows().Count(), 0);
}

TEST(PairRows, ARemovedPathReadsEmptyInEveryCellAndOnlyThere) {
  // Two classes; "b" is listed twice (one folder in the list twice) and "B" is another file.
  const std::vector<TFileRec> records = {Record("a"), Record("b"), Record("c"),
                                         Record("B"), Record("b"), Record("d")};
  const TRecordClass first = {0, 1, 2, 5}, second = {3, 4};
  TPairRows rows(records, {second, first});
  ASSERT_EQ(rows.Count(), 7);
  for (int m = 0; m < rows.MemberCount(); ++m)
    EXPECT_EQ(rows.CellsOf(m), rows.Path(m) == "B" || m == 4 ? 1 : 3) << rows.Path(m);
  rows.Remove("b");
  int blank = 0;
  for (std::int64_t r = 0; r < rows.Count(); ++r)
    for (int col : {0, 1}) {
      auto [left, right] = rows.MembersAt(r);
      const std::string& path = rows.Path(col == 0 ? left : right);
      EXPECT_EQ(rows.Text(col, r), path == "b" ? "" : path);
      blank += rows.Text(col, r).empty();
    }
  EXPECT_EQ(blank, 4);  // three cells of the first "b", one of the second
}

TEST(Pairing, GroupsHoldOnlyRecordsThatShareSizeAndChecksum) {
  std::vector<TFileRec> records = {
      Record("a", 4, 1), Record("b", 4, 2), Record("c", 4, 1),
      Record("d", 5, 1), Record("e", 4, 2), Record("f", 9, 9)};
  EXPECT_EQ(CandidateGroups(records), (std::vector<TRecordClass>{{0, 2}, {1, 4}}));
  EXPECT_TRUE(CandidateGroups({}).empty());
}

TEST(Confirmation, ReadsAGroupOfIdenticalFilesOnceEach) {
  TempFolder dir;
  std::vector<TFileRec> records;
  const int k = 200;
  for (int i = 0; i < k; ++i)
    records.push_back(Record(dir.Write("copy" + std::to_string(i), std::string(5000, 'z')), 5000));
  TRecordClass group;
  for (int i = 0; i < k; ++i) group.push_back(i);
  int steps = 0;
  TContentConfirmer confirmer([&] {
    ++steps;
    return true;
  });
  std::vector<TRecordClass> classes;
  ASSERT_TRUE(confirmer.Confirm(records, group, &classes));
  EXPECT_EQ(classes, (std::vector<TRecordClass>{group}));
  // One step per file opened, then one per round of blocks: the files are read side by side
  // in one pass (one block each, then the end), not once for every other file.
  EXPECT_EQ(steps, k + 2);
}

TEST(Confirmation, SplitsAGroupByContentAndDropsFilesThatAreGone) {
  TempFolder dir;
  std::vector<TFileRec> records = {
      Record(dir.Write("a1", "AAAA-1234"), 9), Record(dir.Write("b1", "BBBB-1234"), 9),
      Record(dir.Write("a2", "AAAA-1234"), 9), Record(dir / "vanished", 9),
      Record(dir.Write("b2", "BBBB-1234"), 9), Record(dir.Write("c1", "CCCC-1234"), 9)};
  TContentConfirmer confirmer([] { return true; });
  std::vector<TRecordClass> classes;
  ASSERT_TRUE(confirmer.Confirm(records, {0, 1, 2, 3, 4, 5}, &classes));
  EXPECT_EQ(classes, (std::vector<TRecordClass>{{0, 2}, {1, 4}}));
}

TEST(Confirmation, AStopAddsNothingOfTheGroupInProgress) {
  TempFolder dir;
  std::vector<TFileRec> records = {Record(dir.Write("a", "same"), 4),
                                   Record(dir.Write("b", "same"), 4)};
  int steps = 0;
  TContentConfirmer confirmer([&] { return ++steps < 2; });
  std::vector<TRecordClass> classes;
  EXPECT_FALSE(confirmer.Confirm(records, {0, 1}, &classes));
  EXPECT_TRUE(classes.empty());
}

TEST(SeparateCopy, IsAnotherFileWithTheSameBytesNow) {
  TempFolder dir;
  const std::string big(200000, 'x');
  const std::string file = dir.Write("file", big);
  dir.Write("copy", big);
  dir.Write("last byte differs", big.substr(0, big.size() - 1) + "y");
  dir.Write("one byte longer", big + "x");
  dir.Write("empty", "");
  dir.Write("also empty", "");
  const std::string hardLink = dir / "hard link";
  const bool linked = CreateHardLinkA(hardLink.c_str(), file.c_str(), nullptr);
  struct Case {
    std::string path, other;
    bool separateCopy;
  } cases[] = {
      {file, dir / "copy", true},
      {dir / "copy", file, true},
      {dir / "empty", dir / "also empty", true},
      {file, dir / "last byte differs", false},
      {file, dir / "one byte longer", false},
      {file, dir / "gone", false},
      {dir / "gone", file, false},
      {file, file, false},
      {file, AnsiUpperCase(file), false},  // another spelling of the same file
      {file, dir.Path() + "\\.\\file", false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsSeparateCopy(c.path, c.other), c.separateCopy) << c.other;
  // Another name of the same file is no copy: the content goes with the file.
  if (linked) EXPECT_FALSE(IsSeparateCopy(file, hardLink));
}

TEST(Confirmation, TwoNamesOfOneFileCountOnceHoweverTheFilesAreOpened) {
  TempFolder dir;
  std::string file = dir.Write("a", "same content");
  std::string link = dir / "a-link";
  if (!CreateHardLinkA(link.c_str(), file.c_str(), nullptr))
    GTEST_SKIP() << "hard links are not available here";
  std::vector<TFileRec> records = {
      Record(file, 12), Record(link, 12), Record(dir.Write("b", "same content"), 12)};
  struct Case {
    const char* name;
    TContentConfirmer::TOpener open;
  } cases[] = {
      // With shared opening both names open side by side, so only their identity tells.
      {"shared", TFileHandle::OpenRead},
      {"exclusive", TFileHandle::OpenExclusive},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TContentConfirmer confirmer([] { return true; }, c.open);
    std::vector<TRecordClass> classes;
    ASSERT_TRUE(confirmer.Confirm(records, {0, 1, 2}, &classes));
    EXPECT_EQ(classes, (std::vector<TRecordClass>{{0, 2}}));
  }
}
