// Candidate groups, their byte-for-byte confirmation and the pair order.
#include "Twins.h"

#include <algorithm>
#include <cstring>
#include <set>
#include <tuple>
#include <unordered_map>

#include "FileSys.h"

namespace {
// Memory for the blocks of one side-by-side reading stays within this, whatever the number
// of files.
constexpr std::size_t kGroupBudget = 64u << 20;
constexpr std::size_t kMinBlock = 4096, kMaxBlock = 65536;
// Reads of one file alone, for its hash or its whole content.
constexpr std::uint32_t kSingleBlock = 256u << 10;

std::size_t BlockSizeFor(std::size_t members, std::int64_t largestFile) {
  std::size_t block =
      std::clamp(kGroupBudget / std::max<std::size_t>(members, 1), kMinBlock, kMaxBlock);
  // A small file is read whole in one block, plus one byte that shows a longer file.
  return static_cast<std::size_t>(
      std::min<std::int64_t>(block, std::max<std::int64_t>(largestFile, 0) + 1));
}

struct Member {
  int record;
  TFileHandle file;
  char* block = nullptr;  // within the confirmer's blocks, kept from group to group
  std::uint32_t filled = 0;
};

struct ContentKey {
  std::uint64_t size;
  std::uint32_t checksum;
  bool operator==(const ContentKey&) const = default;
};

struct ContentKeyHasher {
  std::size_t operator()(const ContentKey& k) const {
    return std::hash<std::uint64_t>()(k.size * 0x9e3779b97f4a7c15ull ^ k.checksum);
  }
};

// The identities of the files met so far in one group: a second name of one file is left out.
class IdentitySet {
 public:
  // False when the identity was met before.
  bool Add(const TFileHandle::Identity& id) {
    return seen_.insert({id.Volume, id.IndexHigh, id.Index}).second;
  }

 private:
  // The whole ID: where files are told apart by 128 bits, two may share the low 64.
  std::set<std::tuple<std::uint32_t, std::uint64_t, std::uint64_t>> seen_;
};

std::uint64_t GroupBytes(const std::vector<TFileRec>& records, const TRecordClass& group) {
  std::uint64_t bytes = 0;
  for (int record : group) bytes += records[record].Size;
  return bytes;
}

std::uint64_t LargestListed(const std::vector<TFileRec>& records, const TRecordClass& group) {
  std::uint64_t largest = 0;
  for (int record : group) largest = std::max(largest, records[record].Size);
  return largest;
}

// Reads a file whole, but no more than limit bytes; false on a read error.
bool ReadUpTo(TFileHandle& file, std::uint64_t limit, std::vector<char>* bytes) {
  bytes->clear();
  for (;;) {
    std::size_t at = bytes->size();
    std::uint64_t room = std::min<std::uint64_t>(limit - at, kSingleBlock);
    if (room == 0) return true;
    bytes->resize(at + room);
    std::uint32_t read = 0;
    if (!file.Read(bytes->data() + at, static_cast<std::uint32_t>(room), &read)) return false;
    bytes->resize(at + read);
    if (read == 0) return true;
  }
}

// Appends the classes of two or more records, in the order of their first record.
void AppendClasses(std::vector<TRecordClass>&& found, std::vector<TRecordClass>* classes) {
  std::sort(found.begin(), found.end());
  for (TRecordClass& c : found)
    if (c.size() >= 2) classes->push_back(std::move(c));
}
}  // namespace

std::vector<TRecordClass> CandidateGroups(const std::vector<TFileRec>& records) {
  std::unordered_map<ContentKey, int, ContentKeyHasher> groupOfKey;
  std::vector<TRecordClass> groups;
  groupOfKey.reserve(records.size());
  for (int i = 0; i < static_cast<int>(records.size()); ++i) {
    ContentKey key{records[i].Size, records[i].Checksum};
    auto [it, added] = groupOfKey.try_emplace(key, static_cast<int>(groups.size()));
    if (added) groups.emplace_back();
    groups[it->second].push_back(i);
  }
  groups.erase(std::remove_if(groups.begin(), groups.end(),
                              [](const TRecordClass& g) { return g.size() < 2; }),
               groups.end());
  return groups;
}

TContentConfirmer::TContentConfirmer(TStepHook afterStep, TOpener open)
    : afterStep_(std::move(afterStep)),
      open_(std::move(open)),
      makeHasher_([] { return std::make_unique<TMurmurHasher128>(); }) {}

