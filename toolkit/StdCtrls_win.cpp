// The standard controls over the system's STATIC, BUTTON, EDIT and LISTBOX windows.
#include <windows.h>
#include <commctrl.h>

#include "ActnList.h"
#include "Forms.h"
#include "ImgList.h"
#include "StdCtrls.h"
#include "WinHandle.h"
#include "WinText.h"

const TEnumInfo ScrollStyleType{"TScrollStyle", {"ssNone", "ssHorizontal", "ssVertical", "ssBoth"}};
namespace {
const TEnumInfo StaticBorderStyleType{"TStaticBorderStyle", {"sbsNone", "sbsSingle", "sbsSunken"}};


UINT DrawTextAlignment(TAlignment a) {
  return a == taCenter ? DT_CENTER : a == taRightJustify ? DT_RIGHT : DT_LEFT;
}
}  // namespace

// ---- TLabel

const TClassInfo& TLabel::StaticClass() {
  // The builder registers each published property by name with its getter and setter, so streamed
  // form data can set and read them; Creatable lets the class be made by name.
  static const TClassInfo info =
      TClassBuilder<TLabel>("TLabel", TGraphicControl::StaticClass())
          .Creatable()
          .Enum("Alignment", AlignmentType, &TLabel::Alignment, &TLabel::SetAlignment)
          .Bool("AutoSize", &TLabel::AutoSize, &TLabel::SetAutoSize)
          .Bool("ShowAccelChar", &TLabel::ShowAccelChar, &TLabel::SetShowAccelChar)
          .Bool("Transparent", &TLabel::Transparent, &TLabel::SetTransparent)
          .Bool("WordWrap", &TLabel::WordWrap, &TLabel::SetWordWrap);
  return info;
}

// A new label starts 65 by 17 pixels; with AutoSize on, AdjustSize replaces this once text, font
// or Loaded calls it.
TLabel::TLabel(TComponent* owner) : TGraphicControl(owner) { SetBounds(0, 0, 65, 17); }

void TLabel::SetAlignment(TAlignment value) {
  if (value == alignment_) return;
  alignment_ = value;
  Invalidate();
}

void TLabel::SetAutoSize(bool value) {
  if (value == autoSize_) return;
  autoSize_ = value;
  // Turning AutoSize on resizes at once; turning it off leaves the current size.
  AdjustSize();
}

void TLabel::SetWordWrap(bool value) {
  if (value == wordWrap_) return;
  wordWrap_ = value;
  AdjustSize();
  Invalidate();
}

void TLabel::SetTransparent(bool value) {
  if (value == transparent_) return;
  transparent_ = value;
  Invalidate();
}

void TLabel::SetShowAccelChar(bool value) {
  if (value == showAccelChar_) return;
  showAccelChar_ = value;
  // Without the prefix "&" the underlined character is gone and the measured width changes, so the
  // size is measured again.
  AdjustSize();
  Invalidate();
}

void TLabel::Loaded() {
  TGraphicControl::Loaded();
  // AdjustSize does nothing while csLoading is set, so the one measurement is made here, after
  // every streamed property is in place.
  AdjustSize();
}

void TLabel::TextChanged() {
  AdjustSize();
  Invalidate();
}

void TLabel::FontChanged() {
  AdjustSize();
  Invalidate();
}

// Measures the caption with the control's font on a screen device context and sets the size to
// fit. Without wrapping the width is the text's width; with wrapping the current width is kept and
// only the height grows to the wrapped lines.
void TLabel::AdjustSize() {
  if (!autoSize_ || HasState(csLoading)) return;
  HDC dc = GetDC(nullptr);
  HGDIOBJ old = SelectObject(dc, static_cast<HFONT>(Font()->Handle()));
  // A right edge of 0 lets DT_CALCRECT widen the rectangle to the text; a right edge of Width()
  // makes it break lines at that width and report the height.
  RECT r = {0, 0, wordWrap_ ? Width() : 0, 0};
  // An empty caption is measured as one space, so the label keeps the height of one line instead
  // of collapsing to 0.
  std::wstring text = Utf8ToWide(Caption().empty() ? std::string(" ") : Caption());
  DrawTextW(dc, text.c_str(), -1, &r,
            DT_CALCRECT | (wordWrap_ ? DT_WORDBREAK : 0) | (showAccelChar_ ? 0 : DT_NOPREFIX));
  // The previous font is put back before the device context is released.
  SelectObject(dc, old);
  ReleaseDC(nullptr, dc);
  SetBounds(Left(), Top(), wordWrap_ ? Width() : r.right, r.bottom);
}

