// The comparison engine on real folders: which files it opens, how many at once, and that its
// classes are those of a straightforward comparison of every pair, whatever path a group
// takes (side by side, read whole one at a time, or split by hash), also with a weak hash,
// hard links, a folder listed twice, and files that vanish or are locked after the listing.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <map>
#include <optional>
#include <random>
#include <set>

#include "ContentHash.h"
#include "FileSys.h"
#include "FolderScan.h"
#include "SysUtils.h"
#include "TestFiles.h"
#include "Twins.h"

namespace {

using Pairs = std::vector<std::pair<int, int>>;

// The records of folders as the main window makes them: listed, not read.
std::vector<TFileRec> ListedRecords(const std::vector<std::string>& lines) {
  std::vector<TFileRec> records;
  for (const std::string& line : lines) {
    std::string folder;
    std::vector<TListedFile> files;
    EXPECT_TRUE(EnterFolder(line, &folder) && ListFolderFiles(folder, &files)) << line;
    for (const TListedFile& f : files) records.push_back(RecordOf(folder, f));
  }
  return records;
}

// Opens as the comparison does and counts the openings of each path.
TContentConfirmer::TOpener CountingOpener(std::map<std::string, int>* opened) {
  return [opened](const std::string& path) {
    ++(*opened)[path];
    return TFileHandle::OpenExclusive(path);
  };
}

Pairs PairsOf(int count, const std::vector<TRecordClass>& classes) {
  Pairs pairs;
  ForEachPair(count, classes, [&](int i, int j) { pairs.emplace_back(i, j); });
  return pairs;
}

// Every pair tested on its own: both files readable now, each the first record of its file,
// and the same bytes.
Pairs StraightforwardPairs(const std::vector<TFileRec>& records) {
  const int n = static_cast<int>(records.size());
  std::vector<bool> counts(n);
  std::vector<std::string> content(n);
  std::set<std::pair<std::uint32_t, std::uint64_t>> seen;
  for (int i = 0; i < n; ++i) {
    TFileHandle file = TFileHandle::OpenRead(records[i].FileName);
    TFileHandle::Identity id;
    if (!file.IsOpen() || !file.GetIdentity(&id)) continue;
    counts[i] = seen.insert({id.Volume, id.Index}).second;
    file.Close();
    content[i] = ReadWholeFile(records[i].FileName);
  }
  Pairs pairs;
  for (int i = 0; i < n; ++i)
    for (int j = i + 1; j < n; ++j)
      if (counts[i] && counts[j] && content[i] == content[j]) pairs.emplace_back(i, j);
  return pairs;
}

// A hash under which every content collides.
class ConstantHasher : public TContentHasher {
 public:
  void Add(const char*, std::size_t) override {}
  THash128 Result() override { return {7, 7}; }
};

struct ReadingPath {
  const char* name;
  std::size_t maxOpen;
  std::uint64_t wholeBudget;
  bool weakHash;
  bool hashSplit;
  bool budgetRunsOut = false;  // read whole, the bytes of only some contents kept
};

// The paths of a group: side by side (the default bound holds every group here), read whole
// one at a time, read whole with the bytes of contents kept until the budget is spent and read
// again after that, and split by hash and confirmed MaxOpenFiles at a time.
const ReadingPath kSetups[] = {
    {"side by side", 256, 64u << 20, false, false},
    {"read whole", 3, 64u << 20, false, false},
    {"split by hash", 3, 0, false, true},
    {"read whole, every hash equal", 3, 64u << 20, true, false},
    {"split by hash, every hash equal", 3, 0, true, true},
    {"read whole until the budget is spent", 3, 9000, false, false, true},
    {"read whole until a small budget is spent, every hash equal", 3, 12, true, false, true},
};

void Apply(const ReadingPath& setup, TContentConfirmer* confirmer) {
  confirmer->SetMaxOpenFiles(setup.maxOpen);
  confirmer->SetWholeReadBudget(setup.wholeBudget);
  if (setup.weakHash) confirmer->SetHasher([] { return std::make_unique<ConstantHasher>(); });
}

}  // namespace

