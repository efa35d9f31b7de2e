// File access of the native build over POSIX: what the text code uses (reading and writing
// whole files, existence and attributes) and what the comparison engine uses (folder
// listing, path resolution, file identity).
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "FileSys.h"

namespace {

// The handle holds the descriptor plus one, so that descriptor 0 is not the null handle.
void* FromDescriptor(int fd) {
  return fd < 0 ? nullptr : reinterpret_cast<void*>(static_cast<std::intptr_t>(fd) + 1);
}

int Descriptor(void* handle) {
  return static_cast<int>(reinterpret_cast<std::intptr_t>(handle) - 1);
}

}  // namespace

// POSIX has no share modes; the exclusive and the shared open differ only on Windows.
TFileHandle TFileHandle::OpenExclusive(const std::string& path) {
  return OpenRead(path);
}

TFileHandle TFileHandle::OpenRead(const std::string& path) {
  return TFileHandle(FromDescriptor(open(path.c_str(), O_RDONLY | O_CLOEXEC)));
}

TFileHandle TFileHandle::Create(const std::string& path) {
  return TFileHandle(
      FromDescriptor(open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666)));
}

TFileHandle TFileHandle::CreateNew(const std::string& path) {
  return TFileHandle(
      FromDescriptor(open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666)));
}

bool TFileHandle::Read(void* buffer, std::uint32_t size, std::uint32_t* read) {
  const ssize_t n = ::read(Descriptor(handle_), buffer, size);
  *read = n > 0 ? static_cast<std::uint32_t>(n) : 0;
  return n >= 0;
}

bool TFileHandle::Write(const void* buffer, std::uint32_t size) {
  const std::uint32_t allowed = ClaimDiskSpace(size);
  const char* bytes = static_cast<const char*>(buffer);
  for (std::uint32_t left = allowed; left > 0;) {
    const ssize_t n = ::write(Descriptor(handle_), bytes, left);
    if (n <= 0) return false;
    bytes += n;
    left -= static_cast<std::uint32_t>(n);
  }
  if (allowed < size) errno = ENOSPC;
  return allowed == size;
}

bool TFileHandle::Flush() {
  return fsync(Descriptor(handle_)) == 0;
}

std::int64_t TFileHandle::Size() const {
  struct stat info;
  return fstat(Descriptor(handle_), &info) == 0 ? static_cast<std::int64_t>(info.st_size) : -1;
}

bool TFileHandle::GetIdentity(Identity* identity) const {
  struct stat info;
  if (fstat(Descriptor(handle_), &info) != 0) return false;
  identity->Volume = static_cast<std::uint32_t>(info.st_dev);
  identity->Index = static_cast<std::uint64_t>(info.st_ino);
  identity->IndexHigh = 0;
  return true;
}

void TFileHandle::Close() {
  if (handle_) close(Descriptor(handle_));
  handle_ = nullptr;
}

std::int64_t FileGetAttr(const std::string& path) {
  struct stat info;
  if (stat(path.c_str(), &info) != 0) return -1;
  std::int64_t attributes = S_ISDIR(info.st_mode) ? faDirectory : faArchive;
  if ((info.st_mode & S_IWUSR) == 0) attributes |= faReadOnly;
  return attributes;
}

bool FileSetAttr(const std::string& path, std::uint32_t attributes) {
  struct stat info;
  if (stat(path.c_str(), &info) != 0) return false;
  const mode_t writable = S_IWUSR | S_IWGRP | S_IWOTH;
  const mode_t mode = (attributes & faReadOnly) ? info.st_mode & ~writable : info.st_mode | S_IWUSR;
  return chmod(path.c_str(), mode) == 0;
}

bool FileExists(const std::string& path) {
  const std::int64_t attributes = FileGetAttr(path);
  return attributes >= 0 && (attributes & faDirectory) == 0;
}

bool DirectoryExists(const std::string& path) {
  const std::int64_t attributes = FileGetAttr(path);
  return attributes >= 0 && (attributes & faDirectory) != 0;
}

bool DeleteFileAt(const std::string& path) {
  return unlink(path.c_str()) == 0;
}

bool RemoveDir(const std::string& path) {
  return rmdir(path.c_str()) == 0;
}

bool ReplaceFileWith(const std::string& from, const std::string& to) {
  return rename(from.c_str(), to.c_str()) == 0;
}

bool ListFolder(const std::string& pattern, std::uint32_t mask, std::vector<TSearchRec>* entries,
                const TKeepGoing& keepGoing) {
  entries->clear();
  // Only the pattern "*" is needed natively: the folder is everything before it.
  const std::string folder = pattern.substr(0, pattern.find_last_of('/') + 1);
  DIR* dir = opendir(folder.empty() ? "." : folder.c_str());
  if (!dir) return false;
  for (std::size_t seen = 1; dirent* entry = readdir(dir); ++seen) {
    if (keepGoing && seen % kListingCheckEvery == 0 && !keepGoing()) break;
    const std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    struct stat info;
    // Relative to the open folder: the folder's path is not walked again for each entry.
    if (fstatat(dirfd(dir), name.c_str(), &info, 0) != 0) continue;
    // A name that starts with a dot is what a hidden file is here.
    std::uint32_t attr = S_ISDIR(info.st_mode)   ? faDirectory
                         : S_ISREG(info.st_mode) ? faArchive
                                                 : faSysFile;
    if (name[0] == '.') attr |= faHidden;
    if ((attr & (faHidden | faSysFile | faVolumeID | faDirectory) & ~mask) != 0) continue;
    TSearchRec rec;
    rec.Name = name;
    rec.Attr = attr;
    rec.Size = static_cast<std::int64_t>(info.st_size);
    // The entry's status follows links, as opening the file does: it is the file's own.
    rec.Identity = {static_cast<std::uint32_t>(info.st_dev),
                    static_cast<std::uint64_t>(info.st_ino), 0};
    rec.Identified = true;
    entries->push_back(std::move(rec));
  }
  closedir(dir);
  return true;
}

bool ListFolderWithIdentities(const std::string& folder, std::uint32_t mask,
                              std::vector<TSearchRec>* entries, const TKeepGoing& keepGoing) {
  std::string pattern = folder;
  if (pattern.empty() || pattern.back() != '/') pattern += '/';
  return ListFolder(pattern + "*", mask, entries, keepGoing);
}

std::string ExpandFileName(const std::string& path) {
  if (path.empty() || path[0] == '/') return path;
  char buffer[4096];
  const char* cwd = getcwd(buffer, sizeof buffer);
  return cwd ? std::string(cwd) + "/" + path : path;
}

std::uint32_t LastOSError() {
  return static_cast<std::uint32_t>(errno);
}
