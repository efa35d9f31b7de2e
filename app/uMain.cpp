// The main window's handlers and the comparison.
#include "uMain.h"

#include <algorithm>
#include <climits>
#include <unordered_set>

#include "Dialogs.h"
#include "FileSys.h"
#include "IniFiles.h"
#include "uLang.h"
#include "uSelDir.h"
#include "Twins.h"

RESOURCE_STRING(SWarningTitle, 65252);
RESOURCE_STRING(SStopCompare, 65253);
RESOURCE_STRING(SNoFolders, 65254);
RESOURCE_STRING(SComparingFiles, 65255);
RESOURCE_STRING(SPairsFound, 65256);
RESOURCE_STRING(SStartCompare, 65257);
RESOURCE_STRING(SBrowsingFolder, 65258);
RESOURCE_STRING(SConfirmDelete, 65259);
RESOURCE_STRING(SFolderNotFound, 65260);
RESOURCE_STRING(SDeleteLastCopy, 65261);

TMainForm* MainForm = nullptr;
bool CompareRunning = false;
std::string IniDir;
std::string LanguageDir;

void InitializeUMain() {
  const std::string programFolder = ExtractFilePath(ApplicationFileName());
  IniDir = programFolder + "INI\\";
  LanguageDir = programFolder + "Twinseek.language\\";
}

void FinalizeUMain() {
  IniDir.clear();
  LanguageDir.clear();
}

const TClassInfo& TMainForm::StaticClass() {
  static const TClassInfo info =
      TClassBuilder<TMainForm>("TMainForm", TForm::StaticClass())
          .Field("lFolders", &TMainForm::lFolders)
          .Field("bAddFolder", &TMainForm::bAddFolder)
          .Field("mmDirs", &TMainForm::mmDirs)
          .Field("lFileList", &TMainForm::lFileList)
          .Field("btnCompare", &TMainForm::btnCompare)
          .Field("btnExit", &TMainForm::btnExit)
          .Field("pInfo", &TMainForm::pInfo)
          .Field("lCopyright", &TMainForm::lCopyright)
          .Field("FLB", &TMainForm::FLB)
          .Field("stInfo", &TMainForm::stInfo)
          .Field("sgFiles", &TMainForm::sgFiles)
          .Field("stKeyHint", &TMainForm::stKeyHint)
          .Field("btnClear", &TMainForm::btnClear)
          .Field("stCount", &TMainForm::stCount)
          .Field("cbConfirmDelete", &TMainForm::cbConfirmDelete)
          .Field("deVadirazaTranslator", &TMainForm::deVadirazaTranslator)
          .Field("deVadirazaManager", &TMainForm::deVadirazaManager)
          .Field("MainMenu", &TMainForm::MainMenu)
          .Field("ActionList", &TMainForm::ActionList)
          .Field("aAddFolder", &TMainForm::aAddFolder)
          .Field("N1", &TMainForm::N1)
          .Field("N2", &TMainForm::N2)
          .Field("aClearFolderList", &TMainForm::aClearFolderList)
          .Field("N3", &TMainForm::N3)
          .Field("aCompare", &TMainForm::aCompare)
          .Field("aDeleteFile", &TMainForm::aDeleteFile)
          .Field("N4", &TMainForm::N4)
          .Field("N5", &TMainForm::N5)
          .Field("N6", &TMainForm::N6)
          .Field("Language1", &TMainForm::Language1)
          .Field("aClose", &TMainForm::aClose)
          .Field("Images", &TMainForm::Images)
          .Field("N7", &TMainForm::N7)
          .Field("pbProgress", &TMainForm::pbProgress)
          .Method("FormShow", &TMainForm::FormShow)
          .Method("FormClose", &TMainForm::FormClose)
          .Method("FormResize", &TMainForm::FormResize)
          .Method("aCompareExecute", &TMainForm::aCompareExecute)
          .Method("aAddFolderExecute", &TMainForm::aAddFolderExecute)
          .Method("aClearFolderListExecute", &TMainForm::aClearFolderListExecute)
          .Method("aDeleteFileExecute", &TMainForm::aDeleteFileExecute)
          .Method("aCloseExecute", &TMainForm::aCloseExecute)
          .Method("sgFilesKeyDown", &TMainForm::sgFilesKeyDown)
          .Method("LanguageItemClick", &TMainForm::LanguageItemClick);
  return info;
}

TMainForm::TMainForm(TComponent* owner) : TForm(owner) {}