void TLabel::Paint(void* dc) {
  TRect area = {0, 0, Width(), Height()};
  // A transparent label leaves the area unfilled, so whatever lies below shows through the text.
  if (!transparent_) FillWithColor(dc, area, Color());
  DrawTextInFont(dc, area, Caption(), Font(), Enabled(),
                 DrawTextAlignment(alignment_) | (wordWrap_ ? DT_WORDBREAK : 0) |
                     (showAccelChar_ ? 0 : DT_NOPREFIX));
}

// ---- TStaticText

const TClassInfo& TStaticText::StaticClass() {
  static const TClassInfo info =
      TClassBuilder<TStaticText>("TStaticText", TWinControl::StaticClass())
          .Creatable()
          .Enum("Alignment", AlignmentType, &TStaticText::Alignment, &TStaticText::SetAlignment)
          .Bool("AutoSize", &TStaticText::AutoSize, &TStaticText::SetAutoSize)
          .Enum("BorderStyle", StaticBorderStyleType, &TStaticText::BorderStyle,
                &TStaticText::SetBorderStyle)
          .Bool("ShowAccelChar", &TStaticText::ShowAccelChar, &TStaticText::SetShowAccelChar);
  return info;
}

TStaticText::TStaticText(TComponent* owner) : TWinControl(owner) {
  // Under visual styles a static text shows its parent's background unless told otherwise.
  controlStyle_ = csParentBackground;
  // A new static text starts 65 by 17 pixels.
  SetBounds(0, 0, 65, 17);
}

void TStaticText::SetAlignment(TAlignment value) {
  if (value == alignment_) return;
  alignment_ = value;
  Invalidate();
}

void TStaticText::SetShowAccelChar(bool value) {
  if (value == showAccelChar_) return;
  showAccelChar_ = value;
  // Unlike TLabel, changing the prefix handling only repaints; the size is not measured again.
  Invalidate();
}

void TStaticText::CreateParams(TCreateParams& params) {
  TWinControl::CreateParams(params);
  params.WinClassName = "STATIC";
  // The text is drawn here, so that it shows in the control's own font, colour and
  // background whatever the system's static control would make of them.
  params.Style |= SS_NOTIFY | SS_OWNERDRAW;
  // sbsSingle draws a plain line border and sbsSunken the thin sunken edge; sbsNone adds neither.
  if (borderStyle_ == sbsSingle) params.Style |= WS_BORDER;
  if (borderStyle_ == sbsSunken) params.ExStyle |= WS_EX_STATICEDGE;
}

void TStaticText::Draw(void* dc, const TRect& area) {
  // Only a control marked csOpaque and not csParentBackground fills with its own Color; the
  // constructor's style gives the parent's colour.
  bool opaque = (controlStyle_ & csOpaque) && !(controlStyle_ & csParentBackground);
  // Without a parent the own Color is used even when not opaque.
  FillWithColor(dc, area, opaque || !Parent() ? Color() : Parent()->Color());
  // DT_WORDBREAK is always set, so text longer than the width wraps whatever the control's
  // settings.
  DrawTextInFont(dc, area, Caption(), Font(), Enabled(),
                 DrawTextAlignment(alignment_) | DT_WORDBREAK | (showAccelChar_ ? 0 : DT_NOPREFIX));
}

