// Prints how much memory the in-memory INI store of a large language file holds, as a
// multiple of the file's size: once for a file of many one-line sections, the worst case,
// and once for one section of many keys, the shape of a real language file.
#include <windows.h>
#include <psapi.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "IniFiles.h"

namespace {
constexpr std::size_t kFileSize = 4u << 20;

std::string ManySections() {
  std::string text;
  for (int i = 0; text.size() < kFileSize; ++i) text += "[s" + std::to_string(i) + "]\r\nk=v\r\n";
  return text;
}

std::string ManyKeys() {
  std::string text = "[TMainForm]\r\n";
  for (int i = 0; text.size() < kFileSize; ++i)
    text += "k" + std::to_string(i) + "=value number " + std::to_string(i) + "\r\n";
  return text;
}

std::size_t ResidentBytes() {
  PROCESS_MEMORY_COUNTERS_EX counters = {};
  counters.cb = sizeof counters;
  GetProcessMemoryInfo(GetCurrentProcess(), reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&counters),
                       sizeof counters);
  return counters.WorkingSetSize;
}

void Measure(const char* shape, const std::string& text) {
  const std::string path = "store-memory-bench.lng";
  { std::ofstream(path, std::ios::binary) << text; }
  const std::size_t before = ResidentBytes();
  TMemIniFile store(path);
  // Looking a name up builds the indexes of sections and keys, as a translation does.
  store.ReadString("TMainForm", "k5", "");
  store.ReadString("s5", "k", "");
  // The working set, since Wine reports no private bytes; freed pages may stay in it, so the
  // figure is an upper bound.
  const double held = static_cast<double>(ResidentBytes() - before);
  std::printf("%-24s %10.1f %12.1f %8.1f\n", shape, text.size() / 1048576.0, held / 1048576.0,
              held / static_cast<double>(text.size()));
  DeleteFileA(path.c_str());
}
}  // namespace

int main() {
  std::printf("%-24s %10s %12s %8s\n", "file", "size (MiB)", "held (MiB)", "ratio");
  Measure("one-line sections", ManySections());
  Measure("one section of keys", ManyKeys());
}
