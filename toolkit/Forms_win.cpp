// Forms as top-level windows, modal showing, the message loop and the error display.
#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <stdexcept>

#include "FileSys.h"
#include "FormReader.h"
#include "Forms.h"
#include "Menus.h"
#include "StdCtrls.h"
#include "WinHandle.h"
#include "WinText.h"

// Both stay null until InitToolkit creates them, which is why the form constructor, destructor,
// Loaded, ParentWindow and Close test them before use.
TApplication* Application = nullptr;
TScreen* Screen = nullptr;

// The names follow the order of the TPosition enumerators, so the two lists must be kept in step
// when either changes.
const TEnumInfo PositionType{"TPosition",
                             {"poDesigned", "poDefault", "poDefaultPosOnly", "poDefaultSizeOnly",
                              "poScreenCenter", "poDesktopCenter", "poMainFormCenter",
                              "poOwnerFormCenter"}};
const TEnumInfo FormBorderStyleType{
    "TFormBorderStyle", {"bsNone", "bsSingle", "bsSizeable", "bsDialog", "bsToolWindow", "bsSizeToolWin"}};

// Each StaticClass builds its class record once, on first call, in a function-local static.
const TClassInfo& TScrollingWinControl::StaticClass() {
  static const TClassInfo info =
      TClassBuilder<TScrollingWinControl>("TScrollingWinControl", TWinControl::StaticClass());
  return info;
}

// The four limits are published with a default of 0, so a form resource that leaves one out sets
// no limit for it.
const TClassInfo& TSizeConstraints::StaticClass() {
  static const TClassInfo info =
      TClassBuilder<TSizeConstraints>("TSizeConstraints", TPersistent::StaticClass())
          .Integer("MinWidth", &TSizeConstraints::MinWidth, &TSizeConstraints::SetMinWidth, 0)
          .Integer("MinHeight", &TSizeConstraints::MinHeight, &TSizeConstraints::SetMinHeight, 0)
          .Integer("MaxWidth", &TSizeConstraints::MaxWidth, &TSizeConstraints::SetMaxWidth, 0)
          .Integer("MaxHeight", &TSizeConstraints::MaxHeight, &TSizeConstraints::SetMaxHeight, 0);
  return info;
}

// The maximum is applied first, and only when positive; the minimum is applied last, so it wins a
// conflict. With min 300 and max 200, a width of 500 becomes 200 and then 300. With both limits 0,
// a negative value becomes 0.
int TSizeConstraints::Constrain(int value, int min, int max) {
  if (max > 0) value = std::min(value, max);
  return std::max(value, min);
}

// OnChange fires only on a real change. For a form's constraints it runs ApplyConstraints, so
// setting a limit can resize the window at once.
void TSizeConstraints::Change(int& field, int value) {
  if (value == field) return;
  field = value;
  if (OnChange) OnChange(this);
}

// The fields are copied directly rather than through the setters, so OnChange fires once after all
// four are copied instead of up to four times.
void TSizeConstraints::Assign(TPersistent* source) {
  auto* other = ObjectAs<TSizeConstraints>(source);
  if (!other) return TPersistent::Assign(source);
  minWidth_ = other->minWidth_;
  minHeight_ = other->minHeight_;
  maxWidth_ = other->maxWidth_;
  maxHeight_ = other->maxHeight_;
  if (OnChange) OnChange(this);
}

// The fields are written without OnChange, so the window is not resized here. MulDiv rounds, and a
// limit of 0 stays 0, so unset limits stay unset. For example, 300 with m 144 and d 96 becomes
// 450.
void TSizeConstraints::ScaleBy(int m, int d) {
  for (int* limit : {&minWidth_, &minHeight_, &maxWidth_, &maxHeight_})
    *limit = MulDiv(*limit, m, d);
}