TMainForm::~TMainForm() {
  // The list's rows come from PairRows, which goes before the list does.
  if (sgFiles) sgFiles->SetCellSource(nullptr);
}

void TMainForm::FormShow(TObject* Sender) {
  // Under visual styles static texts take their parent's background; these two paint
  // their own, so that their coloured text stays readable.
  for (TStaticText* text : {stKeyHint, stInfo})
    text->SetControlStyle((text->ControlStyle() | csOpaque) & ~csParentBackground);
  LoadSettings();
  deVadirazaManager->SetLangsDir(LanguageDir);
  BuildLanguageMenu(deVadirazaManager, Language1, Images,
                    [this](TObject* sender) { LanguageItemClick(sender); });
  deVadirazaManager->SetCurrentLang(SavedLang);
}

void TMainForm::FormClose(TObject* Sender, TCloseAction& Action) {
  // However the window is closed, a comparison in progress ends as the Exit button ends
  // it; otherwise the window would stay on screen, reading, until the last file.
  if (CompareRunning) CloseRequested = true;
  // Settings that cannot be written are reported, and the window closes all the same: a
  // window that refused to close would repeat the message at every attempt.
  try {
    SaveSettings();
  } catch (...) {
    Application->HandleException(this);
  }
}

namespace {
const char kSettingsFile[] = "Twinseek.ini";
const char kSettingsSection[] = "Main";
const char kLangKey[] = "Lang";
const char kDefaultLang[] = "en";
}  // namespace

void TMainForm::LoadSettings() {
  TIniFile settings(IniDir + kSettingsFile);
  SavedLang = settings.ReadString(kSettingsSection, kLangKey, kDefaultLang);
}

void TMainForm::SaveSettings() {
  // A folder that cannot be made shows in the write's error that follows.
  ForceDirectories(IniDir);
  TIniFile settings(IniDir + kSettingsFile);
  settings.WriteString(kSettingsSection, kLangKey, SavedLang);
}

void TMainForm::LanguageItemClick(TObject* Sender) {
  const auto item = static_cast<TComponent*>(Sender);
  SavedLang = deVadirazaManager->GetLangId(static_cast<int>(item->Tag()));
  deVadirazaManager->SetCurrentLang(SavedLang);
  ShowComposedTexts();
}

void TMainForm::ShowComposedTexts() {
  // The language files translate what the forms hold; texts built from messages at run
  // time would otherwise stay in the old language until they are next set. The count is
  // left alone while a comparison runs: the list then holds no final count to show.
  if (CompareRunning) {
    btnCompare->SetCaption(LoadResString(&SStopCompare));
  } else if (!stCount->Caption().empty()) {
    stCount->SetCaption(LoadResFmt(&SPairsFound, {sgFiles->RowCount()}));
  }
}

void TMainForm::FormResize(TObject* Sender) {
  int width = std::max(0, (sgFiles->ClientWidth() - 20) / 2);
  sgFiles->SetColWidths(0, width);
  sgFiles->SetColWidths(1, width);
}

void TMainForm::aAddFolderExecute(TObject* Sender) {
  std::string folder;
  if (SelectFolder(frmSelectDir, folder)) AddFolder(folder);
}

void TMainForm::AddFolder(const std::string& Path) {
  AddFolderTo(mmDirs->Lines(), Path, frmSelectDir->cbIncludeSubDirs->Checked());
}

void TMainForm::aClearFolderListExecute(TObject* Sender) { mmDirs->Lines()->Clear(); }

void TMainForm::aCloseExecute(TObject* Sender) { Close(); }

bool TMainForm::FolderListIsEmpty() const {
  // Lines of nothing but blanks name no folder either.
  for (const std::string& line : mmDirs->Lines()->Lines())
    if (!Trim(line).empty()) return false;
  return true;
}

void TMainForm::ResetResultList() {
  sgFiles->SetCellSource(nullptr);
  PairRows = TPairRows();
  sgFiles->SetRowCount(1);
  sgFiles->SetCells(0, 0, "");
  sgFiles->SetCells(1, 0, "");
}

void TMainForm::aCompareExecute(TObject* Sender) {
  if (CompareRunning) {
    StopRequested = true;
    return;
  }
  CompareRunning = true;
  StopRequested = false;
  CloseRequested = false;
  try {
    btnCompare->SetCaption(LoadResString(&SStopCompare));
    stInfo->Show();
    if (FolderListIsEmpty()) {
      Application->MessageBox(LoadResString(&SNoFolders), LoadResString(&SWarningTitle),
                              kMessageBoxOk | kMessageBoxIconWarning);
    } else {
      ResetResultList();
      StartProgress();
      FileList = std::make_unique<std::vector<TFileRec>>();
      ScanFolders();
      stInfo->SetCaption(LoadResString(&SComparingFiles));
      ListConfirmedPairs();
      FileList.reset();
    }
  } catch (...) {
    FileList.reset();
    FinishComparison();
    throw;
  }
  FinishComparison();
}

