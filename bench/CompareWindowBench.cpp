// Times the main window's comparison as the compare button runs it, over the folder lines of a
// file, and writes the rows it lists, so that a script can check them against another tool's
// pairs. The window starts as the program starts it: the units in their order, the forms from
// their resources, the main window shown.
//
//   compare_window_bench.exe FOLDER_LINES_FILE ROWS_FILE
//
// Prints one line: "seconds=S rows=N idle_mib=I peak_mib=P", the comparison's time and the
// working set before it and at its peak. The rows file is "#paths K", K paths, "#pairs N" and
// N lines "I<TAB>J" of indices into the paths: the rows of a group of 10,000 identical files
// would take gigabytes as text.
#include <windows.h>
// after windows.h, which it needs
#include <psapi.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <unordered_map>
#include <vector>

#include "Forms.h"
#include "ProgramUnits.h"
#include "uMain.h"
#include "uSelDir.h"

namespace {

bool ReadLines(const char* fileName, std::vector<std::string>* lines) {
  std::ifstream in(fileName, std::ios::binary);
  if (!in) return false;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines->push_back(line);
  }
  return true;
}

struct TWorkingSet {
  double Current = 0, Peak = 0;  // MiB
};

TWorkingSet WorkingSet() {
  PROCESS_MEMORY_COUNTERS counters = {};
  counters.cb = sizeof counters;
  GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters);
  return {counters.WorkingSetSize / 1048576.0, counters.PeakWorkingSetSize / 1048576.0};
}

// The result list holds one empty row when nothing pairs.
int ListedRows(const TStringGrid* grid) {
  bool none = grid->RowCount() == 1 && grid->Cells(0, 0).empty() && grid->Cells(1, 0).empty();
  return none ? 0 : grid->RowCount();
}

bool WriteRows(const TStringGrid* grid, const char* fileName) {
  const int rows = ListedRows(grid);
  std::unordered_map<std::string, int> indexOf;
  std::vector<const std::string*> paths;
  std::vector<std::pair<int, int>> pairs;
  pairs.reserve(rows);
  auto index = [&](const std::string& path) {
    auto [it, added] = indexOf.try_emplace(path, static_cast<int>(paths.size()));
    if (added) paths.push_back(&it->first);
    return it->second;
  };
  for (int r = 0; r < rows; ++r) {
    int left = index(grid->Cells(0, r));
    pairs.emplace_back(left, index(grid->Cells(1, r)));
  }
  std::ofstream out(fileName, std::ios::binary);
  out << "#paths " << paths.size() << '\n';
  for (const std::string* path : paths) out << *path << '\n';
  out << "#pairs " << pairs.size() << '\n';
  for (const auto& [left, right] : pairs) out << left << '\t' << right << '\n';
  return static_cast<bool>(out.flush());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: compare_window_bench.exe FOLDER_LINES_FILE ROWS_FILE\n");
    return 2;
  }
  std::vector<std::string> folderLines;
  if (!ReadLines(argv[1], &folderLines)) {
    std::fprintf(stderr, "cannot read %s\n", argv[1]);
    return 2;
  }
  int exitCode = 0;
  TProgramUnits units;
  try {
    units.Start();
    Application->Initialize();
    // A message box would wait for a click that never comes; the error is printed instead.
    Application->OnException = [&](TObject*, const std::exception& e) {
      std::fprintf(stderr, "error during the comparison: %s\n", e.what());
      exitCode = 1;
    };
    Application->CreateForm(&MainForm);
    Application->CreateForm(&frmSelectDir);
    MainForm->Show();
    Application->ProcessMessages();
    MainForm->mmDirs->Lines()->SetLines(folderLines);
    Application->ProcessMessages();
    const TWorkingSet idle = WorkingSet();
    const auto start = std::chrono::steady_clock::now();
    MainForm->aCompare->Execute();
    // Until the list shows its first rows.
    Application->ProcessMessages();
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const TWorkingSet after = WorkingSet();
    std::printf("seconds=%.4f rows=%d idle_mib=%.1f peak_mib=%.1f\n", seconds,
                ListedRows(MainForm->sgFiles), idle.Current, after.Peak);
    if (!WriteRows(MainForm->sgFiles, argv[2])) {
      std::fprintf(stderr, "cannot write %s\n", argv[2]);
      exitCode = 1;
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "error: %s\n", e.what());
    exitCode = 1;
  }
  std::fflush(stdout);
  if (Application) Application->DestroyForms();
  units.End();
  return exitCode;
}