// Constraints has a getter only, so a form resource fills the existing object that the form owns
// rather than replacing it.
const TClassInfo& TCustomForm::StaticClass() {
  static const TClassInfo info =
      TClassBuilder<TCustomForm>("TCustomForm", TScrollingWinControl::StaticClass())
          .Enum("Position", PositionType, &TCustomForm::Position, &TCustomForm::SetPosition)
          .Enum("BorderStyle", FormBorderStyleType, &TCustomForm::BorderStyle,
                &TCustomForm::SetBorderStyle)
          .Object("Menu", &TCustomForm::Menu, &TCustomForm::SetMenu)
          .Integer("PixelsPerInch", &TCustomForm::PixelsPerInch, &TCustomForm::SetPixelsPerInch)
          .Bool("Scaled", &TCustomForm::Scaled, &TCustomForm::SetScaled)
          .Object("Constraints", &TCustomForm::Constraints)
          .Object("ActiveControl", &TCustomForm::ActiveControl, &TCustomForm::SetActiveControl)
          .Event("OnCreate", &TCustomForm::OnCreate)
          .Event("OnDestroy", &TCustomForm::OnDestroy)
          .Event("OnShow", &TCustomForm::OnShow)
          .Event("OnHide", &TCustomForm::OnHide)
          .Event("OnResize", &TCustomForm::OnResize)
          .Event("OnClose", &TCustomForm::OnClose);
  return info;
}

// The form owns constraints_ and deletes it in the destructor. The lambda captures this, so limit
// changes resize this form. Forms start hidden and do not take their font or colour from a parent.
TCustomForm::TCustomForm(TComponent* owner)
    : TScrollingWinControl(owner), constraints_(new TSizeConstraints) {
  constraints_->OnChange = [this](TObject*) { ApplyConstraints(); };
  SetVisible(false);
  SetParentFont(false);
  SetParentColor(false);
  if (Screen) Screen->AddForm(this);
}

// OnDestroy runs while the form is still in Screen's list; only afterwards is it removed.
TCustomForm::~TCustomForm() {
  if (OnDestroy) OnDestroy(this);
  if (Screen) Screen->RemoveForm(this);
  delete constraints_;
}

// The resource name is the class name in upper case: a class named TForm1 reads the resource
// TFORM1.
void TCustomForm::ReadFormResource() { ReadComponentResource(this, UpperCase(ClassName())); }

// Loaded runs once the form resource has been read, so the stored positions, client size, font and
// limits are all present before scaling.
void TCustomForm::Loaded() {
  TScrollingWinControl::Loaded();
  // The resource gives positions at its own resolution; the screen may have another.
  int dpi = Screen ? Screen->PixelsPerInch() : 96;
  // Scaling is skipped when Scaled is false or PixelsPerInch is 0. For a form designed at 96 and
  // shown at 144, a client width of 400 becomes 600 and a font height of -12 becomes -18.
  if (scaled_ && pixelsPerInch_ > 0 && dpi != pixelsPerInch_) {
    int cw = clientWidth_, ch = clientHeight_;
    for (int i = 0; i < ControlCount(); ++i) Controls(i)->ScaleBy(dpi, pixelsPerInch_);
    Font()->SetHeight(MulDiv(Font()->Height(), dpi, pixelsPerInch_));
    clientWidth_ = MulDiv(cw, dpi, pixelsPerInch_);
    clientHeight_ = MulDiv(ch, dpi, pixelsPerInch_);
    constraints_->ScaleBy(dpi, pixelsPerInch_);
    // Anchor rules are rebuilt after every control has moved, so that anchored controls keep their
    // scaled distances from the edges.
    for (int i = 0; i < ControlCount(); ++i) Controls(i)->UpdateAnchorRules();
  }
  // OnCreate fires on every load, whether or not the form was scaled.
  if (OnCreate) OnCreate(this);
}

// Before the window exists, the stored size from the resource or from SetBounds is returned;
// afterwards, the window itself is asked.
int TCustomForm::ClientWidth() const {
  return HandleAllocated() ? TScrollingWinControl::ClientWidth() : clientWidth_;
}

int TCustomForm::ClientHeight() const {
  return HandleAllocated() ? TScrollingWinControl::ClientHeight() : clientHeight_;
}

// Without a window, the stored value waits for InitializeWindow, which sizes the new window from
// it.
void TCustomForm::SetClientWidth(int v) {
  clientWidth_ = v;
  if (HandleAllocated()) SizeWindowToClient();
}

void TCustomForm::SetClientHeight(int v) {
  clientHeight_ = v;
  if (HandleAllocated()) SizeWindowToClient();
}