bool TContentConfirmer::ConfirmAll(const std::vector<TFileRec>& records,
                                   std::vector<TRecordClass>* classes) {
  const std::vector<TRecordClass> groups = CandidateGroups(records);
  // The whole total first, so that a progress shown from the start ends full.
  progress_ = {};
  for (const TRecordClass& group : groups) progress_.Total += BytesToRead(records, group);
  for (const TRecordClass& group : groups)
    if (!ConfirmGroup(records, group, classes)) return false;
  return true;
}

bool TContentConfirmer::Confirm(const std::vector<TFileRec>& records, const TRecordClass& group,
                                std::vector<TRecordClass>* classes) {
  progress_.Total += BytesToRead(records, group);
  return ConfirmGroup(records, group, classes);
}

bool TContentConfirmer::SplitsByHash(const std::vector<TFileRec>& records,
                                     const TRecordClass& group) const {
  if (group.size() <= maxOpen_) return false;
  // Small files are read whole even when the group's bytes exceed the budget: only the first
  // file of a content that has another is opened a second time, not every file of it.
  return GroupBytes(records, group) > wholeBudget_ &&
         LargestListed(records, group) > std::min<std::uint64_t>(kSingleBlock, wholeBudget_);
}

std::uint64_t TContentConfirmer::BytesToRead(const std::vector<TFileRec>& records,
                                             const TRecordClass& group) const {
  const std::uint64_t bytes = GroupBytes(records, group);
  return SplitsByHash(records, group) ? 2 * bytes : bytes;
}

bool TContentConfirmer::ConfirmGroup(const std::vector<TFileRec>& records,
                                     const TRecordClass& group,
                                     std::vector<TRecordClass>* classes) {
  const std::uint64_t end = progress_.Done + BytesToRead(records, group);
  countLimit_ = end;
  listedIdentities_ = std::all_of(group.begin(), group.end(),
                                  [&](int record) { return records[record].Identified; });
  bool confirmed;
  if (group.size() <= maxOpen_)
    confirmed = ConfirmSideBySide(records, group, classes);
  else if (SplitsByHash(records, group))
    confirmed = ConfirmByHash(records, group, classes);
  else
    confirmed = ConfirmWhole(records, group, classes);
  if (confirmed) CountUpTo(end);
  return confirmed;
}

bool TContentConfirmer::IdentityOf(const TFileRec& record, const TFileHandle& file,
                                   TFileHandle::Identity* identity) const {
  if (!listedIdentities_) return file.IsOpen() && file.GetIdentity(identity);
  *identity = record.Identity;
  return true;
}

bool TContentConfirmer::ConfirmSideBySide(const std::vector<TFileRec>& records,
                                          const TRecordClass& group,
                                          std::vector<TRecordClass>* classes) {
  std::vector<TRecordClass> parts;
  if (!SplitSideBySide(records, group, &parts)) return false;
  AppendClasses(std::move(parts), classes);
  return true;
}