void TStaticText::WndProc(TMessage& m) {
  // SS_OWNERDRAW makes the window send WM_DRAWITEM to its parent, which comes back to the control
  // as CN_BASE + WM_DRAWITEM; its rectangle and device context are those of the whole control.
  if (m.Msg == CN_BASE + WM_DRAWITEM) {
    auto* item = reinterpret_cast<DRAWITEMSTRUCT*>(m.LParam);
    Draw(item->hDC, {item->rcItem.left, item->rcItem.top, item->rcItem.right, item->rcItem.bottom});
    // TRUE tells the system that the item was drawn.
    m.Result = TRUE;
    return;
  }
  if (m.Msg == WM_ERASEBKGND) {
    // Returning 1 marks the background as erased, so no separate erase paints before Draw and the
    // text does not flicker.
    m.Result = 1;  // the drawing fills the whole area
    return;
  }
  TWinControl::WndProc(m);
}

// ---- TButton

const TClassInfo& TButton::StaticClass() {
  static const TClassInfo info =
      TClassBuilder<TButton>("TButton", TWinControl::StaticClass())
          .Creatable()
          .Bool("Cancel", &TButton::Cancel, &TButton::SetCancel)
          .Bool("Default", &TButton::Default, &TButton::SetDefault)
          .Integer("ImageIndex", &TButton::ImageIndex, &TButton::SetImageIndex)
          .Object("Images", &TButton::Images, &TButton::SetImages)
          .Integer("ModalResult", &TButton::ModalResult, &TButton::SetModalResult);
  return info;
}

// Buttons take part in Tab order and start 75 by 25 pixels.
TButton::TButton(TComponent* owner) : TWinControl(owner) {
  SetTabStop(true);
  SetBounds(0, 0, 75, 25);
}

TButton::~TButton() {
  // The window goes before the picture list, so the button never refers to a list that is already
  // destroyed.
  DestroyHandle();
  if (pictureList_) ImageList_Destroy(static_cast<HIMAGELIST>(pictureList_));
}

void TButton::SetDefault(bool value) {
  default_ = value;
  // BM_SETSTYLE with TRUE repaints at once, so the heavier default frame shows or goes right away;
  // without a window, CreateParams applies default_ at creation.
  if (HandleAllocated()) SendMessageW(Hwnd(Handle()), BM_SETSTYLE, value ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON, TRUE);
}

void TButton::SetImages(TImageList* images) {
  if (images == images_) return;
  images_ = images;
  // FreeNotification makes the image list call Notification when it is destroyed, so images_ does
  // not keep pointing at it.
  if (images) images->FreeNotification(this);
  UpdatePicture();
}

void TButton::SetImageIndex(int value) {
  if (value == imageIndex_) return;
  imageIndex_ = value;
  UpdatePicture();
}

void TButton::Notification(TComponent* component, TOperation operation) {
  TWinControl::Notification(component, operation);
  // Only the removal of the list in use clears it; after that the picture may come from the
  // action's list, through EffectiveImages.
  if (operation == TOperation::opRemove && component == images_) {
    images_ = nullptr;
    UpdatePicture();
  }
}

// The button's own Images win; otherwise the image list of the action list that holds the linked
// action is used, and null if there is neither.
TImageList* TButton::EffectiveImages() const {
  if (images_) return images_;
  if (auto* action = ObjectAs<TCustomAction>(Action()))
    if (action->ActionList()) return action->ActionList()->Images();
  return nullptr;
}