// The limits are applied before the base class sees the size, so program code cannot size the form
// beyond them either.
void TCustomForm::SetBounds(int left, int top, int width, int height) {
  width = constraints_->ConstrainWidth(width);
  height = constraints_->ConstrainHeight(height);
  bool resized = width != Width() || height != Height();
  TScrollingWinControl::SetBounds(left, top, width, height);
  // With a window, the client size is read back from the window, so clientWidth_ and clientHeight_
  // match what the system actually gave.
  if (HandleAllocated()) {
    clientWidth_ = TScrollingWinControl::ClientWidth();
    clientHeight_ = TScrollingWinControl::ClientHeight();
  } else if (resized) {
    // Without a window the client area is what the frame of this style leaves of the bounds.
    TCreateParams params;
    // CreateParams gives the same style the window will be created with, so the estimate matches
    // the later real frame. If the frame takes 16 by 39 pixels, bounds of 400 by 300 leave a
    // client area of 384 by 261.
    CreateParams(params);
    RECT frame = {0, 0, 0, 0};
    AdjustWindowRectEx(&frame, params.Style, menu_ != nullptr, params.ExStyle);
    clientWidth_ = std::max<int>(0, width - (frame.right - frame.left));
    clientHeight_ = std::max<int>(0, height - (frame.bottom - frame.top));
  }
}

// A window smaller or larger than new limits is brought within them at once.
void TCustomForm::ApplyConstraints() {
  // While the form resource is being read, changes to the limits leave the size alone.
  if (HasState(csLoading)) return;
  int width = constraints_->ConstrainWidth(Width());
  int height = constraints_->ConstrainHeight(Height());
  if (width != Width() || height != Height()) SetBounds(Left(), Top(), width, height);
}

// The outer size is derived from the stored client size using the window's real styles and menu,
// and it passes through SetBounds, so the limits can still reduce it.
void TCustomForm::SizeWindowToClient() {
  RECT r = {0, 0, clientWidth_, clientHeight_};
  HWND h = Hwnd(Handle());
  AdjustWindowRectEx(&r, GetWindowLongW(h, GWL_STYLE), GetMenu(h) != nullptr,
                     GetWindowLongW(h, GWL_EXSTYLE));
  SetBounds(Left(), Top(), r.right - r.left, r.bottom - r.top);
  // A menu bar that wraps takes client height; ask the window what it really gave.
  RECT client;
  GetClientRect(h, &client);
  if (client.bottom != clientHeight_ && client.bottom > 0)
    SetBounds(Left(), Top(), Width(), Height() + clientHeight_ - client.bottom);
}

// The style only takes effect through CreateParams, when the window is created.
void TCustomForm::SetBorderStyle(TFormBorderStyle value) { borderStyle_ = value; }

// FreeNotification makes Notification clear menu_ if the menu is freed first. Without a window,
// InitializeWindow attaches the menu later.
void TCustomForm::SetMenu(TMainMenu* menu) {
  if (menu == menu_) return;
  menu_ = menu;
  if (menu_) menu_->FreeNotification(this);
  if (HandleAllocated()) ::SetMenu(Hwnd(Handle()), menu_ ? static_cast<HMENU>(menu_->Handle()) : nullptr);
}

// On removal, the pointers to a freed menu or active control are cleared, so later use finds null
// rather than a freed object.
void TCustomForm::Notification(TComponent* component, TOperation operation) {
  TScrollingWinControl::Notification(component, operation);
  if (operation != TOperation::opRemove) return;
  if (component == menu_) menu_ = nullptr;
  if (component == activeControl_) activeControl_ = nullptr;
}

// The main form's window is used as the owner of every other form. The main form itself, and any
// form created while the main form has no window, get no owner.
void* TCustomForm::ParentWindow() {
  // Secondary forms stay above the main form.
  TCustomForm* main = Application ? Application->MainForm() : nullptr;
  return main && main != this && main->HandleAllocated() ? main->Handle() : nullptr;
}

