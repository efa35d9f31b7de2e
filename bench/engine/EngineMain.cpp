// twinseek_engine [--pairs] FOLDER_LINES_FILE OUT_FILE: the comparison of the main window,
// natively, over one folder per line. It writes the classes of identical files, as the peers
// write their groups ("#paths K", K paths, "#classes N", N lines "I<TAB>J<TAB>..." of record
// indices, ascending, the classes in the order of their first record); with --pairs, the pairs
// in the result list's order in the indexed form of the window bench ("#paths K", K paths,
// "#pairs N", N lines "I<TAB>J"). bench/compare_bench.py reads either.
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "FolderScan.h"
#include "Twins.h"

namespace {
bool ReadLines(const char* file, std::vector<std::string>* lines) {
  std::ifstream in(file);
  if (!in) return false;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty()) lines->push_back(line);
  }
  return true;
}

bool ScanFolders(const std::vector<std::string>& lines, std::vector<TFileRec>* records) {
  for (const std::string& line : lines) {
    std::string folder;
    std::vector<TListedFile> files;
    if (!EnterFolder(line, &folder) || !ListFolderFiles(folder, &files)) {
      std::cerr << "folder not found: " << line << "\n";
      return false;
    }
    for (const TListedFile& file : files) records->push_back(RecordOf(folder, file));
  }
  return true;
}

void WritePaths(std::FILE* out, const std::vector<TFileRec>& records) {
  std::fprintf(out, "#paths %zu\n", records.size());
  for (const TFileRec& r : records) std::fprintf(out, "%s\n", r.FileName.c_str());
}

bool WriteClasses(const char* file, const std::vector<TFileRec>& records,
                  std::vector<TRecordClass> classes) {
  std::FILE* out = std::fopen(file, "w");
  if (!out) return false;
  WritePaths(out, records);
  std::sort(classes.begin(), classes.end());
  std::fprintf(out, "#classes %zu\n", classes.size());
  for (const TRecordClass& c : classes) {
    for (std::size_t m = 0; m < c.size(); ++m) std::fprintf(out, m ? "\t%d" : "%d", c[m]);
    std::fputc('\n', out);
  }
  return std::fclose(out) == 0;
}

bool WritePairs(const char* file, const std::vector<TFileRec>& records,
                const std::vector<TRecordClass>& classes) {
  std::FILE* out = std::fopen(file, "w");
  if (!out) return false;
  WritePaths(out, records);
  std::size_t count = 0;
  for (const TRecordClass& c : classes) count += c.size() * (c.size() - 1) / 2;
  std::fprintf(out, "#pairs %zu\n", count);
  ForEachPair(static_cast<int>(records.size()), classes,
              [&](int i, int j) { std::fprintf(out, "%d\t%d\n", i, j); });
  return std::fclose(out) == 0;
}
}  // namespace

int main(int argc, char** argv) {
  const bool pairs = argc == 4 && std::string(argv[1]) == "--pairs";
  if (argc != 3 && !pairs) {
    std::cerr << "usage: twinseek_engine [--pairs] FOLDER_LINES_FILE OUT_FILE\n";
    return 2;
  }
  const char* linesFile = argv[argc - 2];
  const char* outFile = argv[argc - 1];
  std::vector<std::string> lines;
  if (!ReadLines(linesFile, &lines)) {
    std::cerr << "cannot read " << linesFile << "\n";
    return 2;
  }
  std::vector<TFileRec> records;
  if (!ScanFolders(lines, &records)) return 1;
  std::vector<TRecordClass> classes;
  TContentConfirmer([] { return true; }).ConfirmAll(records, &classes);
  if (!(pairs ? WritePairs(outFile, records, classes)
              : WriteClasses(outFile, records, std::move(classes)))) {
    std::cerr << "cannot write " << outFile << "\n";
    return 1;
  }
  return 0;
}