// Builds a fresh list holding only the chosen image and hands it to the button. It needs a window,
// so InitializeWindow calls it again once one exists.
void TButton::UpdatePicture() {
  if (!HandleAllocated()) return;
  // The previous copy is destroyed first; each call leaves at most one list in pictureList_.
  if (pictureList_) ImageList_Destroy(static_cast<HIMAGELIST>(pictureList_));
  pictureList_ = nullptr;
  TImageList* images = EffectiveImages();
  BUTTON_IMAGELIST bil = {};
  // An index below 0 or at or past Count(), or no list at all, clears the picture; for example
  // index 3 of a 3-image list shows none.
  if (images && imageIndex_ >= 0 && imageIndex_ < images->Count()) {
    HIMAGELIST source = static_cast<HIMAGELIST>(images->Handle());
    // The copy has the source list's image size and room for one image, which the button shows in
    // every state.
    HIMAGELIST one = ImageList_Create(images->Width(), images->Height(), ILC_COLOR32 | ILC_MASK, 1, 1);
    HICON icon = ImageList_GetIcon(source, imageIndex_, ILD_NORMAL);
    ImageList_AddIcon(one, icon);
    // ImageList_AddIcon copies the icon's image, so the temporary icon is destroyed straight away.
    DestroyIcon(icon);
    pictureList_ = one;
    bil.himl = one;
    // Four pixels of space on the image's left and two on its right, none above or below.
    bil.margin = {4, 0, 2, 0};
    bil.uAlign = BUTTON_IMAGELIST_ALIGN_LEFT;
  } else {
    // A null list in BCM_SETIMAGELIST removes any picture the button showed before.
    bil.himl = nullptr;
  }
  SendMessageW(Hwnd(Handle()), BCM_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(&bil));
  Invalidate();
}

void TButton::CreateParams(TCreateParams& params) {
  TWinControl::CreateParams(params);
  params.WinClassName = "BUTTON";
  params.Style |= default_ ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
}

void TButton::InitializeWindow() {
  TWinControl::InitializeWindow();
  UpdatePicture();
}

void TButton::Click() {
  // The parent form's modal result is set before the base Click, so the form already has its
  // result when the click is handled.
  if (modalResult_ != 0)
    if (TCustomForm* form = GetParentForm()) form->SetModalResult(modalResult_);
  TWinControl::Click();
}

void TButton::WndProc(TMessage& m) {
  // BN_CLICKED reaches the button as a reflected WM_COMMAND; it is handled here and not passed on.
  if (m.Msg == CN_BASE + WM_COMMAND && HIWORD(m.WParam) == BN_CLICKED) {
    Click();
    return;
  }
  TWinControl::WndProc(m);
}

// ---- TCheckBox

const TClassInfo& TCheckBox::StaticClass() {
  static const TClassInfo info = TClassBuilder<TCheckBox>("TCheckBox", TWinControl::StaticClass())
                                     .Creatable()
                                     .Bool("Checked", &TCheckBox::Checked, &TCheckBox::SetChecked);
  return info;
}

TCheckBox::TCheckBox(TComponent* owner) : TWinControl(owner) {
  SetTabStop(true);
  // A new check box starts 97 by 17 pixels.
  SetBounds(0, 0, 97, 17);
}

