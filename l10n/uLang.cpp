// The language menu. The [Lang] section is read through the system's profile routines, as
// plain text: a menu caption is no quoted literal.
#include "uLang.h"

#include "FileSys.h"
#include "ImgList.h"
#include "IniFiles.h"
#include "Menus.h"
#include "deVadirazaUn.h"

namespace {
// The icon's picture in the image list, or -1. A damaged icon, or one the list refuses,
// costs the item its picture and nothing else.
int AddLanguageIcon(TImageList* images, const std::string& iconFile) {
  if (!FileExists(iconFile)) return -1;
  try {
    return images->AddIconFile(iconFile);
  } catch (...) {
    return -1;
  }
}
}  // namespace

void BuildLanguageMenu(TdeVadirazaManager* manager, TMenuItem* parent, TImageList* images,
                       TNotifyEvent onClick) {
  const int count = manager->GetLangCount();
  for (int i = 0; i < count; ++i) {
    const std::string id = manager->GetLangId(i);
    const std::string base = manager->LangsDir() + id;
    TIniFile langFile(base + ".lng");
    auto item = std::make_unique<TMenuItem>(parent->Owner());
    item->SetCaption(langFile.ReadString("Lang", "LangName", id));
    item->SetHint(langFile.ReadString("Lang", "LangHint", ""));
    const int image = AddLanguageIcon(images, base + ".ico");
    if (image >= 0) item->SetImageIndex(image);
    item->SetTag(i);
    item->OnClick = onClick;
    parent->Add(item.release());
  }
}
