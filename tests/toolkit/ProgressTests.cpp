// The progress bar read from a form resource, its range and position in the window, counts
// beyond its range, and the taskbar button's progress wherever the system offers it or not.
#include <windows.h>
// The toolkit's class registry has a RegisterClass of its own.
#undef RegisterClass

#include <commctrl.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "ComCtrls.h"
#include "FormReader.h"
#include "Forms.h"
#include "Taskbar.h"

namespace {
// Position comes before the range that holds it, as a form resource may order them.
const char kBarForm[] = R"(object BarForm: TForm
  ClientWidth = 300
  ClientHeight = 100
  object pbBar: TProgressBar
    Left = 8
    Top = 40
    Width = 200
    Height = 12
    Position = 700
    Min = 100
    Max = 1000
    TabOrder = 0
  end
  object pbHidden: TProgressBar
    Visible = False
  end
end
)";

HWND Window(TWinControl* control) { return static_cast<HWND>(control->Handle()); }
}  // namespace

TEST(ProgressBar, IsReadFromAFormResourceWithItsPropertiesFoundByName) {
  ASSERT_NE(FindClass("TProgressBar"), nullptr);
  TForm form(nullptr);
  ReadComponentText(&form, kBarForm, "TBARFORM");
  auto* bar = ObjectAs<TProgressBar>(form.FindComponent("pbBar"));
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->Parent(), &form);
  EXPECT_EQ(bar->BoundsRect().Left, 8);
  EXPECT_EQ(bar->Height(), 12);
  struct Case {
    const char* property;
    std::int64_t value;
  } cases[] = {{"Min", 100}, {"Max", 1000}, {"Position", 700}, {"Visible", 1}, {"TabStop", 0}};
  for (const Case& c : cases) {
    const TPropInfo* prop = GetPropInfo(bar, c.property);
    ASSERT_NE(prop, nullptr) << c.property;
    EXPECT_EQ(GetOrdProp(bar, *prop), c.value) << c.property;
  }
  EXPECT_FALSE(ObjectAs<TProgressBar>(form.FindComponent("pbHidden"))->Visible());

  // The window is the system's progress bar and shows the range and the position.
  form.Show();
  Application->ProcessMessages();
  wchar_t className[64] = {};
  GetClassNameW(Window(bar), className, 64);
  EXPECT_STREQ(className, PROGRESS_CLASSW);
  PBRANGE range = {};
  SendMessageW(Window(bar), PBM_GETRANGE, FALSE, reinterpret_cast<LPARAM>(&range));
  EXPECT_EQ(range.iLow, 100);
  EXPECT_EQ(range.iHigh, 1000);
  EXPECT_EQ(bar->PositionShown(), 700);
  // A change through the property machinery reaches the window.
  SetOrdProp(bar, *GetPropInfo(bar, "Position"), 250);
  EXPECT_EQ(bar->PositionShown(), 250);
  form.Hide();
}

TEST(ProgressBar, PositionStaysWithinTheRange) {
  TForm form(nullptr);
  auto* bar = new TProgressBar(&form);
  bar->SetParent(&form);
  bar->SetMin(10);
  bar->SetMax(20);
  struct Case {
    int set, position;
  } cases[] = {{15, 15}, {9, 10}, {-5, 10}, {21, 20}, {10, 10}, {20, 20}};
  for (const Case& c : cases) {
    bar->SetPosition(c.set);
    EXPECT_EQ(bar->Position(), c.position) << c.set;
    EXPECT_EQ(bar->PositionShown(), c.position) << c.set;
  }
  // A narrower range takes the position along.
  bar->SetMax(12);
  EXPECT_EQ(bar->Position(), 12);
  EXPECT_EQ(bar->PositionShown(), 12);
}

TEST(ProgressBar, CountsBeyondItsRangeFillItByTheirShare) {
  TForm form(nullptr);
  auto* bar = new TProgressBar(&form);
  bar->SetParent(&form);
  bar->SetMax(1000);
  constexpr std::uint64_t kGiB = 1ull << 30, kMax = std::numeric_limits<std::uint64_t>::max();
  struct Case {
    std::uint64_t done, total;
    int position;
  } cases[] = {
      {0, 0, 0},                  // nothing to do yet: empty
      {0, 5 * kGiB, 0},
      {kGiB, 4 * kGiB, 250},      // a total beyond 32 bits
      {3 * kGiB, 4 * kGiB, 750},
      {5 * kGiB, 5 * kGiB, 1000},  // done: full
      {6 * kGiB, 5 * kGiB, 1000},  // more than the total: no further than full
      {kMax - 1, kMax, 999},       // almost done is not yet full
      {1, kMax, 0},
      {1, 3, 333},
  };
  for (const Case& c : cases) {
    bar->SetProgress(c.done, c.total);
    EXPECT_EQ(bar->Position(), c.position) << c.done << " of " << c.total;
    EXPECT_EQ(bar->PositionShown(), c.position) << c.done << " of " << c.total;
  }
}

TEST(TaskbarProgress, ShowsAndClearsWhereTheSystemOffersItAndIsSilentElsewhere) {
  // A window that does not exist yet has no button: nothing happens, nothing is made.
  TForm unshown(nullptr);
  {
    TTaskbarProgress progress(&unshown);
    progress.SetProgress(1, 2);
    EXPECT_FALSE(progress.Shown());
    EXPECT_FALSE(unshown.HandleAllocated());
  }
  TForm form(nullptr);
  form.Show();
  Application->ProcessMessages();
  TTaskbarProgress progress(&form);
  const std::uint64_t total = 6ull << 30;
  for (std::uint64_t done : {std::uint64_t{0}, total / 3, total, total + 1}) {
    progress.SetProgress(done, total);
    Application->ProcessMessages();
  }
  // Wine may or may not offer the interface; either way nothing failed and the window is fine.
  ::testing::Test::RecordProperty("TaskbarProgressShown", progress.Shown() ? "yes" : "no");
  std::printf("taskbar progress %s by this system\n", progress.Shown() ? "shown" : "not offered");
  progress.Clear();
  EXPECT_FALSE(progress.Shown());
  EXPECT_TRUE(IsWindow(Window(&form)));
  form.Hide();
}