// With a window the state is read from it, since the user may have toggled it; without one, the
// stored checked_ answers.
bool TCheckBox::Checked() const {
  if (!HandleAllocated()) return checked_;
  return SendMessageW(Hwnd(const_cast<TCheckBox*>(this)->Handle()), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void TCheckBox::SetChecked(bool value) {
  // checked_ is kept even with a window, so the state outlives a window that is destroyed and made
  // again.
  checked_ = value;
  if (HandleAllocated()) SendMessageW(Hwnd(Handle()), BM_SETCHECK, value ? BST_CHECKED : BST_UNCHECKED, 0);
}

void TCheckBox::CreateParams(TCreateParams& params) {
  TWinControl::CreateParams(params);
  params.WinClassName = "BUTTON";
  // BS_AUTOCHECKBOX lets the window toggle its own check on click, before BN_CLICKED arrives.
  params.Style |= BS_AUTOCHECKBOX;
}

void TCheckBox::InitializeWindow() {
  TWinControl::InitializeWindow();
  // A new window starts unchecked, so the stored state is pushed into it.
  SendMessageW(Hwnd(Handle()), BM_SETCHECK, checked_ ? BST_CHECKED : BST_UNCHECKED, 0);
}

// Saves the window's state before the window goes, for InitializeWindow to restore on the next
// window.
void TCheckBox::DestroyWnd() { checked_ = Checked(); }

void TCheckBox::WndProc(TMessage& m) {
  if (m.Msg == CN_BASE + WM_COMMAND && HIWORD(m.WParam) == BN_CLICKED) {
    // The window has already toggled itself, so its new state is copied before Click handlers run.
    checked_ = Checked();
    Click();
    return;
  }
  // Before drawing, the system asks for colours; the control's font colour, its Color and its
  // background brush are returned in place of the system's.
  if (m.Msg == CN_BASE + WM_CTLCOLORSTATIC || m.Msg == CN_BASE + WM_CTLCOLORBTN) {
    HDC dc = reinterpret_cast<HDC>(m.WParam);
    SetTextColor(dc, ColorToRGB(Font()->Color()));
    SetBkColor(dc, ColorToRGB(Color()));
    m.Result = reinterpret_cast<std::intptr_t>(BackgroundBrush());
    return;
  }
  TWinControl::WndProc(m);
}

// ---- TMemo

const TClassInfo& TMemoStrings::StaticClass() {
  static const TClassInfo info = TClassBuilder<TMemoStrings>("TMemoStrings", TStrings::StaticClass());
  return info;
}

// Splits the memo's whole text into lines once and keeps the result until split_ is cleared; Count
// and Get share that one split.
const std::vector<std::string>& TMemoStrings::Split() const {
  if (!split_) {
    TStringList lines;
    lines.SetText(memo_->GetText());
    lines_ = lines.Lines();
    split_ = true;
  }
  return lines_;
}

int TMemoStrings::Count() const { return static_cast<int>(Split().size()); }

std::string TMemoStrings::Get(int index) const {
  const std::vector<std::string>& lines = Split();
  // ListIndexError is reached for any index outside 0 to Count() - 1.
  if (index < 0 || index >= static_cast<int>(lines.size())) ListIndexError(index);
  return lines[index];
}

namespace {
// Puts "\r\n" between lines and none after the last: {"a", "b"} gives "a\r\nb".
std::string JoinLines(const std::vector<std::string>& lines) {
  std::string text;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i) text += "\r\n";
    text += lines[i];
  }
  return text;
}
}  // namespace

void TMemoStrings::SetLines(const std::vector<std::string>& lines) {
  // Every change rewrites the memo's whole text from the edited list.
  memo_->SetText(JoinLines(lines));
}

void TMemoStrings::Put(int index, const std::string& s) {
  // A copy is taken, so the cached split is not changed before SetText.
  std::vector<std::string> lines = Split();
  if (index < 0 || index >= static_cast<int>(lines.size())) ListIndexError(index);
  lines[index] = s;
  SetLines(lines);
}

void TMemoStrings::Insert(int index, const std::string& s) {
  std::vector<std::string> lines = Split();
  // Here index may equal Count(), which appends at the end.
  if (index < 0 || index > static_cast<int>(lines.size())) ListIndexError(index);
  lines.insert(lines.begin() + index, s);
  SetLines(lines);
}

void TMemoStrings::Delete(int index) {
  std::vector<std::string> lines = Split();
  if (index < 0 || index >= static_cast<int>(lines.size())) ListIndexError(index);
  lines.erase(lines.begin() + index);
  SetLines(lines);
}

// Clearing sets an empty text; an empty text splits into no lines.
void TMemoStrings::Clear() { memo_->SetText(""); }

const TClassInfo& TMemo::StaticClass() {
  static const TClassInfo info =
      TClassBuilder<TMemo>("TMemo", TWinControl::StaticClass())
          .Creatable()
          .Object("Lines", &TMemo::Lines)
          .Bool("ReadOnly", &TMemo::ReadOnly, &TMemo::SetReadOnly)
          .Enum("ScrollBars", ScrollStyleType, &TMemo::ScrollBars, &TMemo::SetScrollBars)
          .Bool("WantTabs", &TMemo::WantTabs, &TMemo::SetWantTabs)
          .Bool("WordWrap", &TMemo::WordWrap, &TMemo::SetWordWrap);
  return info;
}