bool TContentConfirmer::SplitSideBySide(const std::vector<TFileRec>& records,
                                        const TRecordClass& members,
                                        std::vector<TRecordClass>* result,
                                        std::vector<TIdentities>* identities) {
  std::vector<Member> open;
  open.reserve(members.size());
  for (int record : members) {
    Member m{record, open_(records[record].FileName), {}, 0};
    if (m.file.IsOpen()) open.push_back(std::move(m));
    if (!afterStep_()) return false;
  }
  // The sizes of the open files, not the listed sizes, which may have changed since.
  std::int64_t largest = 0;
  for (const Member& m : open) largest = std::max(largest, m.file.Size());
  std::size_t blockSize = BlockSizeFor(open.size(), largest);
  // The blocks of earlier groups are used again: allocating and clearing them afresh for
  // every group would cost more than reading small files.
  if (blocks_.size() < open.size() * blockSize) blocks_.resize(open.size() * blockSize);
  for (std::size_t i = 0; i < open.size(); ++i) open[i].block = blocks_.data() + i * blockSize;

  // Classes of member indices still being compared; a class ends when its files end together.
  std::vector<std::vector<int>> reading(1);
  for (int i = 0; i < static_cast<int>(open.size()); ++i) reading[0].push_back(i);
  std::vector<TRecordClass> parts;
  std::vector<TIdentities> identitiesOfParts;
  while (!reading.empty()) {
    std::vector<std::vector<int>> next;
    for (const std::vector<int>& cls : reading) {
      std::vector<std::vector<int>> split;
      for (int i : cls) {
        Member& m = open[i];
        // A file that cannot be read on belongs to no class.
        if (!m.file.Read(m.block, static_cast<std::uint32_t>(blockSize), &m.filled)) continue;
        CountRead(m.filled);
        auto same = [&](const std::vector<int>& part) {
          const Member& first = open[part.front()];
          return first.filled == m.filled && std::memcmp(first.block, m.block, m.filled) == 0;
        };
        auto part = std::find_if(split.begin(), split.end(), same);
        if (part == split.end())
          split.push_back({i});
        else
          part->push_back(i);
      }
      for (std::vector<int>& part : split) {
        // A file alone in its part, or at its end, needs no more reading.
        if (part.size() >= 2 && open[part.front()].filled > 0) {
          next.push_back(std::move(part));
          continue;
        }
        // Two names of one file hold the same bytes, so they end in one part; the identity
        // is asked only there, of files that are still open, and the first name stays.
        IdentitySet seen;
        TRecordClass done;
        TIdentities ids;
        for (int i : part) {
          TFileHandle::Identity id;
          if (part.size() == 1) {
            done.push_back(open[i].record);
          } else if (IdentityOf(records[open[i].record], open[i].file, &id) && seen.Add(id)) {
            done.push_back(open[i].record);
            ids.push_back(id);
          }
        }
        parts.push_back(std::move(done));
        identitiesOfParts.push_back(std::move(ids));
      }
    }
    // Files whose reading is over are closed at once, not when the whole group is done.
    std::vector<bool> stillReading(open.size());
    for (const std::vector<int>& cls : next)
      for (int i : cls) stillReading[i] = true;
    for (std::size_t i = 0; i < open.size(); ++i)
      if (!stillReading[i]) open[i].file.Close();
    reading = std::move(next);
    if (!afterStep_()) return false;
  }
  *result = std::move(parts);
  if (identities) *identities = std::move(identitiesOfParts);
  return true;
}

