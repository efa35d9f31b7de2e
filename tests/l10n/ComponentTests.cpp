// The manager and translator components: the changing events and their veto, the
// retranslation of every translator, the owners a translator can translate, registration
// and destruction in either order, the designing state, and what each operation does
// without a core.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Consts.h"
#include "FormReader.h"
#include "Forms.h"
#include "TestFiles.h"
#include "deVadirazaConst.h"
#include "deVadirazaUn.h"

namespace {

// Prepares the toolkit once for the whole test program and registers the manager and translator
// classes, which the resource test later names in its form text; DoneToolkit runs after the last
// test.
class ToolkitEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    InitToolkit();
    RegisterClasses({&TdeVadirazaManager::StaticClass(), &TdeVadirazaTranslator::StaticClass()});
  }
  void TearDown() override { DoneToolkit(); }
};
// Google Test takes ownership of the environment and calls its SetUp before the first test and its
// TearDown after the last one.
const auto* const environment = ::testing::AddGlobalTestEnvironment(new ToolkitEnvironment);

// Every owner class of these tests gets its Tag from its own section, so that a test sees
// which owners were translated.
std::string TagSections() {
  std::string text;
  // Every section gets Tag=7, including the two web form classes and TLangForm, so a translated
  // owner ends with Tag 7 while one left alone keeps its default of 0.
  for (const char* section : {"TForm", "TDataModule", "TCustomFrame", "TIWForm", "TIWFormPage",
                              "TScrollingWinControl", "TComponent", "TLangForm"})
    text += std::string("[") + section + "]\r\nTag=7\r\n";
  return text;
}

// A server-side web form and one of its pages: scrolling controls by class name only.
class TIWForm : public TScrollingWinControl {
  DECLARE_CLASS(TIWForm, TScrollingWinControl)
 public:
  using TScrollingWinControl::TScrollingWinControl;
};
// The builder records the class name and its parent, so a TIWForm is a scrolling control by
// inheritance, yet the owner test expects it translated where a plain TScrollingWinControl is not.
const TClassInfo& TIWForm::StaticClass() {
  static const TClassInfo info =
      TClassBuilder<TIWForm>("TIWForm", TScrollingWinControl::StaticClass());
  return info;
}
class TIWFormPage : public TIWForm {
  DECLARE_CLASS(TIWFormPage, TIWForm)
 public:
  using TIWForm::TIWForm;
};
const TClassInfo& TIWFormPage::StaticClass() {
  static const TClassInfo info = TClassBuilder<TIWFormPage>("TIWFormPage", TIWForm::StaticClass());
  return info;
}

// Each test starts with en.lng and de.lng in a fresh folder, a core reading that folder with "en"
// current, and a manager whose all-translate events are logged to events.
class ComponentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder.Write("en.lng", TagSections());
    folder.Write("de.lng", TagSections());
    core = std::make_unique<TkxCorePolyglot>();
    core->SetLangsDir(folder.Path());
    core->SetCurrentLang("en");
    manager = std::make_unique<TdeVadirazaManager>(nullptr);
    manager->BeforeAllTranslate = [this](TObject* sender) { events.push_back("before all"); };
    manager->AfterAllTranslate = [this](TObject* sender) { events.push_back("after all"); };
  }
  // The manager is released first, so it is gone before the core that broadcasts to it, and both
  // go while the language folder still exists.
  void TearDown() override {
    manager.reset();
    core.reset();
  }
  // A translator that records its events.
  std::unique_ptr<TdeVadirazaTranslator> MakeTranslator(TComponent* owner,
                                                        const std::string& name) {
    // The lambdas capture name by value, so the logged label stays valid after the caller's string
    // is gone.
    auto translator = std::make_unique<TdeVadirazaTranslator>(owner);
    translator->BeforeTranslate = [this, name](TObject*) { events.push_back("before " + name); };
    translator->AfterTranslate = [this, name](TObject*) { events.push_back("after " + name); };
    return translator;
  }

  TempFolder folder;
  std::unique_ptr<TkxCorePolyglot> core;
  std::unique_ptr<TdeVadirazaManager> manager;
  std::vector<std::string> events;
};

using Events = std::vector<std::string>;