// Each memo owns a TMemoStrings that reads and writes its text through memo_.
TMemo::TMemo(TComponent* owner) : TWinControl(owner), lines_(new TMemoStrings(this)) {
  SetTabStop(true);
  // SetParentColor(false) comes after SetColor, so the window colour clWindow stays instead of the
  // parent's.
  SetColor(clWindow);
  SetParentColor(false);
  SetBounds(0, 0, 185, 89);
}

TMemo::~TMemo() {
  // The window goes first, while lines_ still exists for the calls that a window's end makes into
  // it.
  DestroyHandle();
  delete lines_;
}

void TMemo::SetReadOnly(bool value) {
  readOnly_ = value;
  if (HandleAllocated()) SendMessageW(Hwnd(Handle()), EM_SETREADONLY, value, 0);
}

void TMemo::CreateParams(TCreateParams& params) {
  TWinControl::CreateParams(params);
  params.WinClassName = "EDIT";
  params.Style |= ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN | ES_NOHIDESEL;
  // Without ES_AUTOHSCROLL a multi-line edit wraps at its width, so WordWrap simply leaves the
  // flag off.
  if (!wordWrap_) params.Style |= ES_AUTOHSCROLL;
  if (scrollBars_ == ssVertical || scrollBars_ == ssBoth) params.Style |= WS_VSCROLL;
  if (scrollBars_ == ssHorizontal || scrollBars_ == ssBoth) params.Style |= WS_HSCROLL;
  if (readOnly_) params.Style |= ES_READONLY;
  params.ExStyle |= WS_EX_CLIENTEDGE;
}

void TMemo::InitializeWindow() {
  TWinControl::InitializeWindow();
  // The window's text has just been set, so lines_ is told that the text changed.
  lines_->TextChanged();
}

// The window's text is kept in the control once the window is gone.
void TMemo::DestroyWnd() { lines_->TextChanged(); }

void TMemo::TextChanged() {
  TWinControl::TextChanged();
  lines_->TextChanged();
}

void TMemo::WndProc(TMessage& m) {
  // The text changes through a window's text, set by anyone, or by the user's editing, which
  // the window reports; a multi-line edit does not report a change of its window's text.
  if (m.Msg == WM_SETTEXT || (m.Msg == CN_BASE + WM_COMMAND && HIWORD(m.WParam) == EN_CHANGE))
    lines_->TextChanged();
  if (m.Msg == WM_GETDLGCODE) {
    // The edit's own answer is taken first and then narrowed.
    DefaultHandler(m);
    // Tab moves the focus on, and focusing by Tab does not select the whole text.
    m.Result &= ~DLGC_HASSETSEL;
    auto* msg = reinterpret_cast<MSG*>(m.LParam);
    // Only a Tab key press is taken away from the edit; with WantTabs set, Tab is typed into the
    // text.
    if (!wantTabs_ && msg && msg->message == WM_KEYDOWN && msg->wParam == VK_TAB)
      m.Result &= ~(DLGC_WANTTAB | DLGC_WANTALLKEYS | DLGC_WANTMESSAGE);
    return;
  }
  // The reflected colour request gives the edit the control's font colour and background brush.
  if (m.Msg == CN_BASE + WM_CTLCOLOREDIT) {
    HDC dc = reinterpret_cast<HDC>(m.WParam);
    SetTextColor(dc, ColorToRGB(Font()->Color()));
    SetBkColor(dc, ColorToRGB(Color()));
    m.Result = reinterpret_cast<std::intptr_t>(BackgroundBrush());
    return;
  }
  TWinControl::WndProc(m);
}

// ---- TCustomListBox

const TClassInfo& TCustomListBox::StaticClass() {
  static const TClassInfo info =
      TClassBuilder<TCustomListBox>("TCustomListBox", TWinControl::StaticClass())
          .Integer("ItemHeight", &TCustomListBox::ItemHeight, &TCustomListBox::SetItemHeight)
          .Object("Items", &TCustomListBox::Items)
          .Event("OnDblClick", &TCustomListBox::OnDblClick);
  return info;
}