bool TContentConfirmer::ConfirmWhole(const std::vector<TFileRec>& records,
                                     const TRecordClass& group,
                                     std::vector<TRecordClass>* classes) {
  // The contents met in the group, found through their hashes. Nothing of a content is asked or
  // kept while it has one file, as most have: only when a second file of its hash comes is its
  // first file opened again, for its bytes and its identity. Its bytes are kept (while the
  // budget lasts) only when a third file comes, or when another content has its hash: most
  // contents that have copies have one. Fresh memory costs more under some systems than
  // reading a small file again, so a copy is kept only where it spares several readings.
  struct Content {
    int first;
    TRecordClass others;
    int nextOfHash = -1;      // an earlier content with the same hash
    bool firstRead = false;   // the first file was opened again
    bool dropped = false;     // the first file could then not be read: no class
    bool sharesHash = false;  // another content has its hash
    std::vector<char> bytes;  // the first file's, when kept
    bool kept = false;
    IdentitySet identities;
  };
  std::vector<Content> contents;
  std::unordered_map<THash128, int, THash128Hasher> lastOfHash;
  lastOfHash.reserve(group.size());
  std::uint64_t keptBytes = 0;
  std::vector<char> bytes, firstBytes;
  TFileHandle::Identity firstId;
  auto readFirst = [&](Content& c) {
    TFileHandle file = open_(records[c.first].FileName);
    return file.IsOpen() && ReadUpTo(file, records[c.first].Size + 1, &firstBytes) &&
           firstBytes.size() == records[c.first].Size &&
           (c.firstRead || (IdentityOf(records[c.first], file, &firstId) &&
                            c.identities.Add(firstId)));
  };
  // Whether the bytes in hand are the content's, reading its first file again when needed.
  auto holds = [&](Content& c) {
    if (c.dropped) return false;
    if (!c.kept) {
      const bool read = readFirst(c);
      if (!c.firstRead) {
        // A first file that cannot be read now is left out, as it would have been had it
        // been read now.
        c.firstRead = true;
        c.dropped = !read;
      }
      if (!read) return false;
      if ((!c.others.empty() || c.sharesHash) && keptBytes + firstBytes.size() <= wholeBudget_) {
        c.bytes = firstBytes;
        c.kept = true;
        keptBytes += firstBytes.size();
      }
    }
    const std::vector<char>& theirs = c.kept ? c.bytes : firstBytes;
    return theirs.size() == bytes.size() &&
           std::memcmp(theirs.data(), bytes.data(), bytes.size()) == 0;
  };
  auto classesSoFar = [&] {
    std::vector<TRecordClass> found;
    for (Content& c : contents) {
      if (c.dropped || c.others.empty()) continue;
      c.others.insert(c.others.begin(), c.first);
      found.push_back(std::move(c.others));
    }
    AppendClasses(std::move(found), classes);
  };
  for (int record : group) {
    const TFileRec& r = records[record];
    TFileHandle file = open_(r.FileName);
    // One byte more than listed shows a file that has grown since.
    const bool read = file.IsOpen() && ReadUpTo(file, r.Size + 1, &bytes);
    if (read) CountRead(bytes.size());
    if (read && bytes.size() == r.Size) {
      std::unique_ptr<TContentHasher> hasher = makeHasher_();
      hasher->Add(bytes.data(), bytes.size());
      const THash128 hash = hasher->Result();
      auto last = lastOfHash.find(hash);
      TFileHandle::Identity id;
      bool known = false;
      if (last != lastOfHash.end()) {
        // Another file has this hash: this one's identity while it is open, and closed
        // before the first file opens again, which may be this very file.
        known = IdentityOf(r, file, &id);
        file.Close();
      }
      int same = last == lastOfHash.end() ? -1 : last->second;
      while (same >= 0 && !holds(contents[same])) same = contents[same].nextOfHash;
      if (same >= 0) {
        if (known && contents[same].identities.Add(id)) contents[same].others.push_back(record);
      } else {
        Content c;
        c.first = record;
        c.nextOfHash = last == lastOfHash.end() ? -1 : last->second;
        // A content that shares its hash with another keeps its bytes and identity at once,
        // and the others of its hash keep theirs when they are read again.
        if (last != lastOfHash.end()) {
          for (int other = last->second; other >= 0; other = contents[other].nextOfHash)
            contents[other].sharesHash = true;
          c.firstRead = true;
          c.dropped = !known || !c.identities.Add(id);
          if (!c.dropped && keptBytes + bytes.size() <= wholeBudget_) {
            c.bytes = bytes;
            c.kept = true;
            keptBytes += bytes.size();
          }
        }
        lastOfHash[hash] = static_cast<int>(contents.size());
        contents.push_back(std::move(c));
      }
    }
    file.Close();
    if (!afterStep_()) {
      // Every class so far is confirmed byte for byte: the files read before the stop pair.
      classesSoFar();
      return false;
    }
  }
  classesSoFar();
  return true;
}

bool TContentConfirmer::HashFile(TFileHandle& file, THash128* hash, bool* stopped) {
  std::unique_ptr<TContentHasher> hasher = makeHasher_();
  // One block for every file: a fresh one each time would cost more than a small file's read.
  block_.resize(kSingleBlock);
  for (;;) {
    std::uint32_t read = 0;
    if (!file.Read(block_.data(), kSingleBlock, &read)) return false;
    if (read == 0) break;
    CountRead(read);
    hasher->Add(block_.data(), read);
    // A big file takes a while: a stop need not wait for its end.
    if (!afterStep_()) {
      *stopped = true;
      return false;
    }
  }
  *hash = hasher->Result();
  return true;
}

bool TContentConfirmer::ConfirmByHash(const std::vector<TFileRec>& records,
                                      const TRecordClass& group,
                                      std::vector<TRecordClass>* classes) {
  std::vector<TRecordClass> sameHash;
  std::unordered_map<THash128, int, THash128Hasher> classOfHash;
  // Each file is read for its hash and again for the confirmation: two halves of the total.
  const std::uint64_t hashesEnd = progress_.Done + GroupBytes(records, group);
  countLimit_ = hashesEnd;
  // Identities wait for the byte-for-byte comparison, which asks them of matching files only.
  for (int record : group) {
    TFileHandle file = open_(records[record].FileName);
    if (!afterStep_()) return false;
    THash128 hash;
    bool stopped = false;
    const bool hashed = file.IsOpen() && HashFile(file, &hash, &stopped);
    if (stopped) return false;
    if (!hashed) continue;
    auto [it, added] = classOfHash.try_emplace(hash, static_cast<int>(sameHash.size()));
    if (added) sameHash.emplace_back();
    sameHash[it->second].push_back(record);
  }
  CountUpTo(hashesEnd);
  countLimit_ = hashesEnd + GroupBytes(records, group);
  for (TRecordClass& members : sameHash)
    if (members.size() >= 2 && !ConfirmAgainstFirst(records, std::move(members), classes))
      return false;
  return true;
}