TEST(Engine, AFileWhoseSizeNoOtherFileHasIsNeverOpened) {
  TempFolder dir;
  dir.Write("a", "twin");
  dir.Write("b", "twin");
  dir.Write("c", "diff");         // the size of a and b, other bytes: opened, not listed
  dir.Write("unique", "alone!");  // a size of its own
  dir.Write("empty", "");
  dir.Write("big", std::string(70000, 'x'));
  std::vector<TFileRec> records = ListedRecords({dir.Path()});
  std::map<std::string, int> opened;
  TContentConfirmer confirmer([] { return true; }, CountingOpener(&opened));
  std::vector<TRecordClass> classes;
  ASSERT_TRUE(confirmer.ConfirmAll(records, &classes));
  EXPECT_EQ(opened, (std::map<std::string, int>{{dir / "a", 1}, {dir / "b", 1}, {dir / "c", 1}}));
  ASSERT_EQ(classes.size(), 1u);
  EXPECT_EQ(records[classes[0][0]].FileName, dir / "a");
  EXPECT_EQ(records[classes[0][1]].FileName, dir / "b");
}

TEST(Engine, EachCandidateIsOpenedOnceUnlessItsGroupIsSplitByHash) {
  TempFolder dir;
  for (int i = 0; i < 12; ++i)
    dir.Write("f" + std::to_string(10 + i), std::string(3000, static_cast<char>('a' + i % 4)));
  std::vector<TFileRec> records = ListedRecords({dir.Path()});
  for (const ReadingPath& setup : kSetups) {
    SCOPED_TRACE(setup.name);
    std::map<std::string, int> opened;
    TContentConfirmer confirmer([] { return true; }, CountingOpener(&opened));
    Apply(setup, &confirmer);
    std::vector<TRecordClass> classes;
    ASSERT_TRUE(confirmer.ConfirmAll(records, &classes));
    EXPECT_EQ(classes.size(), 4u);
    // Split by hash: once for the hash, once more for the bytes. A budget that runs out is
    // the next test's.
    if (setup.hashSplit || setup.budgetRunsOut) continue;
    // Read whole, the first file of a content is opened again, for its bytes and its
    // identity, when a second file of its hash comes, and for its bytes, which are then
    // kept, when a third comes. With every hash equal that is the group's first file only,
    // read again for the second file and for the third, whose content shares its hash: each
    // later content meets a hash seen before, so its bytes and identity are taken while its
    // first file is open.
    const bool readWhole = setup.maxOpen < 12;
    for (const auto& [path, count] : opened) {
      const bool readAgain = setup.weakHash ? path == dir / "f10" : path < dir / "f14";
      EXPECT_EQ(count, readWhole && readAgain ? 3 : 1) << path;
    }
    EXPECT_EQ(opened.size(), 12u);
  }
}

TEST(Engine, ReadWholeTheFirstFileOfAContentIsReadAgainUntilItsBytesAreKept) {
  TempFolder dir;
  // Four contents in turn, four files each; the budget keeps the bytes of two contents.
  for (int i = 0; i < 16; ++i)
    dir.Write("f" + std::to_string(10 + i), std::string(3000, static_cast<char>('a' + i % 4)));
  dir.Write("g", std::string(3000, 'z'));  // a content of one file
  std::vector<TFileRec> records = ListedRecords({dir.Path()});
  std::map<std::string, int> opened;
  TContentConfirmer confirmer([] { return true; }, CountingOpener(&opened));
  confirmer.SetMaxOpenFiles(3);
  confirmer.SetWholeReadBudget(6000);
  std::vector<TRecordClass> classes;
  ASSERT_TRUE(confirmer.ConfirmAll(records, &classes));
  EXPECT_EQ(classes, (std::vector<TRecordClass>{
                         {0, 4, 8, 12}, {1, 5, 9, 13}, {2, 6, 10, 14}, {3, 7, 11, 15}}));
  // f10 and f11 are read again when the second and the third file of their content come,
  // and kept then; the budget is spent, so f12 and f13 are read again for each later file of
  // their content. Every other file is opened once.
  std::map<std::string, int> expected = {{dir / "g", 1}};
  for (int i = 0; i < 16; ++i)
    expected[dir / ("f" + std::to_string(10 + i))] = i < 2 ? 3 : i < 4 ? 4 : 1;
  EXPECT_EQ(opened, expected);
}