// WS_CHILD and WS_VISIBLE are removed so the form is a top-level window that appears only through
// VisibleChanged. bsSizeable, bsToolWindow and bsSizeToolWin all get the overlapped-window style.
// WS_EX_CONTROLPARENT lets dialog navigation tab into nested containers.
void TCustomForm::CreateParams(TCreateParams& params) {
  TScrollingWinControl::CreateParams(params);
  params.Style &= ~(WS_CHILD | WS_VISIBLE);
  switch (borderStyle_) {
    case bsNone: params.Style |= WS_POPUP; break;
    case bsDialog:
      params.Style |= WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
      params.ExStyle |= WS_EX_DLGMODALFRAME;
      break;
    case bsSingle: params.Style |= WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_BORDER; break;
    default: params.Style |= WS_OVERLAPPEDWINDOW; break;
  }
  params.ExStyle |= WS_EX_CONTROLPARENT;
}

// The menu is attached before sizing because SizeWindowToClient counts the menu bar through
// GetMenu. Centring comes last because it needs the final size.
void TCustomForm::InitializeWindow() {
  if (menu_) ::SetMenu(Hwnd(Handle()), static_cast<HMENU>(menu_->Handle()));
  TScrollingWinControl::InitializeWindow();
  SizeWindowToClient();
  ApplyPosition();
}

// All four centring positions centre the form on the work area. In a work area of 1920 by 1040 at
// the origin, an 800 by 600 form goes to 560, 220. The clamp keeps a form larger than the work
// area from starting above or left of it.
void TCustomForm::ApplyPosition() {
  if (position_ != poScreenCenter && position_ != poDesktopCenter && position_ != poMainFormCenter &&
      position_ != poOwnerFormCenter)
    return;
  RECT work;
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  int left = work.left + (work.right - work.left - Width()) / 2;
  int top = work.top + (work.bottom - work.top - Height()) / 2;
  SetBounds(std::max<int>(work.left, left), std::max<int>(work.top, top), Width(), Height());
}

// The first focus is set only on the first showing; later showings rely on Activated. OnShow fires
// on every showing.
void TCustomForm::VisibleChanged() {
  if (Visible()) {
    HWND h = Hwnd(Handle());
    ShowWindow(h, SW_SHOW);
    UpdateWindow(h);
    if (!shownOnce_) {
      shownOnce_ = true;
      FocusFirstControl();
    }
    DoShow();
  } else if (HandleAllocated()) {
    ShowWindow(Hwnd(Handle()), SW_HIDE);
    if (OnHide) OnHide(this);
  }
}

// With a null start control, GetNextDlgTabItem returns the first tab-stop control of the form.
void TCustomForm::FocusFirstControl() {
  // The focus goes where the keyboard user expects it: the chosen control, or else the
  // first one in tab order.
  if (activeControl_ && activeControl_->CanFocus())
    activeControl_->SetFocus();
  else if (HWND first = GetNextDlgTabItem(Hwnd(Handle()), nullptr, FALSE))
    ::SetFocus(first);
}

// A form that a modal dialog or another window took activation from gets its focused
// control back, as the system's dialogs do; the system itself would give the keyboard to the
// form's own window, where no key does anything.
void TCustomForm::Activated(bool active) {
  // Only a focus inside this form is remembered, and it is used once, since activation clears it.
  HWND form = Hwnd(Handle());
  if (!active) {
    HWND focus = GetFocus();
    if (focus && IsChild(form, focus)) focusBeforeDeactivation_ = focus;
    return;
  }
  HWND focus = static_cast<HWND>(focusBeforeDeactivation_);
  focusBeforeDeactivation_ = nullptr;
  // A control that has gone, or is hidden or disabled by now (the grid's editor closes as it
  // loses the keyboard), hands the focus to the nearest parent that can take it.
  while (focus && IsWindow(focus) && IsChild(form, focus) &&
         !(IsWindowVisible(focus) && IsWindowEnabled(focus)))
    focus = GetParent(focus);
  // When no remembered control can take the focus, the first control in tab order gets it, unless
  // the focus is already inside the form.
  if (focus && IsWindow(focus) && IsChild(form, focus))
    ::SetFocus(focus);
  else if (!IsChild(form, GetFocus()))
    FocusFirstControl();
}

void TCustomForm::DoShow() {
  if (OnShow) OnShow(this);
}

void TCustomForm::DoClose(TCloseAction& action) {
  if (OnClose) OnClose(this, action);
}

