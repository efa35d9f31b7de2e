// File and folder operations over Win32. Every path goes to the wide calls in the
// extended-length form ("\\?\C:\..."), so that files deeper than the classic limit of 260
// characters can be listed, read and deleted; the paths the program shows keep their usual form.
#include <windows.h>
#include <winternl.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <mutex>
#include <vector>

#include "FileSys.h"
#include "WinText.h"

namespace {
HANDLE Native(void* handle) { return static_cast<HANDLE>(handle); }

bool IsSeparator(wchar_t c) { return c == L'\\' || c == L'/'; }

// The length of the root of an absolute path ("C:\" or "\\server\share\"), or 0 when the
// path depends on a current folder: relative, rooted without a drive, or "C:name".
std::size_t AbsoluteRootLength(const std::wstring& path) {
  if (path.size() >= 3 && path[1] == L':' && IsSeparator(path[2])) return 3;
  if (path.size() < 3 || !IsSeparator(path[0]) || !IsSeparator(path[1]) || IsSeparator(path[2]))
    return 0;
  std::size_t server = path.find_first_of(L"\\/", 2);
  if (server == std::wstring::npos || server + 1 >= path.size()) return 0;
  std::size_t share = path.find_first_of(L"\\/", server + 1);
  return share == std::wstring::npos ? path.size() : share + 1;
}

// The root with backslashes and the names after it with one backslash between them, a
// trailing one kept. False when a name is "." or "..", which only the system resolves.
bool JoinNames(const std::wstring& path, std::size_t root, std::wstring* joined) {
  *joined = path.substr(0, root);
  for (wchar_t& c : *joined)
    if (c == L'/') c = L'\\';
  if (joined->back() != L'\\') joined->push_back(L'\\');  // "\\server\share" has none
  for (std::size_t start = root; start < path.size();) {
    std::size_t end = start;
    while (end < path.size() && !IsSeparator(path[end])) ++end;
    std::wstring name = path.substr(start, end - start);
    if (name == L"." || name == L"..") return false;
    if (!name.empty()) *joined += name + (end < path.size() ? L"\\" : L"");
    start = end + 1;
  }
  return true;
}

bool IsSystemForm(const std::wstring& path) {
  return path.rfind(L"\\\\?\\", 0) == 0 || path.rfind(L"\\\\.\\", 0) == 0;
}

std::wstring FullPathOf(const std::wstring& path) {
  DWORD n = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
  if (n == 0) return path;
  std::wstring full(n, L'\0');
  n = GetFullPathNameW(path.c_str(), n, full.data(), nullptr);
  full.resize(n);
  return full;
}

// The extended-length form of a path (see ExtendedLengthPath).
std::wstring ExtendedLengthForm(const std::wstring& path) {
  if (path.empty() || IsSystemForm(path)) return path;
  // The system takes an extended-length path as it stands, so it must be absolute and clean.
  // A clean absolute path is only tidied here: the system's own resolution would also strip
  // trailing dots and spaces from the last name, and "b." would then reach the file "b".
  std::wstring full;
  std::size_t root = AbsoluteRootLength(path);
  if (root == 0 || !JoinNames(path, root, &full)) {
    full = FullPathOf(path);
    // A device such as "NUL" resolves to the system's own form, which is left as it is.
    if (IsSystemForm(full) || AbsoluteRootLength(full) == 0) return full;
  }
  bool unc = full[1] != L':';
  return unc ? L"\\\\?\\UNC\\" + full.substr(2) : L"\\\\?\\" + full;
}

std::wstring SystemPath(const std::string& path) { return ExtendedLengthForm(Utf8ToWide(path)); }

void* OpenForReading(const std::string& path, DWORD share) {
  HANDLE h = CreateFileW(SystemPath(path).c_str(), GENERIC_READ, share, nullptr, OPEN_EXISTING,
                         FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
  return h == INVALID_HANDLE_VALUE ? nullptr : h;
}

void* CreateForWriting(const std::string& path, DWORD disposition) {
  HANDLE h = CreateFileW(SystemPath(path).c_str(), GENERIC_WRITE, 0, nullptr, disposition,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
  return h == INVALID_HANDLE_VALUE ? nullptr : h;
}

using TQueryInformationFile = NTSTATUS(NTAPI*)(HANDLE, PIO_STATUS_BLOCK, PVOID, ULONG,
                                               FILE_INFORMATION_CLASS);
using TQueryObject = NTSTATUS(NTAPI*)(HANDLE, OBJECT_INFORMATION_CLASS, PVOID, ULONG, PULONG);
using TQueryVolumeInformationFile = NTSTATUS(NTAPI*)(HANDLE, PIO_STATUS_BLOCK, PVOID, ULONG, ULONG);

// A native call of the system's, or null where the system lacks it.
template <typename TCall>
TCall NativeCall(const char* name) {
  HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
  return ntdll ? reinterpret_cast<TCall>(reinterpret_cast<void*>(GetProcAddress(ntdll, name)))
               : nullptr;
}

// The file's index on its volume: the same number GetFileInformationByHandle reports, without
// the volume's serial.
bool FileIndexOf(HANDLE file, std::uint64_t* index) {
  static const auto query = NativeCall<TQueryInformationFile>("NtQueryInformationFile");
  constexpr auto kFileInternalInformation = static_cast<FILE_INFORMATION_CLASS>(6);
  if (!query) return false;
  IO_STATUS_BLOCK status;
  LARGE_INTEGER number;
  if (!NT_SUCCESS(query(file, &status, &number, sizeof number, kFileInternalInformation)))
    return false;
  *index = static_cast<std::uint64_t>(number.QuadPart);
  return true;
}

// The file's volume serial number and its 128-bit ID, asked in one call. False where the system
// or the file system does not offer the 128-bit ID (*offered then false), or on an error.
bool WideIdentityOf(HANDLE file, TFileHandle::Identity* identity, bool* offered) {
  static const auto query = NativeCall<TQueryInformationFile>("NtQueryInformationFile");
  constexpr auto kFileIdInformation = static_cast<FILE_INFORMATION_CLASS>(59);
  *offered = false;
  if (!query) return false;
  struct {
    ULONGLONG VolumeSerialNumber;
    unsigned char FileId[16];  // little-endian, as the system's FILE_ID_128
  } answer = {};
  IO_STATUS_BLOCK status;
  const NTSTATUS result = query(file, &status, &answer, sizeof answer, kFileIdInformation);
  constexpr NTSTATUS kNotImplemented = static_cast<NTSTATUS>(0xC0000002L);
  constexpr NTSTATUS kInvalidInfoClass = static_cast<NTSTATUS>(0xC0000003L);
  constexpr NTSTATUS kInvalidParameter = static_cast<NTSTATUS>(0xC000000DL);
  constexpr NTSTATUS kInvalidDeviceRequest = static_cast<NTSTATUS>(0xC0000010L);
  constexpr NTSTATUS kNotSupported = static_cast<NTSTATUS>(0xC00000BBL);
  *offered = result != kNotImplemented && result != kInvalidInfoClass &&
             result != kInvalidParameter && result != kInvalidDeviceRequest &&
             result != kNotSupported;
  if (!NT_SUCCESS(result)) return false;
  identity->Volume = static_cast<std::uint32_t>(answer.VolumeSerialNumber);
  std::memcpy(&identity->Index, answer.FileId, sizeof identity->Index);
  std::memcpy(&identity->IndexHigh, answer.FileId + 8, sizeof identity->IndexHigh);
  return true;
}

// The system's whole answer about a file: its volume's serial number and its ID there, the
// 128-bit one where the file system offers it. Under Wine it costs some 80 to 200 us a file:
// the serial is a round trip to the mount manager. Where the 128-bit ID is offered but cannot
// be had, the 64-bit index is no substitute: on a file system with 128-bit IDs it would give
// one file two identities.
bool WholeIdentityOf(HANDLE file, TFileHandle::Identity* identity) {
  bool offered = false;
  if (WideIdentityOf(file, identity, &offered)) return true;
  if (offered) return false;
  BY_HANDLE_FILE_INFORMATION info;
  if (!GetFileInformationByHandle(file, &info)) return false;
  identity->Volume = info.dwVolumeSerialNumber;
  identity->Index = (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
  identity->IndexHigh = 0;
  return true;
}

// The name of the file system that holds the file ("NTFS"), empty when the system cannot tell.
std::wstring FileSystemNameOf(HANDLE file) {
  static const auto query = NativeCall<TQueryVolumeInformationFile>("NtQueryVolumeInformationFile");
  constexpr ULONG kFileFsAttributeInformation = 5;
  if (!query) return {};
  struct {
    ULONG FileSystemAttributes;
    LONG MaximumComponentNameLength;
    ULONG FileSystemNameLength;  // in bytes
    wchar_t FileSystemName[64];
  } answer = {};
  IO_STATUS_BLOCK status;
  if (!NT_SUCCESS(query(file, &status, &answer, sizeof answer, kFileFsAttributeInformation)))
    return {};
  const std::size_t length = answer.FileSystemNameLength / sizeof(wchar_t);
  return std::wstring(answer.FileSystemName, std::min<std::size_t>(length, 64));
}

// Whether the quick 64-bit index tells apart the files of the file system that holds this
// file, whose whole answer is given. So it does on the file systems whose files have 64-bit
// IDs, where the 128-bit ID is the index widened; not on those with 128-bit IDs (ReFS), where
// two files may share an index, nor on file systems this program does not know.
bool IndexIdentifiesFiles(HANDLE file, const TFileHandle::Identity& whole) {
  std::uint64_t index = 0;
  if (whole.IndexHigh != 0 || !FileIndexOf(file, &index) || index != whole.Index) return false;
  const std::wstring name = FileSystemNameOf(file);
  return name == L"NTFS" || name == L"FAT" || name == L"FAT32" || name == L"exFAT";
}

// The folder of the open file as the system names the handle, empty when it cannot tell. The
// name is the one the system resolved when it opened the file, after every junction, mount
// point and link: on Windows it begins with the volume's own device
// ("\Device\HarddiskVolume3\photos"), under Wine with its drive ("\??\Z:\photos"), below
// which Wine tells volumes apart by the Unix file system of the folder. One name never spans
// two volumes. Two spellings of one folder may give two names: each is then asked for its
// serial, and both get the system's answer.
std::wstring SystemFolderOf(HANDLE file) {
  static const auto query = NativeCall<TQueryObject>("NtQueryObject");
  constexpr auto kObjectNameInformation = static_cast<OBJECT_INFORMATION_CLASS>(1);
  if (!query) return {};
  // The longest name a UNICODE_STRING holds fits, so no name is ever cut.
  thread_local std::vector<unsigned char> buffer(sizeof(UNICODE_STRING) + 65536);
  ULONG length = 0;
  if (!NT_SUCCESS(query(file, kObjectNameInformation, buffer.data(),
                        static_cast<ULONG>(buffer.size()), &length)))
    return {};
  const auto* name = reinterpret_cast<const UNICODE_STRING*>(buffer.data());
  if (!name->Buffer) return {};
  std::wstring path(name->Buffer, name->Length / sizeof(wchar_t));
  const std::size_t last = path.rfind(L'\\');
  return last == std::wstring::npos || last == 0 ? std::wstring() : path.substr(0, last);
}

struct TFolderVolume {
  std::uint32_t Serial = 0;
  bool IndexIdentifiesFiles = false;
};

// The volume serial numbers of the folders met, and whether the quick index identifies the
// files there, so that the costly queries run once a folder, not once a file. The key is the
// folder's system name (see SystemFolderOf): the files of one folder lie on one volume, so a
// file can be given its folder's serial without ever making two files on two volumes look like
// one, or one file look like two. A drive letter would not do: a folder under C:\ may be a
// mount point of another volume. An entry is trusted for a short while only, so that a volume
// removed and another given its device name meanwhile (a memory stick swapped, say) is asked
// again instead of inheriting the old serial.
class TFolderVolumes {
 public:
  bool Find(const std::wstring& folder, TFolderVolume* volume) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = volumes_.find(folder);
    if (it == volumes_.end() || GetTickCount64() - it->second.asked > kTrustedMs) return false;
    *volume = it->second.volume;
    return true;
  }
  void Remember(const std::wstring& folder, const TFolderVolume& volume) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (volumes_.size() >= kMaxFolders) volumes_.clear();
    volumes_[folder] = {volume, GetTickCount64()};
  }

 private:
  static constexpr ULONGLONG kTrustedMs = 2000;
  static constexpr std::size_t kMaxFolders = 4096;
  struct Entry {
    TFolderVolume volume;
    ULONGLONG asked;
  };
  std::mutex mutex_;
  std::map<std::wstring, Entry> volumes_;
};

TFolderVolumes theFolderVolumes;
}  // namespace

std::string ExtendedLengthPath(const std::string& path) { return WideToUtf8(SystemPath(path)); }

TFileHandle TFileHandle::OpenExclusive(const std::string& path) {
  return TFileHandle(OpenForReading(path, 0));
}

TFileHandle TFileHandle::OpenRead(const std::string& path) {
  return TFileHandle(OpenForReading(path, FILE_SHARE_READ));
}

TFileHandle TFileHandle::Create(const std::string& path) {
  return TFileHandle(CreateForWriting(path, CREATE_ALWAYS));
}

TFileHandle TFileHandle::CreateNew(const std::string& path) {
  return TFileHandle(CreateForWriting(path, CREATE_NEW));
}

bool TFileHandle::Write(const void* buffer, std::uint32_t size) {
  const std::uint32_t allowed = ClaimDiskSpace(size);
  DWORD n = 0;
  if (!WriteFile(Native(handle_), buffer, allowed, &n, nullptr)) return false;
  if (allowed < size) SetLastError(ERROR_DISK_FULL);
  return n == size;
}

bool TFileHandle::Flush() { return FlushFileBuffers(Native(handle_)) != FALSE; }

bool TFileHandle::Read(void* buffer, std::uint32_t size, std::uint32_t* read) {
  DWORD n = 0;
  BOOL ok = ReadFile(Native(handle_), buffer, size, &n, nullptr);
  *read = ok ? n : 0;
  return ok != FALSE;
}

std::int64_t TFileHandle::Size() const {
  LARGE_INTEGER size;
  if (!GetFileSizeEx(Native(handle_), &size)) return -1;
  return size.QuadPart;
}

bool TFileHandle::GetIdentity(Identity* identity) const {
  HANDLE file = Native(handle_);
  const std::wstring folder = SystemFolderOf(file);
  TFolderVolume volume;
  const bool known = !folder.empty() && theFolderVolumes.Find(folder, &volume);
  std::uint64_t index = 0;
  if (known && volume.IndexIdentifiesFiles && FileIndexOf(file, &index)) {
    identity->Volume = volume.Serial;
    identity->Index = index;
    identity->IndexHigh = 0;
    return true;
  }
  // The folder's first file, or a file system whose files need their whole ID: the whole
  // answer, which then tells what the folder's other files need.
  if (!WholeIdentityOf(file, identity)) return false;
  if (!folder.empty() && !known)
    theFolderVolumes.Remember(folder, {identity->Volume, IndexIdentifiesFiles(file, *identity)});
  return true;
}

void TFileHandle::Close() {
  if (handle_) CloseHandle(Native(handle_));
  handle_ = nullptr;
}

bool ListFolder(const std::string& pattern, std::uint32_t mask, std::vector<TSearchRec>* entries,
                const TKeepGoing& keepGoing) {
  entries->clear();
  WIN32_FIND_DATAW data;
  HANDLE search = FindFirstFileW(SystemPath(pattern).c_str(), &data);
  if (search == INVALID_HANDLE_VALUE) {
    DWORD error = GetLastError();
    // A folder that exists but holds no match is an empty listing, not a failure.
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_NO_MORE_FILES;
  }
  const std::uint32_t excludable = faHidden | faSysFile | faVolumeID | faDirectory;
  std::size_t seen = 0;
  do {
    if (keepGoing && ++seen % kListingCheckEvery == 0 && !keepGoing()) break;
    std::uint32_t attr = data.dwFileAttributes;
    if ((attr & excludable & ~mask) != 0) continue;
    TSearchRec rec;
    rec.Name = WideToUtf8(data.cFileName);
    rec.Attr = attr;
    rec.Size = (static_cast<std::int64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
    entries->push_back(std::move(rec));
  } while (FindNextFileW(search, &data));
  FindClose(search);
  return true;
}

namespace {
// A folder opened for listing, closed when it goes.
class TFolderHandle {
 public:
  explicit TFolderHandle(const std::string& folder)
      : handle_(CreateFileW(SystemPath(folder).c_str(), FILE_LIST_DIRECTORY,
                            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                            OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr)) {}
  ~TFolderHandle() {
    if (IsOpen()) CloseHandle(handle_);
  }
  TFolderHandle(const TFolderHandle&) = delete;
  TFolderHandle& operator=(const TFolderHandle&) = delete;
  bool IsOpen() const { return handle_ != INVALID_HANDLE_VALUE; }
  HANDLE Native() const { return handle_; }

 private:
  HANDLE handle_;
};
}  // namespace

bool ListFolderWithIdentities(const std::string& folder, std::uint32_t mask,
                              std::vector<TSearchRec>* entries, const TKeepGoing& keepGoing) {
  entries->clear();
  // The folder as the system resolved it, after any junction: its files are on its volume,
  // and where the quick index identifies them, the listing's file ID is that index.
  TFolderHandle dir(folder);
  TFileHandle::Identity whole;
  if (!dir.IsOpen() || !WholeIdentityOf(dir.Native(), &whole) ||
      !IndexIdentifiesFiles(dir.Native(), whole))
    return false;
  const std::uint32_t excludable = faHidden | faSysFile | faVolumeID | faDirectory;
  // Entries are aligned to eight bytes.
  std::vector<ULONGLONG> buffer(64 * 1024 / sizeof(ULONGLONG));
  const DWORD bufferBytes = static_cast<DWORD>(buffer.size() * sizeof(ULONGLONG));
  std::size_t seen = 0;
  for (FILE_INFO_BY_HANDLE_CLASS request = FileIdBothDirectoryRestartInfo;
       GetFileInformationByHandleEx(dir.Native(), request, buffer.data(), bufferBytes);
       request = FileIdBothDirectoryInfo) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(buffer.data());
    for (DWORD offset = 0;;) {
      const auto* entry = reinterpret_cast<const FILE_ID_BOTH_DIR_INFO*>(bytes + offset);
      if (keepGoing && ++seen % kListingCheckEvery == 0 && !keepGoing()) return true;
      const std::wstring name(entry->FileName, entry->FileNameLength / sizeof(wchar_t));
      const std::uint32_t attr = entry->FileAttributes;
      if (name != L"." && name != L".." && (attr & excludable & ~mask) == 0) {
        TSearchRec rec;
        rec.Name = WideToUtf8(name);
        rec.Attr = attr;
        rec.Size = entry->EndOfFile.QuadPart;
        // A link's own ID is not the ID of the file that opening it reaches.
        rec.Identified = (attr & FILE_ATTRIBUTE_REPARSE_POINT) == 0;
        if (rec.Identified)
          rec.Identity = {whole.Volume, static_cast<std::uint64_t>(entry->FileId.QuadPart), 0};
        entries->push_back(std::move(rec));
      }
      if (entry->NextEntryOffset == 0) break;
      offset += entry->NextEntryOffset;
    }
  }
  // A listing that failed part way is no listing; the folder is listed the other way.
  if (GetLastError() == ERROR_NO_MORE_FILES) return true;
  entries->clear();
  return false;
}

std::int64_t FileGetAttr(const std::string& path) {
  DWORD attr = GetFileAttributesW(SystemPath(path).c_str());
  return attr == INVALID_FILE_ATTRIBUTES ? -1 : static_cast<std::int64_t>(attr);
}

bool FileSetAttr(const std::string& path, std::uint32_t attributes) {
  return SetFileAttributesW(SystemPath(path).c_str(), attributes) != FALSE;
}

bool FileExists(const std::string& path) {
  std::int64_t attr = FileGetAttr(path);
  return attr >= 0 && (attr & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

bool DirectoryExists(const std::string& path) {
  std::int64_t attr = FileGetAttr(path);
  return attr >= 0 && (attr & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool DeleteFileAt(const std::string& path) {
  return DeleteFileW(SystemPath(path).c_str()) != FALSE;
}

bool RemoveDir(const std::string& path) {
  return RemoveDirectoryW(SystemPath(path).c_str()) != FALSE;
}

bool ReplaceFileWith(const std::string& from, const std::string& to) {
  return MoveFileExW(SystemPath(from).c_str(), SystemPath(to).c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != FALSE;
}

bool ForceDirectories(const std::string& path) {
  std::string folder = path;
  while (!folder.empty() && (folder.back() == '\\' || folder.back() == '/')) folder.pop_back();
  if (folder.empty() || DirectoryExists(folder)) return true;
  std::size_t cut = folder.find_last_of("\\/");
  if (cut != std::string::npos && cut > 0 && folder[cut - 1] != ':' &&
      !ForceDirectories(folder.substr(0, cut)))
    return false;
  return CreateDirectoryW(SystemPath(folder).c_str(), nullptr) != FALSE || DirectoryExists(folder);
}

std::string ExpandFileName(const std::string& path) {
  return path.empty() ? path : WideToUtf8(FullPathOf(Utf8ToWide(path)));
}

std::string GetCurrentDir() {
  wchar_t buffer[MAX_PATH * 4];
  DWORD n = GetCurrentDirectoryW(MAX_PATH * 4, buffer);
  return WideToUtf8(buffer, static_cast<int>(n));
}

std::string ApplicationFileName() {
  wchar_t buffer[MAX_PATH * 4];
  DWORD n = GetModuleFileNameW(nullptr, buffer, MAX_PATH * 4);
  return WideToUtf8(buffer, static_cast<int>(n));
}

std::uint32_t LastOSError() { return GetLastError(); }