TEST(Engine, ReadWholeAFirstFileGoneOrLockedBeforeItIsReadAgainLeavesItsCopiesPaired) {
  for (const bool locked : {false, true}) {
    SCOPED_TRACE(locked ? "locked" : "gone");
    TempFolder dir;
    const std::string first = dir.Write("f10", "same");
    for (const char* name : {"f11", "f12", "f14"}) dir.Write(name, "same");
    dir.Write("f13", "diff");
    std::vector<TFileRec> records = ListedRecords({dir.Path()});
    // Once the first file has been read, it goes or another program holds it.
    std::optional<TFileHandle> holder;
    int steps = 0;
    TContentConfirmer confirmer([&] {
      if (++steps == 1) {
        if (locked)
          holder.emplace(TFileHandle::OpenExclusive(first));
        else
          DeleteFileAt(first);
      }
      return true;
    });
    confirmer.SetMaxOpenFiles(3);
    std::vector<TRecordClass> classes;
    ASSERT_TRUE(confirmer.ConfirmAll(records, &classes));
    EXPECT_EQ(classes, (std::vector<TRecordClass>{{1, 2, 4}}));
  }
}

TEST(Engine, AFileThatDiffersEarlyIsClosedWhileItsGroupReadsOn) {
  TempFolder dir;
  const std::string body(300000, 'w');
  for (const char* name : {"a", "b", "c"}) dir.Write(name, body);
  const std::string early = dir.Write("d", "X" + body.substr(1));
  std::vector<TFileRec> records = ListedRecords({dir.Path()});
  bool closedWhileOthersRead = false;
  int steps = 0;
  // The first four steps open the files; the rounds of blocks follow.
  TContentConfirmer confirmer([&] {
    if (++steps > 4 && TFileHandle::OpenExclusive(early).IsOpen() &&
        !TFileHandle::OpenExclusive(dir / "a").IsOpen())
      closedWhileOthersRead = true;
    return true;
  });
  std::vector<TRecordClass> classes;
  ASSERT_TRUE(confirmer.ConfirmAll(records, &classes));
  EXPECT_EQ(classes, (std::vector<TRecordClass>{{0, 1, 2}}));
  EXPECT_TRUE(closedWhileOthersRead);
}

TEST(Engine, NoMoreFilesAreOpenAtOnceThanTheBoundAndEachClosesWhenItsReadingEnds) {
  TempFolder dir;
  std::vector<std::string> paths;
  // Files of one size: most identical, two differing only in the last byte.
  const std::string body(5000, 'q');
  for (int i = 0; i < 14; ++i) {
    std::string content = body;
    if (i == 3 || i == 9) content.back() = static_cast<char>('0' + i);
    paths.push_back(dir.Write("f" + std::to_string(10 + i), content));
  }
  std::vector<TFileRec> records = ListedRecords({dir.Path()});
  for (const ReadingPath& setup : kSetups) {
    SCOPED_TRACE(setup.name);
    // The files that the engine holds open cannot be opened exclusively by anyone else.
    std::size_t mostOpen = 0;
    auto countOpen = [&] {
      std::size_t open = 0;
      for (const std::string& p : paths)
        if (!TFileHandle::OpenExclusive(p).IsOpen()) ++open;
      mostOpen = std::max(mostOpen, open);
      return true;
    };
    TContentConfirmer confirmer(countOpen);
    Apply(setup, &confirmer);
    std::vector<TRecordClass> classes;
    ASSERT_TRUE(confirmer.ConfirmAll(records, &classes));
    EXPECT_EQ(PairsOf(static_cast<int>(records.size()), classes), StraightforwardPairs(records));
    EXPECT_LE(mostOpen, std::min<std::size_t>(setup.maxOpen, paths.size()));
    // Split by hash, the bytes are compared with the bound's number of files side by side.
    if (setup.hashSplit) {
      EXPECT_EQ(mostOpen, setup.maxOpen);
    }
    // Nothing stays open after the comparison.
    for (const std::string& p : paths) EXPECT_TRUE(TFileHandle::OpenExclusive(p).IsOpen()) << p;
  }
}