// A modal form only sets mrCancel here; ShowModal's loop then ends and calls DoClose itself. For
// other forms, closing the main form terminates the application whatever the action. caMinimize
// minimises the form, while caHide and caFree both hide it.
void TCustomForm::Close() {
  if (modal_) {
    modalResult_ = mrCancel;
    return;
  }
  TCloseAction action = TCloseAction::caHide;
  DoClose(action);
  if (action == TCloseAction::caNone) return;
  if (Application && Application->MainForm() == this)
    Application->Terminate();
  else if (action == TCloseAction::caMinimize)
    ShowWindow(Hwnd(Handle()), SW_MINIMIZE);
  else
    Hide();
}

// Only forms that were enabled are disabled and recorded, so forms that were already disabled stay
// disabled afterwards.
int TCustomForm::ShowModal() {
  // Every other top-level window of the program takes no input meanwhile.
  std::vector<HWND> disabled;
  for (int i = 0; Screen && i < Screen->FormCount(); ++i) {
    TCustomForm* f = Screen->Forms(i);
    if (f != this && f->HandleAllocated() && IsWindowEnabled(Hwnd(f->Handle()))) {
      EnableWindow(Hwnd(f->Handle()), FALSE);
      disabled.push_back(Hwnd(f->Handle()));
    }
  }
  modal_ = true;
  modalResult_ = mrNone;
  Show();
  SetForegroundWindow(Hwnd(Handle()));
  // A dialog shown again would otherwise have no focused control.
  if (!IsChild(Hwnd(Handle()), GetFocus())) FocusFirstControl();
  // This nested message loop ends when a handler sets a non-zero result or the application
  // terminates. A dialog ended by termination returns mrCancel.
  while (modalResult_ == mrNone && !Application->Terminated()) {
    Application->ProcessMessages();
    // WaitMessage is skipped when a handler has just set a result, since otherwise the loop would
    // block until some unrelated message arrived.
    if (modalResult_ == mrNone) WaitMessage();
  }
  int result = modalResult_ == mrNone ? mrCancel : modalResult_;
  TCloseAction action = TCloseAction::caHide;
  // The action chosen by OnClose is not used: a modal form is always hidden.
  DoClose(action);
  // The other windows are re-enabled before the dialog hides, so that an enabled window of the
  // program can take activation when the dialog goes.
  for (HWND h : disabled) EnableWindow(h, TRUE);
  Hide();
  modal_ = false;
  if (!disabled.empty()) SetActiveWindow(disabled.front());
  return result;
}

namespace {
// The first button on parent or below it, in child order, that pick accepts.
TButton* FindButton(TWinControl* parent, const std::function<bool(TButton*)>& pick) {
  // The search is depth first in child order, and a button counts only when it can take the focus.
  for (int i = 0; i < parent->ControlCount(); ++i) {
    TControl* child = parent->Controls(i);
    if (auto* button = ObjectAs<TButton>(child); button && button->CanFocus() && pick(button))
      return button;
    if (auto* container = ObjectAs<TWinControl>(child))
      if (TButton* found = FindButton(container, pick)) return found;
  }
  return nullptr;
}

// The button that Enter works: the focused button, or else the form's default button.
TButton* EnterKeyButton(TCustomForm* form) {
  // The focused button is tried first, so Enter on a button that is not the default clicks that
  // button.
  if (TButton* focused = FindButton(form, [](TButton* b) { return b->Focused(); })) return focused;
  return FindButton(form, [](TButton* b) { return b->Default(); });
}
}  // namespace

