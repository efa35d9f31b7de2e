// The language menu: one menu item per language of the manager's folder, captioned with
// the language's own name and showing its flag.
#pragma once

#include "Classes.h"

class TdeVadirazaManager;
class TMenuItem;
class TImageList;

// Appends to parent one item per language, in the order of the language list: caption
// LangName and hint LangHint of the file's [Lang] section (the identifier and nothing when
// missing), the picture of the icon beside the file when it loads, tag = the language's
// index, and onClick as the click handler. Items that parent holds already stay.
void BuildLanguageMenu(TdeVadirazaManager* manager, TMenuItem* parent, TImageList* images,
                       TNotifyEvent onClick);
