// Folder lines, folder listings and the reading of one file, over the toolkit's file layer.
#include "FolderScan.h"

#include <algorithm>

#include "FileSys.h"
#include "SysUtils.h"

namespace {
#ifdef _WIN32
constexpr char kPathSeparator = '\\';
#else
constexpr char kPathSeparator = '/';
#endif

// The one buffer that every read of every file goes into: 4095 words of 32 bits.
constexpr std::uint32_t kReadBufferSize = 16380;
std::uint32_t ReadBuffer[kReadBufferSize / 4];

std::uint32_t XorOfWords(const std::uint32_t* words, std::uint32_t count) {
  std::uint32_t x = 0;
  for (std::uint32_t w = 0; w < count; ++w) x ^= words[w];  // the words are little-endian
  return x;
}
}  // namespace

bool EnterFolder(const std::string& line, std::string* folder) {
  std::string full = ExpandFileName(line);
  bool driveRoot = full.size() == 3 && full[1] == ':';
  if (!driveRoot && full.size() > 1) full = ExcludeTrailingPathDelimiter(full);
  if (full.empty() || !DirectoryExists(full)) return false;
  *folder = full;
  return true;
}

bool ListFolderFiles(const std::string& folder, std::vector<TListedFile>* files,
                     const TKeepGoing& keepGoing) {
  std::vector<TSearchRec> entries;
  std::string pattern = folder;
  if (pattern.back() != kPathSeparator) pattern += kPathSeparator;
  files->clear();
  bool toldToEnd = false;
  auto goOn = [&] {
    toldToEnd = toldToEnd || !keepGoing();
    return !toldToEnd;
  };
  const TKeepGoing check = keepGoing ? TKeepGoing(goOn) : TKeepGoing();
  if (!ListFolderWithIdentities(folder, 0, &entries, check) &&
      !ListFolder(pattern + "*", 0, &entries, check))
    return false;
  if (toldToEnd) return true;
  // The order of the platform's sorted list, which keeps names that compare equal in the
  // order the system delivered them; by keys made once per name, not at every comparison.
  struct Keyed {
    std::string key;
    std::size_t at;
  };
  std::vector<Keyed> keyed;
  keyed.reserve(entries.size());
  // The keys of a huge folder take as long as its listing: the checks go on meanwhile.
  for (std::size_t i = 0; i < entries.size(); ++i) {
    if (keepGoing && (i + 1) % kListingCheckEvery == 0 && !goOn()) return true;
    keyed.push_back({AnsiSortKeyText(entries[i].Name), i});
  }
  std::stable_sort(keyed.begin(), keyed.end(),
                   [](const Keyed& a, const Keyed& b) { return a.key < b.key; });
  files->reserve(entries.size());
  for (const Keyed& k : keyed)
    files->push_back({std::move(entries[k.at].Name), entries[k.at].Size,
                      entries[k.at].Identity, entries[k.at].Identified});
  return true;
}

std::string PathInFolder(const std::string& folder, const std::string& name) {
  return folder + kPathSeparator + name;
}

TFileRec RecordOf(const std::string& folder, const TListedFile& file) {
  TFileRec record;
  record.FileName = PathInFolder(folder, file.Name);
  record.Size = static_cast<std::uint64_t>(file.Size);
  record.Identity = file.Identity;
  record.Identified = file.Identified;
  return record;
}

bool ReadFileRecord(const std::string& path, TFileRec* record) {
  TFileHandle file = TFileHandle::OpenExclusive(path);
  if (!file.IsOpen()) return false;
  std::uint32_t checksum = 0, read = 0;
  for (;;) {
    // A file whose reading fails part way gets no record: a partial checksum would pair it
    // with files it does not equal.
    if (!file.Read(ReadBuffer, kReadBufferSize, &read)) return false;
    if (read == 0) break;
    checksum ^= XorOfWords(ReadBuffer, read / 4);
  }
  std::int64_t size = file.Size();
  if (size < 0) return false;
  *record = {};
  record->FileName = path;
  record->Size = static_cast<std::uint64_t>(size);
  record->Checksum = checksum;
  return true;
}