// The items list is owned here and deleted in the destructor after the window.
TCustomListBox::TCustomListBox(TComponent* owner) : TWinControl(owner), items_(new TStringList) {
  SetTabStop(true);
  SetColor(clWindow);
  SetParentColor(false);
  SetBounds(0, 0, 121, 97);
  // Every change of the item list rebuilds the window's items.
  items_->OnChange = [this](TObject*) { SyncItems(); };
}

TCustomListBox::~TCustomListBox() {
  DestroyHandle();
  delete items_;
}

void TCustomListBox::SetItemHeight(int value) {
  itemHeight_ = value;
  // LB_SETITEMHEIGHT with index 0 sets the height that all items of a list box without owner
  // drawing share.
  if (HandleAllocated()) SendMessageW(Hwnd(Handle()), LB_SETITEMHEIGHT, 0, value);
}

int TCustomListBox::ItemIndex() const {
  if (!HandleAllocated()) return itemIndex_;
  // With a window the selection is read from it: -1 when nothing is selected.
  return static_cast<int>(SendMessageW(Hwnd(const_cast<TCustomListBox*>(this)->Handle()), LB_GETCURSEL, 0, 0));
}

void TCustomListBox::SetItemIndex(int value) {
  // The stored index is kept so that SyncItems can select it again after a rebuild.
  itemIndex_ = value;
  if (HandleAllocated()) SendMessageW(Hwnd(Handle()), LB_SETCURSEL, value, 0);
}

void TCustomListBox::CreateParams(TCreateParams& params) {
  TWinControl::CreateParams(params);
  params.WinClassName = "LISTBOX";
  params.Style |= LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | WS_VSCROLL;
  params.ExStyle |= WS_EX_CLIENTEDGE;
}

void TCustomListBox::InitializeWindow() {
  TWinControl::InitializeWindow();
  SyncItems();
}

void TCustomListBox::VisibleChanged() {
  TWinControl::VisibleChanged();
  // A rebuild that was skipped while the list was hidden is made now.
  if (Visible() && windowStale_) SyncItems();
}

// Replaces the window's entries with all current items and selects itemIndex_ again. With no
// window, or while hidden, it only records that the window is out of date.
void TCustomListBox::SyncItems() {
  windowStale_ = !HandleAllocated() || !Visible();
  if (windowStale_) return;
  HWND h = Hwnd(Handle());
  // Redrawing is off during the rebuild, so adding many entries does not repaint after each one.
  SendMessageW(h, WM_SETREDRAW, FALSE, 0);
  SendMessageW(h, LB_RESETCONTENT, 0, 0);
  for (int i = 0; i < items_->Count(); ++i)
    SendMessageA(h, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(items_->Get(i).c_str()));
  // An itemIndex_ of -1, or one past the new last entry, leaves no entry selected.
  SendMessageW(h, LB_SETCURSEL, itemIndex_, 0);
  SendMessageW(h, WM_SETREDRAW, TRUE, 0);
  // With redrawing off the list shows or hides its scroll bar without painting it, and the
  // bar lies outside the client area: the frame is repainted too, or a list that grew
  // longer than its window would give no sign of the entries below until it scrolls.
  RedrawWindow(h, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_ERASE);
}

void TCustomListBox::WndProc(TMessage& m) {
  // Every reflected WM_COMMAND stops here; only double-click and selection change are acted on.
  if (m.Msg == CN_BASE + WM_COMMAND) {
    if (HIWORD(m.WParam) == LBN_DBLCLK && OnDblClick) OnDblClick(this);
    // Keeping itemIndex_ in step with the user's choice lets a later rebuild keep that selection.
    if (HIWORD(m.WParam) == LBN_SELCHANGE) itemIndex_ = ItemIndex();
    return;
  }
  TWinControl::WndProc(m);
}

const TClassInfo& TListBox::StaticClass() {
  static const TClassInfo info =
      TClassBuilder<TListBox>("TListBox", TCustomListBox::StaticClass()).Creatable();
  return info;
}
