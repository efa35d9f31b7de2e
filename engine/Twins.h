// Which of the files of a comparison hold identical content: candidates by equal size,
// confirmed byte for byte, and the pairs in the result list's order.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ContentHash.h"
#include "FileSys.h"
#include "FolderScan.h"

using TRecordClass = std::vector<int>;  // record indices, ascending

// The groups of two or more records with equal size and checksum, each ascending, in the
// order of their first record. Listed records carry no checksum, so they group by size: a
// file whose size occurs once is in no group and is never opened.
std::vector<TRecordClass> CandidateGroups(const std::vector<TFileRec>& records);

// The bytes that a confirmation reads: Total is known once the candidate groups are, and Done
// grows to it without passing it. A group whose reading ends early (a file that differs in its
// first block, one that vanished or shrank) counts whole when it is done; a group split by hash
// is read twice and counts twice.
struct TReadProgress {
  std::uint64_t Done = 0;
  std::uint64_t Total = 0;
};

// Splits candidate groups into classes of files whose bytes are identical. A file that cannot
// be opened or read drops out, and a file reached through several records (one folder listed
// twice, two spellings of a path, hard links) counts once, under its first record.
//
// A group of up to MaxOpenFiles files is read side by side, block by block, each file opened
// once. A larger group is read one file at a time. When its bytes fit the whole-read budget,
// or its files are small, each file is read whole and compared with the earlier contents of
// its hash: the first file of a content is opened once more when a second file of its hash
// comes, for its bytes and its identity, and its bytes are kept while the budget lasts (read
// again for every later file of that hash once it is spent); every other file is opened once.
// The files of a larger group of larger files are split by their content hash first, and
// then the files of one hash are compared byte for byte against the first of them,
// MaxOpenFiles at a time. A hash only splits a group: every class is confirmed byte for byte.
// Files are closed as soon as their reading is over, and at most MaxOpenFiles are open at
// once.
class TContentConfirmer {
 public:
  // Called after each file is opened and after each round of blocks; false stops.
  using TStepHook = std::function<bool()>;
  // How the files are opened; a test may open them shared, or count the opening.
  using TOpener = std::function<TFileHandle(const std::string& path)>;
  using THasherMaker = std::function<std::unique_ptr<TContentHasher>()>;

  explicit TContentConfirmer(TStepHook afterStep, TOpener open = TFileHandle::OpenExclusive);

  // Appends the confirmed classes of two or more records of one candidate group to *classes.
  // False when the hook asked to stop: classes confirmed before the stop are appended, a class
  // still being compared is not.
  bool Confirm(const std::vector<TFileRec>& records, const TRecordClass& group,
               std::vector<TRecordClass>* classes);
  // Confirms every candidate group of records, in order; false when the hook asked to stop.
  bool ConfirmAll(const std::vector<TFileRec>& records, std::vector<TRecordClass>* classes);
  // The bytes read so far of those to read. ConfirmAll starts it afresh with the total of all
  // groups; Confirm adds its group's bytes to the total. The hook may look at it: it is only
  // counted, never reported, so that a window shows it on its own time.
  const TReadProgress& Progress() const { return progress_; }

  // Limits that a test makes small to reach the paths of large groups with a few files.
  void SetMaxOpenFiles(std::size_t count) { maxOpen_ = count < 2 ? 2 : count; }
  void SetWholeReadBudget(std::uint64_t bytes) { wholeBudget_ = bytes; }
  // The content hash; a test puts a weak one in to show that equal hashes make no pair.
  void SetHasher(THasherMaker make) { makeHasher_ = std::move(make); }

 private:
  using TIdentities = std::vector<TFileHandle::Identity>;
  // Sorts members into parts of identical content, single files included; a part of two or
  // more files comes with their identities.
  bool SplitSideBySide(const std::vector<TFileRec>& records, const TRecordClass& members,
                       std::vector<TRecordClass>* parts,
                       std::vector<TIdentities>* identities = nullptr);
  bool ConfirmSideBySide(const std::vector<TFileRec>& records, const TRecordClass& group,
                         std::vector<TRecordClass>* classes);
  bool ConfirmWhole(const std::vector<TFileRec>& records, const TRecordClass& group,
                    std::vector<TRecordClass>* classes);
  bool ConfirmByHash(const std::vector<TFileRec>& records, const TRecordClass& group,
                     std::vector<TRecordClass>* classes);
  bool ConfirmAgainstFirst(const std::vector<TFileRec>& records, TRecordClass members,
                           std::vector<TRecordClass>* classes);
  bool HashFile(TFileHandle& file, THash128* hash, bool* stopped);
  bool ConfirmGroup(const std::vector<TFileRec>& records, const TRecordClass& group,
                    std::vector<TRecordClass>* classes);
  // Whether a group is too large to read side by side and its files too large to read whole.
  bool SplitsByHash(const std::vector<TFileRec>& records, const TRecordClass& group) const;
  // The identity of a record's open file: as the listing told it where the listings told it
  // for every file of the group in hand, else as the file answers. A group asks one way only,
  // so that two names of one file always compare alike.
  bool IdentityOf(const TFileRec& record, const TFileHandle& file,
                  TFileHandle::Identity* identity) const;
  // The bytes that the confirmation of a group reads, as the listing gives the sizes.
  std::uint64_t BytesToRead(const std::vector<TFileRec>& records, const TRecordClass& group) const;
  // Counts bytes read, within the part of the total that the reading in progress may reach.
  void CountRead(std::uint64_t bytes) {
    progress_.Done = std::min(progress_.Done + bytes, countLimit_);
  }
  // The reading in progress ends here, however much of it was read.
  void CountUpTo(std::uint64_t done) { progress_.Done = std::max(progress_.Done, done); }

  TStepHook afterStep_;
  TOpener open_;
  THasherMaker makeHasher_;
  std::size_t maxOpen_ = 256;
  std::uint64_t wholeBudget_ = 64u << 20;
  std::vector<char> block_;   // the reading of one file alone
  std::vector<char> blocks_;  // the blocks of the files read side by side
  TReadProgress progress_;
  bool listedIdentities_ = false;
  std::uint64_t countLimit_ = 0;
};

// Calls emit(I, J) for every pair of records of one class, I ascending and within it J
// ascending; the cost grows with the number of records plus the number of pairs.
void ForEachPair(int recordCount, const std::vector<TRecordClass>& classes,
                 const std::function<void(int I, int J)>& emit);

// Whether other is a file apart from the one at path (not another name of it, such as a
// link) that holds the same bytes at this moment. False when either cannot be read.
bool IsSeparateCopy(const std::string& path, const std::string& other);