// The handler always sets cancel, so every change it sees is vetoed and no before/after-all events
// may appear.
TEST_F(ComponentTest, AVetoLeavesTheLanguageAndRetranslatesNothing) {
  std::vector<std::string> seen;
  manager->CurrentLangChanging = [&](TObject* sender, std::string oldLang, std::string newLang,
                                     bool& cancel) {
    EXPECT_EQ(sender, manager.get());
    // " cancel" is appended only if cancel arrives already true; the expected log has no such
    // suffix, which shows the flag starts false.
    seen.push_back(oldLang + ">" + newLang + (cancel ? " cancel" : ""));
    cancel = true;
  };
  EXPECT_NO_THROW(manager->SetCurrentLang("de"));
  EXPECT_EQ(manager->CurrentLang(), "en");
  EXPECT_EQ(events, Events{});
  // The same language again still asks, once; Cancel is false on entry every time.
  manager->SetCurrentLang("en");
  // Both calls were vetoed, and the second one, to the language already current, still raised the
  // event exactly once.
  EXPECT_EQ(seen, (std::vector<std::string>{"en>de", "en>en"}));
}

TEST_F(ComponentTest, AChangeThatIsNotVetoedReachesTheCoreAndRetranslates) {
  // cancelOnEntry starts true, so reading false afterwards proves the manager passed false rather
  // than leaving the value untouched.
  bool cancelOnEntry = true;
  manager->CurrentLangChanging = [&](TObject*, std::string, std::string, bool& cancel) {
    cancelOnEntry = cancel;
  };
  manager->SetCurrentLang("de");
  EXPECT_FALSE(cancelOnEntry);
  EXPECT_EQ(manager->CurrentLang(), "de");
  // With no translators registered, an accepted change gives exactly one before-all and one
  // after-all.
  EXPECT_EQ(events, (Events{"before all", "after all"}));
}

// The old folder is reported as LangsDir returns it, with a trailing backslash, and the new one
// exactly as passed; the first call is vetoed, so both calls report the same pair.
TEST_F(ComponentTest, TheFolderEventSeesTheOldFolderWithItsBackslashAndTheNewOneAsGiven) {
  TempFolder other;
  std::vector<std::string> seen;
  bool veto = true;
  manager->LangsDirChanging = [&](TObject* sender, std::string oldFolder, std::string newFolder,
                                  bool& cancel) {
    EXPECT_FALSE(cancel);
    seen.push_back(oldFolder + "|" + newFolder);
    cancel = veto;
  };
  manager->SetLangsDir(other.Path());
  EXPECT_EQ(manager->LangsDir(), folder.Path() + "\\");
  veto = false;
  manager->SetLangsDir(other.Path());
  EXPECT_EQ(manager->LangsDir(), other.Path() + "\\");
  EXPECT_EQ(seen, (std::vector<std::string>{folder.Path() + "\\|" + other.Path(),
                                            folder.Path() + "\\|" + other.Path()}));
}

TEST_F(ComponentTest, TranslateAllWithoutTranslatorsStillTellsBeforeAndAfter) {
  manager->TranslateAll();
  EXPECT_EQ(events, (Events{"before all", "after all"}));
}

// The names are crossed on purpose: the translator logged as "a" is created second but registered
// first, so the event order follows SetManager calls rather than creation.
TEST_F(ComponentTest, TranslateAllTranslatesEveryTranslatorInRegistrationOrder) {
  TForm first(nullptr), second(nullptr);
  auto a = MakeTranslator(&second, "b");
  auto b = MakeTranslator(&first, "a");
  b->SetManager(manager.get());
  a->SetManager(manager.get());
  manager->TranslateAll();
  EXPECT_EQ(events,
            (Events{"before all", "before a", "after a", "before b", "after b", "after all"}));
  EXPECT_EQ(first.Tag(), 7);
  EXPECT_EQ(second.Tag(), 7);
}

// Neither a repeated SetManager nor a RegisterTranslator of an already registered translator adds
// an entry, so the count stays 2.
TEST_F(ComponentTest, AManagerAssignedTwiceRegistersOnceAndEmptyUnregisters) {
  TForm form(nullptr);
  auto translator = MakeTranslator(&form, "t");
  auto later = MakeTranslator(&form, "later");
  translator->SetManager(manager.get());
  later->SetManager(manager.get());
  translator->SetManager(manager.get());
  manager->RegisterTranslator(later.get());
  EXPECT_EQ(manager->TranslatorCount(), 2);
  // The second assignment changed nothing, not even the order.
  manager->TranslateAll();
  EXPECT_EQ(events, (Events{"before all", "before t", "after t", "before later", "after later",
                            "after all"}));
  // Destroying a translator removes it from its manager: the count falls from 2 to 1.
  later.reset();
  EXPECT_EQ(manager->TranslatorCount(), 1);
  TdeVadirazaManager second(nullptr);
  // Assigning another manager unregisters the translator from the old one before registering it
  // with the new one.
  translator->SetManager(&second);
  EXPECT_EQ(manager->TranslatorCount(), 0);
  EXPECT_EQ(second.TranslatorCount(), 1);
  translator->SetManager(nullptr);
  EXPECT_EQ(second.TranslatorCount(), 0);
  EXPECT_EQ(translator->Manager(), nullptr);
}