bool TContentConfirmer::ConfirmAgainstFirst(const std::vector<TFileRec>& records,
                                            TRecordClass members,
                                            std::vector<TRecordClass>* classes) {
  // Files of one hash are almost always identical: each is compared with the first of them,
  // the first and MaxOpenFiles - 1 others side by side. Those that differ from it (a hash
  // collision, or a file changed since its hash) are compared again among themselves.
  while (members.size() >= 2) {
    const int first = members.front();
    TRecordClass equal = {first}, differ;
    // Two names of one file may fall into different batches: the class keeps one of them.
    IdentitySet identitiesOfEqual;
    std::size_t next = 1;
    for (; next < members.size(); next += maxOpen_ - 1) {
      TRecordClass batch = {first};
      const std::size_t end = std::min(members.size(), next + maxOpen_ - 1);
      batch.insert(batch.end(), members.begin() + next, members.begin() + end);
      std::vector<TRecordClass> parts;
      std::vector<TIdentities> identities;
      if (!SplitSideBySide(records, batch, &parts, &identities)) return false;
      auto withFirst = std::find_if(parts.begin(), parts.end(),
                                    [&](const TRecordClass& p) { return p.front() == first; });
      for (auto p = parts.begin(); p != parts.end(); ++p) {
        if (p != withFirst) {
          differ.insert(differ.end(), p->begin(), p->end());
          continue;
        }
        // A part of two or more files carries their identities, the first file's first.
        const TIdentities& ids = identities[p - parts.begin()];
        for (std::size_t m = 0; m < ids.size(); ++m)
          if (identitiesOfEqual.Add(ids[m]) && m > 0) equal.push_back((*p)[m]);
      }
      // The first file can no longer be read: the rest are compared again without it.
      if (withFirst == parts.end()) {
        differ.insert(differ.end(), members.begin() + end, members.end());
        break;
      }
    }
    if (equal.size() >= 2) {
      std::sort(equal.begin(), equal.end());
      classes->push_back(std::move(equal));
    }
    std::sort(differ.begin(), differ.end());
    members = std::move(differ);
  }
  return true;
}

void ForEachPair(int recordCount, const std::vector<TRecordClass>& classes,
                 const std::function<void(int, int)>& emit) {
  struct Place {
    int cls = -1;
    int position = 0;
  };
  std::vector<Place> place(recordCount);
  for (int c = 0; c < static_cast<int>(classes.size()); ++c)
    for (int p = 0; p < static_cast<int>(classes[c].size()); ++p) place[classes[c][p]] = {c, p};
  for (int i = 0; i < recordCount; ++i) {
    if (place[i].cls < 0) continue;
    const TRecordClass& cls = classes[place[i].cls];
    for (std::size_t p = place[i].position + 1; p < cls.size(); ++p) emit(i, cls[p]);
  }
}

bool IsSeparateCopy(const std::string& path, const std::string& other) {
  TFileHandle a = TFileHandle::OpenRead(path), b = TFileHandle::OpenRead(other);
  TFileHandle::Identity idA, idB;
  if (!a.IsOpen() || !b.IsOpen() || !a.GetIdentity(&idA) || !b.GetIdentity(&idB)) return false;
  if (idA == idB || a.Size() < 0 || a.Size() != b.Size()) return false;
  std::vector<char> blockA(kMaxBlock), blockB(kMaxBlock);
  for (;;) {
    std::uint32_t readA = 0, readB = 0;
    if (!a.Read(blockA.data(), kMaxBlock, &readA) || !b.Read(blockB.data(), kMaxBlock, &readB))
      return false;
    if (readA != readB || std::memcmp(blockA.data(), blockB.data(), readA) != 0) return false;
    if (readA == 0) return true;
  }
}
