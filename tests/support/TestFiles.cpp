// Fixture folders over Win32.
#include "TestFiles.h"

#include <windows.h>

#include <atomic>
#include <cstdlib>
#include <stdexcept>

#include "FileSys.h"
#include "SysUtils.h"

namespace {
// GetTempPathA ends the path with a backslash, and n is the count of characters written. The
// trailing backslash is stripped so that later joins add exactly one.
std::string TempRoot() {
  char buffer[MAX_PATH];
  DWORD n = GetTempPathA(MAX_PATH, buffer);
  return ExcludeTrailingPathDelimiter(std::string(buffer, n));
}
}  // namespace

TempFolder::TempFolder() {
  // The counter is shared by every TempFolder in the process. Together with the process ID, it
  // keeps names apart across tests and across parallel test programs.
  static std::atomic<int> counter{0};
  path_ = TempRoot() + "\\twinseek-test-" + std::to_string(GetCurrentProcessId()) + "-" +
          std::to_string(counter++);
  // Removes anything left behind by an earlier run that had the same process ID and number.
  RemoveTree(path_);
  if (!ForceDirectories(path_)) throw std::runtime_error("cannot create " + path_);
}

TempFolder::~TempFolder() { RemoveTree(path_); }

std::string TempFolder::Write(const std::string& name, const std::string& bytes) const {
  std::string path = *this / name;
  // The result is not checked, because a folder that could not be made makes WriteWholeFile throw.
  ForceDirectories(ExtractFilePath(path));
  WriteWholeFile(path, bytes);
  return path;
}

std::string TempFolder::MakeFolder(const std::string& name) const {
  std::string path = *this / name;
  if (!ForceDirectories(path)) throw std::runtime_error("cannot create " + path);
  return path;
}

std::string MakeDeepFolder(const std::string& base, std::size_t length) {
  std::string path = base;
  // Each level adds "\level N " plus 40 characters, 49 characters for one-digit N. For example, a
  // 100-character base with length 300 grows 149, 198, 247, 296, 345, so the result can overshoot
  // by up to one level.
  for (int level = 1; path.size() < length; ++level)
    path += "\\level " + std::to_string(level) + " " + std::string(40, 'd');
  if (!ForceDirectories(path)) throw std::runtime_error("cannot create " + path);
  return path;
}

std::string ReadWholeFile(const std::string& path) {
  TFileHandle file = TFileHandle::OpenRead(path);
  if (!file.IsOpen()) throw std::runtime_error("cannot open " + path);
  std::string bytes;
  char buffer[65536];
  std::uint32_t n;
  while (file.Read(buffer, sizeof buffer, &n) && n > 0) bytes.append(buffer, n);
  return bytes;
}

void WriteWholeFile(const std::string& path, const std::string& bytes) {
  TFileHandle file = TFileHandle::Create(path);
  // The size is cast to 32 bits, so the whole file goes through a single Write call.
  if (!file.IsOpen() || !file.Write(bytes.data(), static_cast<std::uint32_t>(bytes.size())))
    throw std::runtime_error("cannot write " + path);
}

void RemoveTree(const std::string& path) {
  std::vector<TSearchRec> entries;
  // If the folder cannot be listed, for instance because it is missing, the loop is skipped and
  // only the removal below is tried.
  if (ListFolder(path + "\\*", faAnyFile, &entries)) {
    for (const TSearchRec& e : entries) {
      if (e.Name == "." || e.Name == "..") continue;
      std::string child = path + "\\" + e.Name;
      // Clears read-only and similar attributes so that the delete or removal below is not
      // refused.
      FileSetAttr(child, FILE_ATTRIBUTE_NORMAL);
      if (e.Attr & faDirectory)
        RemoveTree(child);
      else
        DeleteFileAt(child);
    }
  }
  FileSetAttr(path, FILE_ATTRIBUTE_NORMAL);
  RemoveDir(path);
}

std::string ArtifactFolder() {
  const char* folder = std::getenv("TWINSEEK_ARTIFACTS");
  // An empty TWINSEEK_ARTIFACTS is treated as unset.
  std::string path = folder && *folder ? folder : TempRoot() + "\\twinseek-artifacts";
  // The build passes a Unix path; Wine maps the root of the Unix file system to Z:.
  if (!path.empty() && path[0] == '/') {
    for (char& c : path)
      if (c == '/') c = '\\';
    // For example, "/tmp/a" becomes "Z:\tmp\a".
    path = "Z:" + path;
  }
  ForceDirectories(path);
  return path;
}
