// Prints how long the main window takes over a long folder list: reading every line as the
// comparison does, and adding a picked folder with its subfolders. First over the folder list's
// edit alone, its lines kept as the toolkit keeps them beside the way they were read before
// (the edit's whole text split again for every count and every line, which made a long list
// quadratic); then in the main window itself: the comparison of one empty folder listed many
// times, and the picker's folder added to the list.
//
//   folder_list_bench.exe [LINES...]      (default 4000 10000)
//
// The old way runs for lists of up to 4,000 lines only: beyond, it takes minutes.
#include <windows.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "BenchProgram.h"
#include "StdCtrls.h"

namespace {

constexpr int kMaxOldWayLines = 4000;
constexpr int kSubfolders = 10;

template <class F>
double Seconds(F f) {
  auto start = std::chrono::steady_clock::now();
  f();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The lines of the edit as they were read before the toolkit kept them: every count and every
// line splits the edit's whole text again.
class TResplittingLines : public TStrings {
 public:
  explicit TResplittingLines(TMemo* memo) : memo_(memo) {}
  int Count() const override { return static_cast<int>(Split().size()); }
  std::string Get(int index) const override { return Split().at(index); }
  void Insert(int index, const std::string& s) override {
    std::vector<std::string> lines = Split();
    lines.insert(lines.begin() + index, s);
    SetLines(lines);
  }
  void Delete(int index) override {
    std::vector<std::string> lines = Split();
    lines.erase(lines.begin() + index);
    SetLines(lines);
  }
  void Clear() override { memo_->SetText(""); }
  void SetLines(const std::vector<std::string>& lines) override { memo_->Lines()->SetLines(lines); }

 private:
  std::vector<std::string> Split() const {
    TStringList lines;
    lines.SetText(memo_->GetText());
    return lines.Lines();
  }
  TMemo* memo_;
};

// Reads the lines as the comparison does: the count asked again before every line, since
// the user may shorten the list meanwhile.
std::size_t ReadLineByLine(const TStrings& lines) {
  std::size_t characters = 0;
  const int count = lines.Count();
  for (int i = 0; i < count; ++i)
    characters += (i < lines.Count() ? lines.Get(i) : std::string()).size();
  return characters;
}

std::string TempPath() {
  char buffer[MAX_PATH];
  DWORD n = GetTempPathA(MAX_PATH, buffer);
  return std::string(buffer, n);
}

// A folder with kSubfolders empty subfolders, the one the picker adds.
std::string MakePickedFolder(const std::string& root) {
  std::string picked = root + "picked";
  CreateDirectoryA(picked.c_str(), nullptr);
  for (int i = 0; i < kSubfolders; ++i)
    CreateDirectoryA((picked + "\\sub" + std::to_string(i)).c_str(), nullptr);
  return picked;
}

void RemovePickedFolder(const std::string& picked) {
  for (int i = 0; i < kSubfolders; ++i)
    RemoveDirectoryA((picked + "\\sub" + std::to_string(i)).c_str());
  RemoveDirectoryA(picked.c_str());
}

// Distinct folder lines, so that the added folder's lines are compared with all of them.
std::vector<std::string> FolderLines(int count) {
  std::vector<std::string> lines;
  for (int i = 0; i < count; ++i)
    lines.push_back("C:\\Users\\Someone\\Pictures\\" + std::to_string(2000 + i % 25) +
                    "\\Holiday " + std::to_string(i) + "\\");
  return lines;
}

struct TFigures {
  double Set = 0, Read = 0, Add = 0;
};

TFigures TimeEdit(TMemo* memo, TStrings* lines, int count, const std::string& picked) {
  TFigures figures;
  const std::vector<std::string> folderLines = FolderLines(count);
  figures.Set = Seconds([&] { lines->SetLines(folderLines); });
  figures.Read = Seconds([&] { ReadLineByLine(*lines); });
  figures.Add = Seconds([&] { AddFolderTo(lines, picked, true); });
  return figures;
}

TFigures TimeWindow(int count, const std::string& emptyFolder, const std::string& picked) {
  TFigures figures;
  MainForm->mmDirs->Lines()->SetLines(std::vector<std::string>(count, emptyFolder));
  Application->ProcessMessages();
  figures.Read = Seconds([] { MainForm->aCompare->Execute(); });
  const std::vector<std::string> folderLines = FolderLines(count);
  figures.Set = Seconds([&] { MainForm->mmDirs->Lines()->SetLines(folderLines); });
  Application->ProcessMessages();
  frmSelectDir->cbIncludeSubDirs->SetChecked(true);
  figures.Add = Seconds([&] { MainForm->AddFolder(picked); });
  return figures;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<int> counts;
  for (int i = 1; i < argc; ++i) counts.push_back(std::atoi(argv[i]));
  if (counts.empty()) counts = {4000, 10000};
  const std::string root = TempPath();
  const std::string picked = MakePickedFolder(root);
  const std::string emptyFolder = root + "empty-folder\\";
  CreateDirectoryA(emptyFolder.c_str(), nullptr);
  int exitCode = 0;
  TBenchProgram program;
  try {
    program.Start();
    // An edit like the window's folder list on a form of its own, so that the list is untouched.
    TForm form(nullptr);
    auto* memo = new TMemo(&form);
    memo->SetParent(&form);
    memo->SetBounds(0, 0, 185, 131);
    memo->SetWordWrap(false);
    memo->SetScrollBars(ssVertical);
    form.Show();
    TResplittingLines oldLines(memo);

    std::printf("%-8s %-34s %12s %12s %12s\n", "lines", "", "set all (s)", "read all (s)",
                "add one (s)");
    for (int count : counts) {
      TFigures kept = TimeEdit(memo, memo->Lines(), count, picked);
      std::printf("%-8d %-34s %12.4f %12.4f %12.4f\n", count, "edit, lines kept", kept.Set,
                  kept.Read, kept.Add);
      if (count <= kMaxOldWayLines) {
        TFigures old = TimeEdit(memo, &oldLines, count, picked);
        std::printf("%-8d %-34s %12.4f %12.4f %12.4f\n", count, "edit, text split for every line",
                    old.Set, old.Read, old.Add);
        std::printf("%-8d %-34s %12s %12.0f %12.0f\n", count, "old / kept", "",
                    old.Read / kept.Read, old.Add / kept.Add);
      }
      TFigures window = TimeWindow(count, emptyFolder, picked);
      std::printf("%-8d %-34s %12.4f %12.4f %12.4f\n", count, "main window: compare, add folder",
                  window.Set, window.Read, window.Add);
      std::fflush(stdout);
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "error: %s\n", e.what());
    exitCode = 1;
  }
  RemovePickedFolder(picked);
  RemoveDirectoryA(emptyFolder.c_str());
  return program.Failed() ? 1 : exitCode;
}
