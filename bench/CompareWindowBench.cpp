// Times the main window's comparison as the compare button runs it, over the folder lines of a
// file, and writes the rows it lists, so that a script can check them against another tool's
// pairs. The window starts as the program starts it: the units in their order, the forms from
// their resources, the main window shown.
//
//   compare_window_bench.exe FOLDER_LINES_FILE ROWS_FILE
//
// Prints one line: "seconds=S rows=N idle_mib=I peak_mib=P", the comparison's time and the
// working set before it and at its peak. The rows file holds the classes of identical files
// that the rows are made from: "#paths K", K paths, "#classes N" and N lines "I<TAB>J<TAB>..."
// of indices into the paths; the rows of a group of 10,000 identical files would take
// gigabytes as text.
#include <windows.h>
// after windows.h, which it needs
#include <psapi.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "BenchProgram.h"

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

// The rows come from the classes of identical files (the tests hold them to the order of
// testing every pair); the classes are written, and the rows are checked against them here,
// every row of a list up to a million rows and an even spread of a million beyond that.
bool RowsShowTheClasses(const TStringGrid* grid, const TPairRows& pairs) {
  const int rows = ListedRows(grid);
  if (rows != pairs.Count()) return false;
  const int step = std::max(1, rows / 1000000);
  for (int r = 0; r < rows; r += step)
    if (grid->Cells(0, r) != pairs.Text(0, r) || grid->Cells(1, r) != pairs.Text(1, r))
      return false;
  return true;
}

bool WriteClasses(const TPairRows& pairs, const char* fileName) {
  std::ofstream out(fileName, std::ios::binary);
  out << "#paths " << pairs.MemberCount() << '\n';
  for (int m = 0; m < pairs.MemberCount(); ++m) out << pairs.Path(m) << '\n';
  out << "#classes " << pairs.Classes().size() << '\n';
  for (const std::vector<int>& cls : pairs.Classes()) {
    for (std::size_t i = 0; i < cls.size(); ++i) out << (i ? "\t" : "") << cls[i];
    out << '\n';
  }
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
  TBenchProgram program;
  try {
    program.Start();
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
    if (!RowsShowTheClasses(MainForm->sgFiles, MainForm->PairRows)) {
      std::fprintf(stderr, "the list's rows are not the pairs of the classes\n");
      exitCode = 1;
    }
    if (!WriteClasses(MainForm->PairRows, argv[2])) {
      std::fprintf(stderr, "cannot write %s\n", argv[2]);
      exitCode = 1;
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "error: %s\n", e.what());
    exitCode = 1;
  }
  std::fflush(stdout);
  return program.Failed() ? 1 : exitCode;
}
