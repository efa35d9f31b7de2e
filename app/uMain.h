// The main window: the folder list, the comparison that finds files of identical content,
// and the result list of pairs.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ActnList.h"
#include "ComCtrls.h"
#include "ExtCtrls.h"
#include "FileCtrl.h"
#include "FolderScan.h"
#include "Forms.h"
#include "Grids.h"
#include "ImgList.h"
#include "Menus.h"
#include "PairRows.h"
#include "StdCtrls.h"
#include "Taskbar.h"
#include "deVadirazaUn.h"

// Paces the processing of pending events during a comparison: processing them costs more
// than reading a small file, so they wait for an interval of work, short enough that the
// window stays responsive and a stop is seen at once.
class TEventPacer {
 public:
  static constexpr std::chrono::milliseconds kInterval{15};
  void Restart() { due_ = std::chrono::steady_clock::now() + interval_; }
  bool Due() const { return std::chrono::steady_clock::now() >= due_; }
  // Tests set 0, so that events are processed at every look, however fast the disk is.
  void SetInterval(std::chrono::milliseconds interval) { interval_ = interval; }

 private:
  std::chrono::milliseconds interval_ = kInterval;
  std::chrono::steady_clock::time_point due_;
};

// The program's messages, loaded from the string table each time they are shown.
extern const TResStringRec SWarningTitle;       // 65252
extern const TResStringRec SStopCompare;        // 65253
extern const TResStringRec SNoFolders;          // 65254
extern const TResStringRec SComparingFiles;     // 65255
extern const TResStringRec SPairsFound;         // 65256
extern const TResStringRec SStartCompare;       // 65257
extern const TResStringRec SBrowsingFolder;     // 65258
extern const TResStringRec SConfirmDelete;      // 65259
extern const TResStringRec SFolderNotFound;     // 65260
extern const TResStringRec SDeleteLastCopy;     // 65261

struct TReadProgress;

class TMainForm : public TForm {
  DECLARE_CLASS(TMainForm, TForm)
 public:
  explicit TMainForm(TComponent* owner);
  ~TMainForm() override;

  TLabel* lFolders = nullptr;
  TButton* bAddFolder = nullptr;
  TMemo* mmDirs = nullptr;
  TLabel* lFileList = nullptr;
  TButton* btnCompare = nullptr;
  TButton* btnExit = nullptr;
  TPanel* pInfo = nullptr;
  TLabel* lCopyright = nullptr;
  TFileListBox* FLB = nullptr;
  TStaticText* stInfo = nullptr;
  TStringGrid* sgFiles = nullptr;
  TStaticText* stKeyHint = nullptr;
  TButton* btnClear = nullptr;
  TStaticText* stCount = nullptr;
  TCheckBox* cbConfirmDelete = nullptr;
  TdeVadirazaTranslator* deVadirazaTranslator = nullptr;
  TdeVadirazaManager* deVadirazaManager = nullptr;
  TMainMenu* MainMenu = nullptr;
  TActionList* ActionList = nullptr;
  TAction* aAddFolder = nullptr;
  TMenuItem* N1 = nullptr;
  TMenuItem* N2 = nullptr;
  TAction* aClearFolderList = nullptr;
  TMenuItem* N3 = nullptr;
  TAction* aCompare = nullptr;
  TAction* aDeleteFile = nullptr;
  TMenuItem* N4 = nullptr;
  TMenuItem* N5 = nullptr;
  TMenuItem* N6 = nullptr;
  TMenuItem* Language1 = nullptr;
  TAction* aClose = nullptr;
  TImageList* Images = nullptr;
  TMenuItem* N7 = nullptr;
  // The bytes of the comparison read so far, on the info panel and on the taskbar button.
  TProgressBar* pbProgress = nullptr;

  // Set when aCompare runs again while a comparison reads files.
  bool StopRequested = false;
  // Set when the window is closed while a comparison runs.
  bool CloseRequested = false;
  // The files of the running comparison, in the order of the folder list and the listings.
  std::unique_ptr<std::vector<TFileRec>> FileList;
  TEventPacer EventPacer;
  TTaskbarProgress TaskbarProgress{this};
  // The pairs that the last comparison listed: the result list shows its rows from them,
  // and a deletion looks in their classes for another copy of the file it removes.
  TPairRows PairRows;
  // The remembered language: read when the window shows, replaced by a pick from the
  // language menu, written when the window closes.
  std::string SavedLang;

  void FormShow(TObject* Sender);
  void FormClose(TObject* Sender, TCloseAction& Action);
  void FormResize(TObject* Sender);
  void aCompareExecute(TObject* Sender);
  void aAddFolderExecute(TObject* Sender);
  void aClearFolderListExecute(TObject* Sender);
  void aDeleteFileExecute(TObject* Sender);
  void aCloseExecute(TObject* Sender);
  void sgFilesKeyDown(TObject* Sender, std::uint16_t& Key, TShiftState Shift);
  void LanguageItemClick(TObject* Sender);

  // Read and write SavedLang in the settings file IniDir + "Twinseek.ini".
  void LoadSettings();
  void SaveSettings();

  // Adds a folder to the folder list unless it stands there already, and with the picker's
  // check box ticked also all of its subfolders.
  void AddFolder(const std::string& Path);
  // Lists every folder of the folder list into FileList; raises the folder error.
  void ScanFolders();
  // Reads one file whole and appends its record with its checksum, or nothing when it
  // cannot be read whole. The comparison does not need it: it opens only files that may pair.
  void AddFileRecord(const std::string& path);
  // Whether records I and J have equal size and checksum.
  bool SameContent(int I, int J) const;
  // Deletes the file named by the selected cell, after the confirmation when it is asked
  // for, and blanks every cell that names it. The last copy of a content is deleted only
  // after a question of its own, also when no confirmation is asked for.
  void DeleteSelectedFile();
  // Whether the file at path exists and no other file of its class is still listed, still
  // there and still identical to it byte for byte.
  bool IsLastCopy(const std::string& path) const;

 private:
  bool FolderListIsEmpty() const;
  void ResetResultList();
  void ScanFolder(const std::string& line);
  // Whether the window is closing: the Exit button's close result, a close of any other
  // kind during the comparison, or the message loop's end.
  bool Closing() const;
  bool ReadingShouldEnd() const;
  void ProcessEventsOnBudget();
  void StartProgress();
  void ShowProgress();
  void EndProgress();
  void ListConfirmedPairs();
  void ShowPairRows();
  void FinishComparison();
  // Sets again the texts that the program composed from messages, in the current language.
  void ShowComposedTexts();
  void BlankCellsEqualTo(const std::string& path);
  bool UserAgreesToDelete(const std::string& path);
  bool UserAgreesToDeleteLastCopy(const std::string& path);
  // Which members of the pairs some cell of the result list still shows.
  std::vector<bool> ShownMembers() const;

  // The reading's count of bytes while the confirmation runs, shown on the events' budget.
  const TReadProgress* readProgress_ = nullptr;
};

extern TMainForm* MainForm;
// The folder of the settings file: the program's folder and "INI\". Set when the unit
// starts, before any window exists, and emptied when it ends.
extern std::string IniDir;
// The folder of the language files: the program's folder and "Twinseek.language\". Set and
// emptied with IniDir.
extern std::string LanguageDir;
void InitializeUMain();
void FinalizeUMain();
// True from the start of a comparison until its last step.
extern bool CompareRunning;