void TMainForm::FinishComparison() {
  stInfo->Hide();
  EndProgress();
  bool hasPairs = sgFiles->RowCount() >= 1 && !sgFiles->Cells(0, 0).empty();
  std::string count;
  std::exception_ptr error;
  try {
    if (hasPairs) count = LoadResFmt(&SPairsFound, {sgFiles->RowCount()});
  } catch (...) {
    error = std::current_exception();  // a count text that does not format; reported below
  }
  stCount->SetCaption(count);
  btnCompare->SetCaption(LoadResString(&SStartCompare));
  CompareRunning = false;
  if (error) std::rethrow_exception(error);
}

void TMainForm::ScanFolders() {
  const int lines = mmDirs->Lines()->Count();
  EventPacer.Restart();
  bool listedOne = false;
  for (int i = 0; i < lines; ++i) {
    // A line removed while the files are read counts as an empty one.
    std::string line = i < mmDirs->Lines()->Count() ? mmDirs->Lines()->Get(i) : std::string();
    if (Trim(line).empty()) continue;
    // Events wait between folders, not after the last: from there the confirmation takes them.
    if (listedOne) {
      ProcessEventsOnBudget();
      if (ReadingShouldEnd()) return;
    }
    ScanFolder(line);
    listedOne = true;
  }
}

void TMainForm::ScanFolder(const std::string& line) {
  std::string folder;
  std::vector<TListedFile> files;
  // A folder of many thousand files takes a while to list: a stop or an exit is seen meanwhile,
  // and a listing cut short adds nothing.
  auto keepGoing = [this] {
    ProcessEventsOnBudget();
    return !ReadingShouldEnd();
  };
  if (!EnterFolder(line, &folder) || !ListFolderFiles(folder, &files, keepGoing))
    throw Exception(LoadResFmt(&SFolderNotFound, {line}));
  if (ReadingShouldEnd()) return;
  stInfo->SetCaption(LoadResFmt(&SBrowsingFolder, {folder}));
  // The sizes come from the listing: a file is opened only when another file has its size.
  for (const TListedFile& file : files) FileList->push_back(RecordOf(folder, file));
}

void TMainForm::ProcessEventsOnBudget() {
  if (!EventPacer.Due()) return;
  ShowProgress();
  Application->ProcessMessages();
  EventPacer.Restart();
}

void TMainForm::StartProgress() {
  pbProgress->SetPosition(pbProgress->Min());
  pbProgress->Show();
  TaskbarProgress.SetProgress(0, 0);
}

void TMainForm::ShowProgress() {
  // The listing reads no content: the bar stays empty until the confirmation counts bytes.
  if (!readProgress_) return;
  pbProgress->SetProgress(readProgress_->Done, readProgress_->Total);
  TaskbarProgress.SetProgress(readProgress_->Done, readProgress_->Total);
}

void TMainForm::EndProgress() {
  readProgress_ = nullptr;
  pbProgress->Hide();
  TaskbarProgress.Clear();
}

bool TMainForm::Closing() const {
  return ModalResult() != 0 || CloseRequested || Application->Terminated();
}

bool TMainForm::ReadingShouldEnd() const { return Closing() || StopRequested; }

void TMainForm::AddFileRecord(const std::string& path) {
  try {
    TFileRec record;
    if (ReadFileRecord(path, &record)) FileList->push_back(std::move(record));
  } catch (...) {
    // Any failure with one file skips that file; the scan goes on with the next.
  }
}

bool TMainForm::SameContent(int I, int J) const {
  const TFileRec& a = (*FileList)[I];
  const TFileRec& b = (*FileList)[J];
  return a.Size == b.Size && a.Checksum == b.Checksum;
}

void TMainForm::ListConfirmedPairs() {
  // The program is closing, or a stop ended the listing: nothing more is read.
  if (ReadingShouldEnd()) return;
  const std::vector<TFileRec>& records = *FileList;
  std::vector<TRecordClass> classes;
  EventPacer.Restart();
  TContentConfirmer confirmer([this] {
    ProcessEventsOnBudget();
    return !ReadingShouldEnd();
  });
  readProgress_ = &confirmer.Progress();
  // A stop lists the classes confirmed by then.
  confirmer.ConfirmAll(records, &classes);
  readProgress_ = nullptr;
  // The program is closing: the rows would only hold it up.
  if (Closing()) return;
  PairRows = TPairRows(records, classes);
  ShowPairRows();
}