TEST_F(ComponentTest, ATranslatorOutlivesItsManagerWithoutOne) {
  TForm form(nullptr);
  auto first = MakeTranslator(&form, "1");
  auto second = MakeTranslator(&form, "2");
  first->SetManager(manager.get());
  second->SetManager(manager.get());
  // When the manager is destroyed first, every registered translator has its Manager cleared, and
  // Translate then raises only its own events and leaves Tag at 0.
  manager.reset();
  EXPECT_EQ(first->Manager(), nullptr);
  EXPECT_EQ(second->Manager(), nullptr);
  first->Translate();
  EXPECT_EQ(events, (Events{"before 1", "after 1"}));
  EXPECT_EQ(form.Tag(), 0);
}

// When the translator dies first, the manager drops it, so TranslateAll afterwards raises only its
// own two events.
TEST_F(ComponentTest, ATranslatorDestroyedFirstLeavesItsManager) {
  TForm form(nullptr);
  auto translator = MakeTranslator(&form, "t");
  translator->SetManager(manager.get());
  translator.reset();
  EXPECT_EQ(manager->TranslatorCount(), 0);
  manager->TranslateAll();
  EXPECT_EQ(events, (Events{"before all", "after all"}));
}

// Each case builds a fresh owner; translated says whether its Tag should become 7.
struct OwnerCase {
  const char* name;
  std::function<std::unique_ptr<TComponent>()> make;
  bool translated;
};

TEST_F(ComponentTest, TheOwnerIsTranslatedByItsKindAndAnyOtherOwnerOnlyHearsTheEvents) {
  const std::vector<OwnerCase> cases = {
      {"form", [] { return std::make_unique<TForm>(nullptr); }, true},
      {"data module", [] { return std::make_unique<TDataModule>(nullptr); }, true},
      {"frame", [] { return std::make_unique<TCustomFrame>(nullptr); }, true},
      {"web form", [] { return std::make_unique<TIWForm>(nullptr); }, true},
      {"page of a web form", [] { return std::make_unique<TIWFormPage>(nullptr); }, true},
      {"other scrolling control", [] { return std::make_unique<TScrollingWinControl>(nullptr); },
       false},
      {"plain component", [] { return std::make_unique<TComponent>(nullptr); }, false},
  };
  for (const OwnerCase& c : cases) {
    SCOPED_TRACE(c.name);
    events.clear();
    std::unique_ptr<TComponent> owner = c.make();
    auto translator = MakeTranslator(owner.get(), "t");
    translator->SetManager(manager.get());
    translator->Translate();
    EXPECT_EQ(owner->Tag(), c.translated ? 7 : 0);
    EXPECT_EQ(events, (Events{"before t", "after t"}));
    // Released here explicitly, so the translator unregisters while its owner and the manager
    // still exist.
    translator.reset();
  }
  events.clear();
  // A translator without an owner still raises its before and after events; there is simply
  // nothing to translate.
  auto orphan = MakeTranslator(nullptr, "orphan");
  orphan->SetManager(manager.get());
  orphan->Translate();
  EXPECT_EQ(events, (Events{"before orphan", "after orphan"}));
}

// With the designing flag set, neither Loaded nor Translate raises an event or touches the form.
TEST_F(ComponentTest, InAFormDesignerATranslatorDoesNothing) {
  TForm form(nullptr);
  auto translator = MakeTranslator(&form, "t");
  translator->SetManager(manager.get());
  translator->SetDesigning(true);
  translator->Loaded();
  translator->Translate();
  EXPECT_EQ(events, Events{});
  EXPECT_EQ(form.Tag(), 0);
}

// The fixture folder holds en and de, so index 2 equals the count and is the first index out of
// range; the message carries that index, and -1 fails the same way.
TEST_F(ComponentTest, AnIndexEqualToTheCountIsAListError) {
  ASSERT_EQ(manager->GetLangCount(), 2);
  try {
    manager->GetLangId(2);
    ADD_FAILURE() << "no error";
  } catch (const EListError& e) {
    EXPECT_EQ(e.Message(), "List index out of bounds (2)");
  }
  EXPECT_THROW(manager->GetLangId(-1), EListError);
}

// A form whose resource carries a translator ahead of the manager it names, as the main
// window does.
class TLangForm : public TForm {
  DECLARE_CLASS(TLangForm, TForm)
 public:
  using TForm::TForm;
  TdeVadirazaTranslator* translator = nullptr;
  TdeVadirazaManager* langManager = nullptr;
};
const TClassInfo& TLangForm::StaticClass() {
  // The registered fields let the reader store the created translator and manager into these
  // pointers by the object names used in the resource text.
  static const TClassInfo info = TClassBuilder<TLangForm>("TLangForm", TForm::StaticClass())
                                     .Field("translator", &TLangForm::translator)
                                     .Field("langManager", &TLangForm::langManager);
  return info;
}