TEST(Engine, FilesWithTheSameHashButOtherBytesAreNoPair) {
  TempFolder dir;
  // Two contents that differ only in their last byte, and a content with two copies.
  for (int i = 0; i < 5; ++i) dir.Write("x" + std::to_string(i), i == 2 ? "abcdX" : "abcdY");
  dir.Write("y0", "zzzzz");
  std::vector<TFileRec> records = ListedRecords({dir.Path()});
  for (const ReadingPath& setup : kSetups) {
    SCOPED_TRACE(setup.name);
    TContentConfirmer confirmer([] { return true; });
    Apply(setup, &confirmer);
    std::vector<TRecordClass> classes;
    ASSERT_TRUE(confirmer.ConfirmAll(records, &classes));
    EXPECT_EQ(classes, (std::vector<TRecordClass>{{0, 1, 3, 4}}));
  }
}

TEST(Engine, RandomTreesGiveThePairsOfTestingEveryPairOnEveryPath) {
  std::mt19937 random(17);
  for (int round = 0; round < 6; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    TempFolder dir;
    const std::string folder = dir.MakeFolder("data");
    const std::string other = dir.MakeFolder("other");
    // Sizes that repeat, contents of one size that differ in the last byte or in the last
    // size mod 4 bytes, and copies.
    std::vector<std::string> written;
    for (int i = 0; i < 40; ++i) {
      std::size_t size = std::vector<std::size_t>{0, 1, 3, 5, 4097, 70001}[random() % 6];
      std::string content(size, static_cast<char>('a' + random() % 2));
      if (size > 0 && random() % 3 == 0) content.back() = static_cast<char>('A' + random() % 2);
      std::string name =
          (random() % 2 ? "data\\" : "other\\") + std::string("f") + std::to_string(100 + i);
      written.push_back(dir.Write(name, content));
    }
    // Hard links: another name of a file, in the same folder and in the other.
    for (int i = 0; i < 4; ++i) {
      const std::string& target = written[random() % written.size()];
      std::string link = (i % 2 ? folder : other) + "\\link" + std::to_string(i);
      CreateHardLinkA(link.c_str(), target.c_str(), nullptr);
    }
    // The first folder twice, once in other letter case.
    std::vector<TFileRec> records = ListedRecords({folder, other, AnsiUpperCase(folder)});
    // The listings told each file's identity; in every other round one file's listing told
    // none (as for a link to a file elsewhere), and its group asks each of its files instead.
    ASSERT_TRUE(std::all_of(records.begin(), records.end(),
                            [](const TFileRec& r) { return r.Identified; }));
    if (round % 2) records[random() % records.size()].Identified = false;
    // After the listing: one file goes, one is held by another program.
    DeleteFileAt(written[random() % written.size()]);
    TFileHandle holder = TFileHandle::OpenExclusive(written[random() % written.size()]);
    const Pairs expected = StraightforwardPairs(records);
    ASSERT_FALSE(expected.empty());
    for (const ReadingPath& setup : kSetups) {
      SCOPED_TRACE(setup.name);
      // Opened shared, the second name of a file opens too: only its identity keeps it out.
      TContentConfirmer confirmer([] { return true; }, TFileHandle::OpenRead);
      Apply(setup, &confirmer);
      std::vector<TRecordClass> classes;
      ASSERT_TRUE(confirmer.ConfirmAll(records, &classes));
      EXPECT_EQ(PairsOf(static_cast<int>(records.size()), classes), expected);
      TContentConfirmer exclusive([] { return true; });
      Apply(setup, &exclusive);
      classes.clear();
      ASSERT_TRUE(exclusive.ConfirmAll(records, &classes));
      EXPECT_EQ(PairsOf(static_cast<int>(records.size()), classes), expected);
    }
  }
}

TEST(Engine, AStopInALargeGroupReadWholeListsThePairsOfTheFilesReadBeforeIt) {
  TempFolder dir;
  for (int i = 0; i < 10; ++i) dir.Write("f" + std::to_string(10 + i), i % 2 ? "one" : "two");
  std::vector<TFileRec> records = ListedRecords({dir.Path()});
  int steps = 0;
  TContentConfirmer confirmer([&] { return ++steps < 5; });
  confirmer.SetMaxOpenFiles(3);
  std::vector<TRecordClass> classes;
  EXPECT_FALSE(confirmer.ConfirmAll(records, &classes));
  EXPECT_EQ(classes, (std::vector<TRecordClass>{{0, 2, 4}, {1, 3}}));
}