void TMainForm::ShowPairRows() {
  if (PairRows.Count() == 0) return;
  // Rows beyond the list's reach stay unlisted: their files are in the classes all the same.
  sgFiles->SetRowCount(static_cast<int>(std::min<std::int64_t>(PairRows.Count(), INT_MAX)));
  sgFiles->SetCellSource([this](int col, int row) { return PairRows.Text(col, row); });
}

void TMainForm::sgFilesKeyDown(TObject* Sender, std::uint16_t& Key, TShiftState Shift) {
  // DEL deletes whatever the modifier keys; the key stays for the list's own handling.
  constexpr std::uint16_t kDeleteKey = 46;
  if (Key == kDeleteKey) aDeleteFile->Execute();
}

void TMainForm::aDeleteFileExecute(TObject* Sender) { DeleteSelectedFile(); }

void TMainForm::DeleteSelectedFile() {
  const std::string path = sgFiles->Cells(sgFiles->Col(), sgFiles->Row());
  if (path.empty()) return;
  if (!UserAgreesToDelete(path)) return;
  // A file that is gone, read-only, in use or not a file stays listed; nothing is said.
  if (!DeleteFileAt(path)) return;
  BlankCellsEqualTo(path);
}

bool TMainForm::UserAgreesToDelete(const std::string& path) {
  if (IsLastCopy(path)) return UserAgreesToDeleteLastCopy(path);
  if (!cbConfirmDelete->Checked()) return true;
  if (MessageDlg(LoadResFmt(&SConfirmDelete, {path}), mtConfirmation,
                 MsgDlgButtonsOf({mbYes, mbNo, mbCancel})) != mrYes)
    return false;
  // The other copies may have been deleted or changed while the question was open.
  return !IsLastCopy(path) || UserAgreesToDeleteLastCopy(path);
}

bool TMainForm::UserAgreesToDeleteLastCopy(const std::string& path) {
  return MessageDlg(LoadResFmt(&SDeleteLastCopy, {path}), mtWarning,
                    MsgDlgButtonsOf({mbYes, mbNo}), mbNo) == mrYes;
}

bool TMainForm::IsLastCopy(const std::string& path) const {
  // A name that is no file holds nothing to lose; its deletion fails as it always did.
  if (!FileExists(path)) return false;
  // A path that no class holds (a cell the user typed) has no copy that the program knows of.
  std::vector<bool> shown;
  for (const std::vector<int>& cls : PairRows.Classes()) {
    auto holdsPath = [&](int member) { return PairRows.Path(member) == path; };
    if (std::none_of(cls.begin(), cls.end(), holdsPath)) continue;
    if (shown.empty()) shown = ShownMembers();
    for (int other : cls)
      if (shown[other] && !holdsPath(other) && IsSeparateCopy(path, PairRows.Path(other)))
        return false;
  }
  return true;
}

std::vector<bool> TMainForm::ShownMembers() const {
  // A member shows in the cells of its pairs unless it was deleted, or the user replaced the
  // text of every one of them; and in any cell where the user typed its path. Only the cells
  // set by hand are looked at, whatever the number of rows.
  const int members = PairRows.MemberCount();
  std::vector<int> replaced(members, 0);
  std::unordered_set<std::string> typed;
  for (TGridCoord cell : sgFiles->OwnCells()) {
    if (cell.Y < PairRows.Count()) {
      auto [left, right] = PairRows.MembersAt(cell.Y);
      ++replaced[cell.X == 0 ? left : right];
    }
    typed.insert(sgFiles->Cells(cell.X, cell.Y));
  }
  std::vector<bool> shown(members);
  for (int m = 0; m < members; ++m)
    shown[m] = (!PairRows.Removed(m) && replaced[m] < PairRows.CellsOf(m)) ||
               typed.count(PairRows.Path(m));
  return shown;
}

void TMainForm::BlankCellsEqualTo(const std::string& path) {
  // Letter case counts: another spelling may name another file on a case-sensitive disk.
  PairRows.Remove(path);
  for (TGridCoord cell : sgFiles->OwnCells())
    if (sgFiles->Cells(cell.X, cell.Y) == path) sgFiles->SetCells(cell.X, cell.Y, "");
  sgFiles->Invalidate();
}