void TCustomForm::WndProc(TMessage& m) {
  switch (m.Msg) {
    // WM_CLOSE goes through Close, so OnClose and the modal result apply instead of the default
    // destruction of the window.
    case WM_CLOSE:
      Close();
      return;
    // The system's dialog keys: Enter asks the window for its default button and clicks
    // what it names; Escape arrives as the command IDCANCEL from no control.
    case DM_GETDEFID:
      // IsDialogMessage sends DM_GETDEFID when Enter is pressed. When no button qualifies, the
      // default handling answers instead.
      if (TButton* button = EnterKeyButton(this)) {
        m.Result = MAKELONG(GetDlgCtrlID(Hwnd(button->Handle())), DC_HASDEFID);
        return;
      }
      break;
    case WM_COMMAND:
      // An lParam of 0 marks a menu or accelerator command; the menu gets the first chance at it.
      // An IDCANCEL is taken here even when the form has no cancel button.
      if (m.LParam == 0 && menu_ && menu_->DispatchCommand(LOWORD(m.WParam))) return;
      if (m.LParam == 0 && LOWORD(m.WParam) == IDCANCEL) {
        if (TButton* button = FindButton(this, [](TButton* b) { return b->Cancel(); })) button->Click();
        return;
      }
      break;
    case WM_MEASUREITEM:
    case WM_DRAWITEM:
      if (menu_ && menu_->HandleOwnerDraw(m)) return;
      break;
    case WM_SIZE:
      TScrollingWinControl::WndProc(m);
      // OnResize is skipped when the form is minimised, since the client size is then zero.
      if (OnResize && m.WParam != SIZE_MINIMIZED) OnResize(this);
      return;
    case WM_GETMINMAXINFO: {
      TScrollingWinControl::WndProc(m);
      // The limits hold for sizing with the mouse and the keyboard as well.
      auto* info = reinterpret_cast<MINMAXINFO*>(m.LParam);
      const TSizeConstraints& c = *constraints_;
      // The minimum limits can only raise the system's minimum track size, while a positive
      // maximum replaces the system's value.
      info->ptMinTrackSize.x = std::max<LONG>(info->ptMinTrackSize.x, c.MinWidth());
      info->ptMinTrackSize.y = std::max<LONG>(info->ptMinTrackSize.y, c.MinHeight());
      if (c.MaxWidth() > 0) info->ptMaxTrackSize.x = c.MaxWidth();
      if (c.MaxHeight() > 0) info->ptMaxTrackSize.y = c.MaxHeight();
      m.Result = 0;
      return;
    }
    case WM_ACTIVATE:
      TScrollingWinControl::WndProc(m);
      // A minimised form takes no keyboard input; it gets the focus when it is restored.
      if (HIWORD(m.WParam) == 0) Activated(LOWORD(m.WParam) != WA_INACTIVE);
      return;
  }
  TScrollingWinControl::WndProc(m);
}

const TClassInfo& TForm::StaticClass() {
  static const TClassInfo info = TClassBuilder<TForm>("TForm", TCustomForm::StaticClass());
  return info;
}

const TClassInfo& TCustomFrame::StaticClass() {
  static const TClassInfo info =
      TClassBuilder<TCustomFrame>("TCustomFrame", TScrollingWinControl::StaticClass());
  return info;
}

const TClassInfo& TDataModule::StaticClass() {
  static const TClassInfo info = TClassBuilder<TDataModule>("TDataModule", TComponent::StaticClass());
  return info;
}

// ---- TApplication

const TClassInfo& TApplication::StaticClass() {
  static const TClassInfo info = TClassBuilder<TApplication>("TApplication", TComponent::StaticClass());
  return info;
}

namespace {
// The name is cut at its first dot, and the first character is kept whole even when it spans
// several UTF-8 bytes: MYAPP.EXE gives Myapp, and my.tool.exe gives my.
std::string TitleFromExecutable() {
  std::string name = ExtractFileName(ApplicationFileName());
  std::size_t dot = name.find('.');
  if (dot != std::string::npos) name.resize(dot);
  if (name.empty()) return name;
  std::size_t first = Utf8CharLength(name, 0);
  return name.substr(0, first) + AnsiLowerCase(name.substr(first));
}
}  // namespace

TApplication::TApplication(TComponent* owner) : TComponent(owner), title_(TitleFromExecutable()) {}

// The forms and other components that the application owns are freed here, unless DestroyForms
// already freed them.
TApplication::~TApplication() { DestroyComponents(); }

void TApplication::Initialize() {
  // The common control classes must be registered before any window of those classes is created.
  INITCOMMONCONTROLSEX icc = {sizeof icc, ICC_STANDARD_CLASSES | ICC_WIN95_CLASSES};
  InitCommonControlsEx(&icc);
}