TEST(Engine, TheBytesReadGrowToTheTotalOnEveryPathAndEndEqualToIt) {
  TempFolder dir;
  const std::string body(300000, 'b');
  for (int i = 0; i < 5; ++i) dir.Write("a" + std::to_string(i), body);
  dir.Write("early", "X" + body.substr(1));  // its reading ends after the first block
  dir.Write("p1", std::string(5000, '1'));
  dir.Write("p2", std::string(5000, '2'));
  for (int i = 0; i < 4; ++i) dir.Write("q" + std::to_string(i), std::string(7000, 'k' + i));
  for (const char* name : {"gone", "grows", "same"}) dir.Write(name, std::string(4096, 'g'));
  dir.Write("z1", "");
  dir.Write("z2", "");
  dir.Write("unique", "a size of its own");
  std::vector<TFileRec> records = ListedRecords({dir.Path()});
  // After the listing one file of a group goes and another grows: neither moves the total.
  DeleteFileAt(dir / "gone");
  dir.Write("grows", std::string(3 * 4096, 'g'));
  std::map<std::uint64_t, int> filesOfSize;
  for (const TFileRec& r : records) ++filesOfSize[r.Size];
  for (const ReadingPath& setup : kSetups) {
    SCOPED_TRACE(setup.name);
    // A group split by hash is read twice: once for the hashes, once for the bytes. Files
    // of up to 256 KiB are read whole whatever the budget.
    std::uint64_t expectedTotal = 0;
    for (const auto& [size, count] : filesOfSize) {
      if (count < 2) continue;
      const std::uint64_t bytes = size * count;
      const bool splitByHash = static_cast<std::size_t>(count) > setup.maxOpen &&
                               bytes > setup.wholeBudget &&
                               size > std::min<std::uint64_t>(256u << 10, setup.wholeBudget);
      expectedTotal += splitByHash ? 2 * bytes : bytes;
    }
    std::vector<TReadProgress> seen;
    const TContentConfirmer* watched = nullptr;
    TContentConfirmer confirmer([&] {
      seen.push_back(watched->Progress());
      return true;
    });
    watched = &confirmer;
    Apply(setup, &confirmer);
    std::vector<TRecordClass> classes;
    ASSERT_TRUE(confirmer.ConfirmAll(records, &classes));
    EXPECT_EQ(confirmer.Progress().Total, expectedTotal);
    EXPECT_EQ(confirmer.Progress().Done, expectedTotal);
    bool between = false;
    for (std::size_t i = 0; i < seen.size(); ++i) {
      ASSERT_EQ(seen[i].Total, expectedTotal) << "step " << i;
      ASSERT_LE(seen[i].Done, expectedTotal) << "step " << i;
      if (i > 0) ASSERT_GE(seen[i].Done, seen[i - 1].Done) << "step " << i;
      between = between || (seen[i].Done > 0 && seen[i].Done < expectedTotal);
    }
    EXPECT_TRUE(between);
  }
}

TEST(Engine, ConfirmingGroupsOneByOneAddsEachGroupToTheTotal) {
  TempFolder dir;
  std::vector<TFileRec> records = {{dir.Write("a", "1234"), 4}, {dir.Write("b", "1234"), 4},
                                   {dir.Write("c", "xy"), 2}, {dir.Write("d", "zw"), 2}};
  TContentConfirmer confirmer([] { return true; });
  std::vector<TRecordClass> classes;
  ASSERT_TRUE(confirmer.Confirm(records, {0, 1}, &classes));
  EXPECT_EQ(confirmer.Progress().Done, 8u);
  EXPECT_EQ(confirmer.Progress().Total, 8u);
  ASSERT_TRUE(confirmer.Confirm(records, {2, 3}, &classes));
  EXPECT_EQ(confirmer.Progress().Done, 12u);
  EXPECT_EQ(confirmer.Progress().Total, 12u);
  // A whole comparison starts afresh.
  ASSERT_TRUE(confirmer.ConfirmAll(records, &classes));
  EXPECT_EQ(confirmer.Progress().Done, 12u);
  EXPECT_EQ(confirmer.Progress().Total, 12u);
}

