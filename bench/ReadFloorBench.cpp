// The floor under the window's comparison: only what any comparison of these folders must do
// at the least, through the same file layer. It lists each folder of a file of folder lines and
// opens, reads whole in 16 KiB blocks and closes each file listed, and prints its time.
//
//   read_floor_bench.exe FOLDER_LINES_FILE
//
// Prints one line: "seconds=S files=N bytes=B".
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "FileSys.h"
#include "SysUtils.h"

namespace {

constexpr std::uint32_t kBlockSize = 16384;
char Block[kBlockSize];

struct TTally {
  long long Files = 0, Bytes = 0;
};

void ReadWhole(const std::string& path, TTally* tally) {
  TFileHandle file = TFileHandle::OpenExclusive(path);
  if (!file.IsOpen()) return;
  std::uint32_t read = 0;
  while (file.Read(Block, kBlockSize, &read) && read > 0) tally->Bytes += read;
  ++tally->Files;
}

// The files of a folder as the window's file list sees them: no folders, hidden or system files.
void ReadFolder(const std::string& folder, TTally* tally) {
  std::vector<TSearchRec> entries;
  const std::string prefix = IncludeTrailingPathDelimiter(folder);
  if (!ListFolder(prefix + "*.*", 0, &entries)) return;
  for (const TSearchRec& entry : entries) ReadWhole(prefix + entry.Name, tally);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: read_floor_bench.exe FOLDER_LINES_FILE\n");
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "cannot read %s\n", argv[1]);
    return 2;
  }
  std::vector<std::string> folders;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!Trim(line).empty()) folders.push_back(line);
  }
  TTally tally;
  const auto start = std::chrono::steady_clock::now();
  for (const std::string& folder : folders) ReadFolder(folder, &tally);
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("seconds=%.4f files=%lld bytes=%lld\n", seconds, tally.Files, tally.Bytes);
  return 0;
}
