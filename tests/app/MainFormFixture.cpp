// The main-window fixture and the toolkit's start for every test of the application.
#include "MainFormFixture.h"

#include "Forms.h"
#include "deVadirazaUn.h"

namespace {
class ToolkitEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    // The toolkit has to be up before the classes are registered and Application is initialised.
    InitToolkit();
    // The classes that the library's unit registers when the program starts.
    RegisterClasses({&TdeVadirazaManager::StaticClass(), &TdeVadirazaTranslator::StaticClass()});
    Application->Initialize();
  }
  // DoneToolkit runs once, after every test.
  void TearDown() override { DoneToolkit(); }
};

// gtest takes ownership of the environment; the variable only exists so that the registration runs
// during static initialisation.
const auto* const environment = ::testing::AddGlobalTestEnvironment(new ToolkitEnvironment);
}  // namespace

void MainFormTest::SetUp() {
  // A core is made only when none exists; core_ owns it until TearDown.
  if (!TkxCorePolyglot::GetCorePolyglot()) core_ = std::make_unique<TkxCorePolyglot>();
  // Both paths end in a backslash so file names append directly.
  IniDir = settingsFolder.Path() + "\\INI\\";
  LanguageDir = languageFolder.Path() + "\\";
  form = new TMainForm(Application);
  // MainForm is set before the resource is read and the window shown, so code that uses the global
  // finds this window.
  MainForm = form;
  form->ReadFormResource();
  form->Show();
  Application->ProcessMessages();
}

void MainFormTest::TearDown() {
  // The form goes before the core, because its manager uses the core up to the end.
  delete form;
  MainForm = nullptr;
  Application->ProcessMessages();
  core_.reset();
  IniDir.clear();
  LanguageDir.clear();
}

void MainFormTest::Compare(const std::vector<std::string>& folderLines) {
  form->mmDirs->Lines()->SetLines(folderLines);
  form->aCompare->Execute();
}

Rows MainFormTest::Rows() const {
  ::Rows rows;
  for (int r = 0; r < form->sgFiles->RowCount(); ++r)
    rows.emplace_back(form->sgFiles->Cells(0, r), form->sgFiles->Cells(1, r));
  return rows;
}

void ExpectBounds(const TControl* control, const TRect& bounds) {
  EXPECT_EQ(control->Left(), bounds.Left);
  EXPECT_EQ(control->Top(), bounds.Top);
  EXPECT_EQ(control->Width(), bounds.Width());
  EXPECT_EQ(control->Height(), bounds.Height());
}
