// The file list over the toolkit's folder listing.
#include "FileCtrl.h"

#include "FileSys.h"

// Only Mask is registered as a property; the folder is set through SetDirectory.
const TClassInfo& TFileListBox::StaticClass() {
  static const TClassInfo info =
      TClassBuilder<TFileListBox>("TFileListBox", TCustomListBox::StaticClass())
          .Creatable()
          .String("Mask", &TFileListBox::Mask, &TFileListBox::SetMask);
  return info;
}

TFileListBox::TFileListBox(TComponent* owner) : TCustomListBox(owner) {
  // The names are kept sorted, and a name listed twice stays twice.
  items_->SetSorted(true);
  items_->SetDuplicates(TDuplicates::dupAccept);
}

namespace {
std::string NormalFolder(const std::string& folder) {
  std::string full = ExpandFileName(folder);
  // A drive root keeps its separator ("C:\"); any other path loses it, so "C:\Data\" becomes
  // "C:\Data".
  bool driveRoot = full.size() == 3 && full[1] == ':';
  return driveRoot ? full : ExcludeTrailingPathDelimiter(full);
}
}  // namespace

void TFileListBox::SetDirectory(const std::string& folder) {
  std::string full = NormalFolder(folder);
  constexpr std::uint32_t kPathNotFound = 3;  // the system's error code
  // Thrown before directory_ changes, so the previous folder and list remain.
  if (full.empty() || !DirectoryExists(full)) throw EInOutError(FileErrorText(kPathNotFound));
  directory_ = full;
  Update();
}

void TFileListBox::SetMask(const std::string& value) {
  if (value == mask_) return;
  mask_ = value;
  // Before any folder is set there is nothing to list again.
  if (!directory_.empty()) Update();
}

void TFileListBox::Update() {
  std::vector<TSearchRec> entries;
  // A mask of 0 leaves out hidden, system and directory entries; on failure the items stay as they
  // were.
  if (!ListFolder(IncludeTrailingPathDelimiter(directory_) + mask_, 0, &entries))
    throw EInOutError(FileErrorText(LastOSError()));
  std::vector<std::string> names;
  names.reserve(entries.size());
  for (const TSearchRec& e : entries) names.push_back(e.Name);
  items_->SetLines(names);
}