// The main form is chosen before its resource is read, so MainForm already returns this form
// during reading and Loaded.
void TApplication::AdoptForm(TCustomForm* form) {
  if (!mainForm_) mainForm_ = form;
  form->ReadFormResource();
}

// Returns false when the queue is empty or WM_QUIT arrives. IsDialogMessage on the top-level
// window provides Tab, Enter and Escape handling, which produces the DM_GETDEFID and IDCANCEL
// handled in the form's WndProc. Messages that have no window have no root, so they are dispatched
// directly.
bool TApplication::HandleMessage() {
  MSG msg;
  if (!PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) return false;
  if (msg.message == WM_QUIT) {
    terminated_ = true;
    return false;
  }
  HWND root = GetAncestor(msg.hwnd, GA_ROOT);
  if (!root || !IsDialogMessageW(root, &msg)) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  return true;
}

void TApplication::ProcessMessages() {
  while (HandleMessage()) {
  }
}

// Returns after WM_QUIT or Terminate; WaitMessage sleeps until a new message arrives.
void TApplication::Run() {
  if (mainForm_) mainForm_->Show();
  while (!terminated_) {
    ProcessMessages();
    if (!terminated_) WaitMessage();
  }
}

void TApplication::DestroyForms() {
  DestroyComponents();
  // mainForm_ is cleared so MainForm no longer returns the freed form.
  mainForm_ = nullptr;
}

// Repeated calls post only one WM_QUIT. Setting the flag at once ends a ShowModal loop without
// waiting for the quit message.
void TApplication::Terminate() {
  if (terminated_) return;
  terminated_ = true;
  PostQuitMessage(0);
}

int TApplication::MessageBox(const std::string& text, const std::string& caption, unsigned flags) {
  // Without an active window, the main form's window becomes the owner.
  HWND owner = GetActiveWindow();
  if (!owner && mainForm_ && mainForm_->HandleAllocated()) owner = Hwnd(mainForm_->Handle());
  return ::MessageBoxW(owner, Utf8ToWide(text).c_str(), Utf8ToWide(caption).c_str(), flags);
}

// It rethrows the current exception, so it must be called from inside a catch handler. Exceptions
// that are not std::exception are reported as an unknown error.
void TApplication::HandleException(TObject* sender) {
  try {
    throw;
  } catch (const std::exception& e) {
    if (OnException)
      OnException(sender, e);
    else
      ShowException(e);
  } catch (...) {
    std::runtime_error unknown("Unknown error");
    if (OnException)
      OnException(sender, unknown);
    else
      ShowException(unknown);
  }
}

void TApplication::ShowException(const std::exception& e) {
  std::string message = e.what();
  // A period is added when the last byte is above '.': "File not found" and "Failed:" get one,
  // while "Done!" and "(none)" are left as they are. Text ending in a non-ASCII UTF-8 character
  // also gets one.
  if (!message.empty() && static_cast<unsigned char>(message.back()) > '.') message += '.';
  MessageBox(message, title_, MB_OK | MB_ICONSTOP);
}

// ---- TScreen

const TClassInfo& TScreen::StaticClass() {
  static const TClassInfo info = TClassBuilder<TScreen>("TScreen", TComponent::StaticClass());
  return info;
}

TScreen::TScreen(TComponent* owner) : TComponent(owner) {}

int TScreen::PixelsPerInch() const {
  HDC dc = GetDC(nullptr);
  int dpi = GetDeviceCaps(dc, LOGPIXELSY);
  ReleaseDC(nullptr, dc);
  // Falls back to 96 when the device reports no vertical resolution.
  return dpi > 0 ? dpi : 96;
}

int TScreen::Width() const { return GetSystemMetrics(SM_CXSCREEN); }
int TScreen::Height() const { return GetSystemMetrics(SM_CYSCREEN); }

TCustomForm* TScreen::FindForm(const std::string& name) const {
  for (TCustomForm* f : forms_)
    if (AnsiSameText(f->Name(), name)) return f;
  return nullptr;
}

// Nothing stops the same form being added twice; RemoveForm removes every entry for it.
void TScreen::AddForm(TCustomForm* form) { forms_.push_back(form); }

void TScreen::RemoveForm(TCustomForm* form) {
  forms_.erase(std::remove(forms_.begin(), forms_.end(), form), forms_.end());
}
