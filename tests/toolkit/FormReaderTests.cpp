// Form resources read into real forms: classes by name, properties in order, references
// resolved after reading (also across forms), events bound by name, then Loaded; and errors
// that name the form and the line.
#include <windows.h>
// The toolkit's class registry has a RegisterClass of its own.
#undef RegisterClass

#include <gtest/gtest.h>

#include "ActnList.h"
#include "FormReader.h"
#include "Forms.h"
#include "Menus.h"
#include "StdCtrls.h"

namespace {

// gtest runs SetUp once before any test in this program, so InitToolkit precedes every form the
// tests build.
class ToolkitEnvironment : public ::testing::Environment {
 public:
  void SetUp() override { InitToolkit(); }
};
// Registered during static initialization. gtest takes ownership of the environment.
const auto* const environment = ::testing::AddGlobalTestEnvironment(new ToolkitEnvironment);

// Records the order in which components hear Loaded.
std::vector<std::string> loadedOrder;

class TRecordingLabel : public TLabel {
  DECLARE_CLASS(TRecordingLabel, TLabel)
 public:
  using TLabel::TLabel;
  // Records the name after the base Loaded has run.
  void Loaded() override {
    TLabel::Loaded();
    loadedOrder.push_back(Name());
  }
};

// The reader fills these fields through the Field registrations, so each field name must match an
// object name in the resource.
class TSampleForm : public TForm {
  DECLARE_CLASS(TSampleForm, TForm)
 public:
  using TForm::TForm;
  TRecordingLabel* lFirst = nullptr;
  TButton* bGo = nullptr;
  TMemo* mmLines = nullptr;
  TAction* aGo = nullptr;
  int clicks = 0;
  void bGoClick(TObject*) { ++clicks; }
  // The form records itself before the base Loaded runs, which puts its name ahead of its
  // components'.
  void Loaded() override {
    loadedOrder.push_back(Name());
    TForm::Loaded();
  }
};

}  // namespace

// Creatable lets the reader construct the class from its name once RegisterClass has been called.
const TClassInfo& TRecordingLabel::StaticClass() {
  static const TClassInfo info =
      TClassBuilder<TRecordingLabel>("TRecordingLabel", TLabel::StaticClass()).Creatable();
  return info;
}

// The strings are the names the resource uses. "bGoClick" is what OnExecute = bGoClick resolves
// to.
const TClassInfo& TSampleForm::StaticClass() {
  static const TClassInfo info = TClassBuilder<TSampleForm>("TSampleForm", TForm::StaticClass())
                                     .Field("lFirst", &TSampleForm::lFirst)
                                     .Field("bGo", &TSampleForm::bGo)
                                     .Field("mmLines", &TSampleForm::mmLines)
                                     .Field("aGo", &TSampleForm::aGo)
                                     .Method("bGoClick", &TSampleForm::bGoClick);
  return info;
}

namespace {
// The sample covers a caption joined with #13#10 and a doubled quote, a set property, a string
// list, and a reference to aGo that appears before aGo itself inside a nested action list.
const char* const kSample = R"(object SampleForm: TSampleForm
  ClientWidth = 300
  ClientHeight = 200
  Caption = 'Line one'#13#10 +
    'line ''two'''
  Font.Style = [fsBold, fsItalic]
  object lFirst: TRecordingLabel
    Caption = 'First'
  end
  object bGo: TButton
    Action = aGo
    Anchors = [akRight, akBottom]
    Left = 200
    Top = 160
  end
  object mmLines: TMemo
    Lines.Strings = (
      'C:\Temp'
      'D:\Old files')
  end
  object lSecond: TRecordingLabel
    Caption = 'Second'
    Visible = False
  end
  object ActionList1: TActionList
    object aGo: TAction
      Caption = '&Go'
      OnExecute = bGoClick
    end
  end
end
)";
}  // namespace