// The translator's Manager property names a component that appears later in the text; the test
// expects the link resolved and the form translated from fr.lng only after loading, giving Tag 9
// and Caption Bonjour.
TEST_F(ComponentTest, AFormResourceRegistersTheTranslatorAndTranslatesTheFormOnceLoaded) {
  TempFolder other;
  other.Write("fr.lng", "[TLangForm]\r\nTag=9\r\nCaption='Bonjour'\r\n");
  const std::string text =
      "object LangForm: TLangForm\n"
      "  Caption = 'Hello'\n"
      "  object translator: TdeVadirazaTranslator\n"
      "    Manager = langManager\n"
      "  end\n"
      "  object langManager: TdeVadirazaManager\n"
      "    LangsDir = '" +
      other.Path() +
      "'\n"
      "    CurrentLang = 'fr'\n"
      "    TranslateResourceStrings = False\n"
      "  end\n"
      "end\n";
  TLangForm form(nullptr);
  ReadComponentText(&form, text, "TLANGFORM");
  ASSERT_NE(form.langManager, nullptr);
  EXPECT_EQ(form.translator->Manager(), form.langManager);
  EXPECT_EQ(form.langManager->TranslatorCount(), 1);
  EXPECT_EQ(form.Tag(), 9);
  EXPECT_EQ(form.Caption(), "Bonjour");
  // Setting LangsDir and CurrentLang on the form's manager changed the single core, so the
  // fixture's manager reports "fr" and the resource's TranslateResourceStrings value too.
  EXPECT_EQ(manager->CurrentLang(), "fr");  // every manager shows the one core
  EXPECT_FALSE(manager->TranslateResourceStrings());
  manager->SetTranslateResourceStrings(true);
}

// No fixture runs here, so no core exists; reads raise SCorePolyglotNotAssigned, while the setters
// raise SCoreMultiLangNotAssigned as long as no changing handler is assigned.
TEST(ComponentWithoutCore, ReadsRaiseWritesRaiseOrDoNothingAsTheirKindSays) {
  ASSERT_EQ(TkxCorePolyglot::GetCorePolyglot(), nullptr);
  TdeVadirazaManager manager(nullptr);
  // Any Exception is caught and its message compared; returning normally fails the test.
  auto expectMessage = [](const std::function<void()>& operation, const std::string& message) {
    try {
      operation();
      ADD_FAILURE() << "no error, expected " << message;
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), message);
    }
  };
  expectMessage([&] { manager.LangsDir(); }, SCorePolyglotNotAssigned);
  expectMessage([&] { manager.CurrentLang(); }, SCorePolyglotNotAssigned);
  expectMessage([&] { manager.TranslateResourceStrings(); }, SCorePolyglotNotAssigned);
  expectMessage([&] { manager.GetLangCount(); }, SCorePolyglotNotAssigned);
  expectMessage([&] { manager.GetLangId(0); }, SCorePolyglotNotAssigned);
  expectMessage([&] { manager.SetCurrentLang("en"); }, SCoreMultiLangNotAssigned);
  expectMessage([&] { manager.SetLangsDir("x"); }, SCoreMultiLangNotAssigned);

  // Once changing handlers are assigned, the setters raise SCorePolyglotNotAssigned instead, and
  // the handlers are never called, so calls stays 0.
  int calls = 0;
  manager.CurrentLangChanging = [&](TObject*, std::string, std::string, bool&) { ++calls; };
  manager.LangsDirChanging = [&](TObject*, std::string, std::string, bool&) { ++calls; };
  expectMessage([&] { manager.SetCurrentLang("en"); }, SCorePolyglotNotAssigned);
  expectMessage([&] { manager.SetLangsDir("x"); }, SCorePolyglotNotAssigned);
  EXPECT_EQ(calls, 0);

  TForm form(nullptr);
  TDataModule dataModule(nullptr);
  TCustomFrame frame(nullptr);
  // Writes that need no core, and every translate call, return quietly without a core; the frame
  // serves as the scrolling control as well.
  EXPECT_NO_THROW(manager.SetTranslateResourceStrings(false));
  EXPECT_NO_THROW(manager.TranslateForm(&form));
  EXPECT_NO_THROW(manager.TranslateDataModule(&dataModule));
  EXPECT_NO_THROW(manager.TranslateFrame(&frame));
  EXPECT_NO_THROW(manager.TranslateScrollingControl(&frame));
}

}  // namespace
