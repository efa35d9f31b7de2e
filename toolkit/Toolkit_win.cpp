// Start and end of the toolkit: the classes that form resources may name, the constants they
// may use, the application object and the screen; and form resources embedded in the exe.
#include <windows.h>

#include "ActnList.h"
#include "ComCtrls.h"
#include "Consts.h"
#include "DirCtrls.h"
#include "ExtCtrls.h"
#include "FileCtrl.h"
#include "FormReader.h"
#include "Forms.h"
#include "Grids.h"
#include "ImgList.h"
#include "Menus.h"
#include "StdCtrls.h"

// Finds a named raw-data resource in the executable's own module, loads it and hands its bytes
// with the name to ReadComponentText; a missing or unloadable resource throws EReadError naming
// it.
void ReadComponentResource(TComponent* root, const std::string& resourceName) {
  HMODULE module = GetModuleHandleW(nullptr);
  HRSRC info = FindResourceA(module, resourceName.c_str(), MAKEINTRESOURCEA(10));  // RT_RCDATA
  HGLOBAL data = info ? LoadResource(module, info) : nullptr;
  if (!data) throw EReadError(LoadResFmt(&SFormResourceNotFound, {resourceName}));
  const char* bytes = static_cast<const char*>(LockResource(data));
  // Resource data carries no terminating zero, so SizeofResource bounds the copy.
  ReadComponentText(root, std::string(bytes, SizeofResource(module, info)), resourceName);
}

namespace {
void RegisterConstants() {
  const std::pair<const char*, long long> constants[] = {
      {"clBlack", clBlack},         {"clMaroon", clMaroon},     {"clRed", clRed},
      {"clWhite", clWhite},         {"clFuchsia", clFuchsia},   {"clNone", clNone},
      {"clBtnFace", clBtnFace},     {"clWindow", clWindow},     {"clWindowText", clWindowText},
      {"clHighlight", clHighlight}, {"clGrayText", clGrayText}, {"clBtnShadow", clBtnShadow},
      {"DEFAULT_CHARSET", 1},       {"ANSI_CHARSET", 0},        {"RUSSIAN_CHARSET", 204},
  };
  // Each name becomes an integer that form text may use in place of the number.
  for (const auto& [name, value] : constants) RegisterIntegerConstant(name, value);
}
}  // namespace

void InitToolkit() {
  // Form resources can name only classes registered here, so this runs before any form is read.
  RegisterClasses({&TLabel::StaticClass(), &TStaticText::StaticClass(), &TButton::StaticClass(),
                   &TCheckBox::StaticClass(), &TMemo::StaticClass(), &TListBox::StaticClass(),
                   &TFileListBox::StaticClass(), &TPanel::StaticClass(), &TMainMenu::StaticClass(),
                   &TMenuItem::StaticClass(), &TActionList::StaticClass(), &TAction::StaticClass(),
                   &TImageList::StaticClass(), &TStringGrid::StaticClass(),
                   &TDriveComboBox::StaticClass(), &TDirectoryListBox::StaticClass(),
                   &TStatusBar::StaticClass(), &TProgressBar::StaticClass()});
  RegisterConstants();
  // Repeated calls keep the existing Application and Screen rather than replacing them.
  if (!Application) Application = new TApplication(nullptr);
  if (!Screen) Screen = new TScreen(nullptr);
}

// Nulling each global lets a later InitToolkit create fresh objects; deleting null is harmless if
// InitToolkit never ran.
void DoneToolkit() {
  delete Application;
  Application = nullptr;
  delete Screen;
  Screen = nullptr;
}