TEST(FormReader, BuildsTheFormAndResolvesReferencesBeforeLoaded) {
  // TRecordingLabel is found by name, so it must be registered before reading. loadedOrder is
  // global and shared between tests, hence the clear.
  RegisterClass(TRecordingLabel::StaticClass());
  loadedOrder.clear();
  TSampleForm form(nullptr);
  // The last argument is the form name that error messages show.
  ReadComponentText(&form, kSample, "TSAMPLEFORM");
  EXPECT_EQ(form.Name(), "SampleForm");
  // #13#10 becomes CR LF, and '' inside a quoted string becomes one quote.
  EXPECT_EQ(form.Caption(), "Line one\r\nline 'two'");
  // A set is stored as one bit per element.
  EXPECT_EQ(form.Font()->Style(), (1u << fsBold) | (1u << fsItalic));
  ASSERT_NE(form.lFirst, nullptr);
  EXPECT_EQ(form.lFirst->Caption(), "First");
  EXPECT_EQ(form.lFirst->Owner(), &form);
  EXPECT_EQ(form.lFirst->Parent(), &form);
  EXPECT_EQ(form.mmLines->Lines()->Lines(), (std::vector<std::string>{"C:\\Temp", "D:\\Old files"}));
  ASSERT_NE(form.aGo, nullptr);
  EXPECT_EQ(form.bGo->Action(), form.aGo);
  EXPECT_EQ(form.bGo->Caption(), "&Go");  // the action's caption reached its button
  // lSecond has no field, so it is found by name. Its loading state has been cleared after
  // reading.
  EXPECT_FALSE(form.FindComponent("lSecond")->HasState(csLoading));
  EXPECT_FALSE(static_cast<TControl*>(form.FindComponent("lSecond"))->Visible());
  // The root first, then every component in the order it was read.
  EXPECT_EQ(loadedOrder, (std::vector<std::string>{"SampleForm", "lFirst", "lSecond"}));
  // The click goes through the action to bGoClick.
  form.bGo->Click();
  EXPECT_EQ(form.clicks, 1);
}

TEST(FormReader, AnchorsAreTakenAgainstTheClientAreaOfTheResource) {
  TSampleForm form(nullptr);
  ReadComponentText(&form, kSample, "TSAMPLEFORM");
  // The resource's client area is 300x200, so this grows it by 100 and 50. An anchored button
  // moves from 200,160 to 300,210.
  form.SetClientWidth(400);
  form.SetClientHeight(250);
  form.Show();
  // ProcessMessages lets the window be made and laid out before the positions are read.
  Application->ProcessMessages();
  EXPECT_EQ(form.bGo->Left(), 300);  // 200 + the 100 pixels the window grew by
  EXPECT_EQ(form.bGo->Top(), 210);
  form.Hide();
}

TEST(FormReader, SizeLimitsHoldForTheProgramTheMouseAndLaterChanges) {
  RegisterClass(TRecordingLabel::StaticClass());
  TSampleForm form(nullptr);
  std::string text = kSample;
  // The constraints are inserted ahead of ClientWidth, so they are read first.
  text.insert(text.find("  ClientWidth"),
              "  Constraints.MinWidth = 250\n  Constraints.MaxHeight = 400\n");
  ReadComponentText(&form, text, "TSAMPLEFORM");
  form.Show();
  Application->ProcessMessages();
  const TSizeConstraints* limits = form.Constraints();
  EXPECT_EQ(limits->MinWidth(), 250);
  EXPECT_EQ(limits->MaxHeight(), 400);
  struct Case {
    int width, height;  // asked for
    int expectedWidth, expectedHeight;
  } cases[] = {{100, 100, 250, 100}, {600, 900, 600, 400}, {260, 390, 260, 390}};
  for (const Case& c : cases) {
    form.SetBounds(form.Left(), form.Top(), c.width, c.height);
    RECT window;
    // Checks the real window as well as the form's properties.
    GetWindowRect(static_cast<HWND>(form.Handle()), &window);
    EXPECT_EQ(window.right - window.left, c.expectedWidth) << c.width;
    EXPECT_EQ(window.bottom - window.top, c.expectedHeight) << c.height;
    EXPECT_EQ(form.Width(), c.expectedWidth);
    EXPECT_EQ(form.Height(), c.expectedHeight);
  }
  // Sizing with the mouse asks the window for its limits.
  MINMAXINFO info = {};
  SendMessageW(static_cast<HWND>(form.Handle()), WM_GETMINMAXINFO, 0,
               reinterpret_cast<LPARAM>(&info));
  EXPECT_EQ(info.ptMinTrackSize.x, 250);
  EXPECT_EQ(info.ptMaxTrackSize.y, 400);
  // A window outside new limits is brought within them at once.
  form.Constraints()->SetMinHeight(450);
  EXPECT_EQ(form.Height(), 450);
  form.Hide();
}

TEST(FormReader, ReferencesReachComponentsOfOtherForms) {
  TSampleForm first(nullptr);
  // The first form must exist, under its name SampleForm, before the second is read, since
  // SampleForm.aGo is looked up among existing forms.
  ReadComponentText(&first, kSample, "TSAMPLEFORM");
  TForm second(nullptr);
  ReadComponentText(&second, R"(object Second: TForm
  object bOther: TButton
    Action = SampleForm.aGo
  end
end
)", "TSECOND");
  auto* button = static_cast<TButton*>(second.FindComponent("bOther"));
  EXPECT_EQ(button->Action(), first.aGo);
}

