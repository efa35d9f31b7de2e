// twinseek_engine FOLDER_LINES_FILE PAIRS_FILE: the comparison of the main window, natively,
// over one folder per line, writing the pairs in the result list's order in the indexed form
// that bench/compare_bench.py reads ("#paths K", K paths, "#pairs N", N lines "I<TAB>J").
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
    for (const TListedFile& file : files)
      records->push_back({PathInFolder(folder, file.Name), static_cast<std::uint64_t>(file.Size)});
  }
  return true;
}

bool WritePairs(const char* file, const std::vector<TFileRec>& records,
                const std::vector<TRecordClass>& classes) {
  std::FILE* out = std::fopen(file, "w");
  if (!out) return false;
  std::fprintf(out, "#paths %zu\n", records.size());
  for (const TFileRec& r : records) std::fprintf(out, "%s\n", r.FileName.c_str());
  std::size_t count = 0;
  for (const TRecordClass& c : classes) count += c.size() * (c.size() - 1) / 2;
  std::fprintf(out, "#pairs %zu\n", count);
  ForEachPair(static_cast<int>(records.size()), classes,
              [&](int i, int j) { std::fprintf(out, "%d\t%d\n", i, j); });
  return std::fclose(out) == 0;
}
}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: twinseek_engine FOLDER_LINES_FILE PAIRS_FILE\n";
    return 2;
  }
  std::vector<std::string> lines;
  if (!ReadLines(argv[1], &lines)) {
    std::cerr << "cannot read " << argv[1] << "\n";
    return 2;
  }
  std::vector<TFileRec> records;
  if (!ScanFolders(lines, &records)) return 1;
  std::vector<TRecordClass> classes;
  TContentConfirmer([] { return true; }).ConfirmAll(records, &classes);
  if (!WritePairs(argv[2], records, classes)) {
    std::cerr << "cannot write " << argv[2] << "\n";
    return 1;
  }
  return 0;
}