TEST(Engine, AListingIsInTheOrderOfTheCaseInsensitiveComparisonOfNames) {
  TempFolder dir;
  const char* names[] = {"b",
                         "A",
                         "a-b",
                         "ab",
                         "a_b",
                         "a b",
                         "A1",
                         "a10",
                         "a2",
                         "co-op",
                         "coop",
                         "co op",
                         "x.txt",
                         "x-.txt",
                         "'quote",
                         "~tilde",
                         "#hash",
                         "Zeta",
                         "zz",
                         "\xC3\x84rger",
                         "\xC3\xA9t\xC3\xA9",
                         "ete",
                         "\xC3\x9F",
                         "ss",
                         "\xD0\xAF\xD0\xB1\xD0\xBB\xD0\xBE\xD0\xBA\xD0\xBE",
                         "\xD1\x8F",
                         "\xE6\x97\xA5\xE6\x9C\xAC",
                         "10",
                         "9",
                         "_",
                         "-",
                         "A.B.C",
                         "a.b"};
  for (const char* name : names) dir.Write(name, "x");
  std::vector<TListedFile> files;
  ASSERT_TRUE(ListFolderFiles(dir.Path(), &files));
  std::vector<TSearchRec> entries;
  ASSERT_TRUE(ListFolder(dir / "*", 0, &entries));
  std::vector<std::string> expected;
  for (const TSearchRec& e : entries) expected.push_back(e.Name);
  std::stable_sort(
      expected.begin(), expected.end(),
      [](const std::string& a, const std::string& b) { return AnsiCompareText(a, b) < 0; });
  std::vector<std::string> listed;
  for (const TListedFile& f : files) listed.push_back(f.Name);
  EXPECT_EQ(listed, expected);
  EXPECT_EQ(listed.size(), std::size(names));
}

TEST(FolderListing, AsksWhetherToGoOnAndEndsEarlyWhenTold) {
  TempFolder dir;
  const int count = 1000;
  for (int i = 0; i < count; ++i) dir.Write("f" + std::to_string(i), "");
  struct Case {
    int answersYes;  // the calls answered with true before the first false
    bool complete;
  } cases[] = {{count, true}, {0, false}, {5, false}, {15, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answersYes);
    int calls = 0;
    std::vector<TListedFile> files = {{"left over", 1}};
    ASSERT_TRUE(ListFolderFiles(dir.Path(), &files, [&] { return ++calls <= c.answersYes; }));
    if (c.complete) {
      EXPECT_EQ(files.size(), static_cast<std::size_t>(count));
      // Asked every few dozen names, both in the listing and in the sorting.
      EXPECT_GE(calls, 2 * (count / static_cast<int>(kListingCheckEvery)));
    } else {
      EXPECT_LT(files.size(), static_cast<std::size_t>(count));
      EXPECT_EQ(calls, c.answersYes + 1);
    }
  }
}

TEST(ContentHash, TheCutBetweenPiecesDoesNotChangeTheHashButTheBytesDo) {
  std::string bytes;
  for (int i = 0; i < 1000; ++i) bytes += static_cast<char>(i * 7 + (i >> 3));
  auto hashOf = [](const std::string& s, std::size_t piece) {
    TMurmurHasher128 hasher;
    for (std::size_t at = 0; at < s.size(); at += piece)
      hasher.Add(s.data() + at, std::min(piece, s.size() - at));
    return hasher.Result();
  };
  const THash128 whole = hashOf(bytes, bytes.size());
  for (std::size_t piece : {1, 3, 15, 16, 17, 64, 999})
    EXPECT_EQ(hashOf(bytes, piece), whole) << piece;
  std::set<std::pair<std::uint64_t, std::uint64_t>> distinct;
  for (std::size_t size : {0, 1, 15, 16, 17, 1000}) {
    for (int flip = -1; flip < 1; ++flip) {
      std::string s = bytes.substr(0, size);
      if (flip == 0 && size > 0) s.back() ^= 1;
      THash128 h = hashOf(s, 16);
      distinct.insert({h.Low, h.High});
    }
  }
  EXPECT_EQ(distinct.size(), 11u);  // the empty content has no last byte to change
}