TEST(FormReader, AReferenceIntoAFormThatDoesNotExistStaysEmpty) {
  const char* text = R"(object Second: TForm
  object bOther: TButton
    Action = SampleForm.aGo
  end
end
)";
  TForm second(nullptr);
  // No form named SampleForm exists yet, so the reference stays nil without an error.
  ReadComponentText(&second, text, "TSECOND");
  EXPECT_EQ(static_cast<TButton*>(second.FindComponent("bOther"))->Action(), nullptr);

  // The form exists but holds no such component: the resource is wrong.
  TSampleForm first(nullptr);
  ReadComponentText(&first, kSample, "TSAMPLEFORM");
  TForm third(nullptr);
  try {
    ReadComponentText(&third, R"(object Third: TForm
  object bOther: TButton
    Action = SampleForm.aMissing
  end
end
)", "TTHIRD");
    // Reached only when reading did not throw.
    ADD_FAILURE() << "no error";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(),
              "Error reading form TTHIRD, line 3: Component SampleForm.aMissing not found");
  }
}

TEST(FormReader, ErrorsNameTheFormAndTheLine) {
  struct Case {
    const char* text;
    const char* message;
  } cases[] = {
      {"object F: TForm\n  object x: TNoSuchClass\n  end\nend\n",
       "Error reading form TF, line 2: Class TNoSuchClass not found"},
      {"object F: TForm\n  Caption = 'ok'\n  NoSuchProperty = 1\nend\n",
       "Error reading form TF, line 3: Property NoSuchProperty does not exist"},
      {"object F: TForm\n  object b: TButton\n    Action = aMissing\n  end\nend\n",
       "Error reading form TF, line 3: Component aMissing not found"},
      {"object F: TForm\n  OnShow = NoSuchHandler\nend\n",
       "Error reading form TF, line 2: Method NoSuchHandler not found"},
      {"object F: TForm\n  Position = poNowhere\nend\n",
       "Error reading form TF, line 2: Invalid property element: poNowhere"},
      {"object F: TForm\n  Caption = 'never closed\nend\n",
       "Error reading form TF, line 2: Invalid property value"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    TForm form(nullptr);
    try {
      ReadComponentText(&form, c.text, "TF");
      ADD_FAILURE() << "no error";
    } catch (const EReadError& e) {
      EXPECT_EQ(e.Message(), c.message);
    }
  }
}

TEST(FormReader, PositionsAndFontsDesignedAtAnotherResolutionAreScaledToTheScreen) {
  int screen = Screen->PixelsPerInch();
  TForm form(nullptr);
  // Designed at half the screen's resolution, so everything doubles.
  ReadComponentText(&form, "object Half: TForm\n  ClientWidth = 100\n  ClientHeight = 50\n"
                           "  Font.Height = -11\n  Constraints.MinWidth = 120\n"
                           "  PixelsPerInch = " + std::to_string(screen / 2) +
                           "\n  object b: TButton\n    Left = 8\n    Top = 4\n    Width = 40\n"
                           "    Height = 20\n  end\nend\n", "THALF");
  auto* button = static_cast<TButton*>(form.FindComponent("b"));
  EXPECT_EQ(button->Left(), 16);
  EXPECT_EQ(button->Top(), 8);
  EXPECT_EQ(button->Width(), 80);
  EXPECT_EQ(button->Height(), 40);
  EXPECT_EQ(form.ClientWidth(), 200);
  EXPECT_EQ(form.Font()->Height(), -22);
  EXPECT_EQ(form.Constraints()->MinWidth(), 240);
}

TEST(Forms, AFormSizedByItsBoundsKeepsThemWhenItsWindowIsMade) {
  TForm form(nullptr);
  // The bounds are set before the window exists. The client width derived from them must survive
  // the window's creation in Show.
  form.SetBounds(10, 10, 300, 200);
  int client = form.ClientWidth();
  EXPECT_GT(client, 250);
  form.Show();
  Application->ProcessMessages();
  EXPECT_EQ(form.Width(), 300);
  EXPECT_EQ(form.Height(), 200);
  EXPECT_EQ(form.ClientWidth(), client);
  form.Hide();
}

TEST(Labels, AnAmpersandShowsItselfWhenItMarksNoAccelerator) {
  TForm form(nullptr);
  auto* label = new TLabel(&form);
  label->SetParent(&form);
  // The caption's "&" would mark J as an accelerator. Turning ShowAccelChar off prints the "&", so
  // the label measures wider.
  label->SetCaption("C:\\Tom&Jerry");
  int withAccelerator = label->Width();
  label->SetShowAccelChar(false);
  EXPECT_GT(label->Width(), withAccelerator);  // the "&" is measured and drawn now
}
