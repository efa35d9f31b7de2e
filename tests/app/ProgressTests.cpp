// The comparison's progress in the main window: the bar on the info panel fills as the
// confirmation reads, the taskbar button follows it, and both are gone when the comparison
// ends, however it ends.
#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "MainFormFixture.h"
#include "Screenshot.h"
#include "TestFiles.h"

namespace {
// Looks at the bar from within the comparison's processing of events (a timer fires there),
// and once, half-way, takes a screenshot of the window.
class ProgressWatch {
 public:
  struct Look {
    bool running, visible;
    int position;
    bool taskbarShown;
  };

  explicit ProgressWatch(TMainForm* form, std::string screenshot = {})
      : form_(form), screenshot_(std::move(screenshot)) {
    current_ = this;
    timer_ = SetTimer(nullptr, 0, 10, OnTimer);
  }
  ~ProgressWatch() {
    KillTimer(nullptr, timer_);
    current_ = nullptr;
  }
  const std::vector<Look>& Looks() const { return looks_; }
  bool ScreenshotSaved() const { return screenshotSaved_; }

 private:
  static void CALLBACK OnTimer(HWND, UINT, UINT_PTR, DWORD) {
    ProgressWatch* self = current_;
    if (!self || !CompareRunning) return;
    TProgressBar* bar = self->form_->pbProgress;
    self->looks_.push_back({CompareRunning, bar->Visible(), bar->PositionShown(),
                            self->form_->TaskbarProgress.Shown()});
    const int span = bar->Max() - bar->Min();
    const int position = bar->Position() - bar->Min();
    if (!self->screenshot_.empty() && !self->screenshotSaved_ && position > span / 4 &&
        position < span * 3 / 4)
      self->screenshotSaved_ = SaveWindowScreenshot(self->form_->Handle(), self->screenshot_);
  }

  static inline ProgressWatch* current_ = nullptr;
  TMainForm* form_;
  std::string screenshot_;
  UINT_PTR timer_ = 0;
  std::vector<Look> looks_;
  bool screenshotSaved_ = false;
};

// Pairs of files of one content each: enough bytes that the confirmation takes a while.
void WritePairs(const TempFolder& dir, int pairs, std::size_t size) {
  for (int i = 0; i < pairs; ++i) {
    const std::string content(size, static_cast<char>('A' + i % 50));
    const std::string tag = std::to_string(10000 + i);
    dir.Write("p" + tag + "a", tag + content);
    dir.Write("p" + tag + "b", tag + content);
  }
}

// Clicks a button (none: nothing) from within the comparison once the bar counts bytes.
class ClickOnceBytesCount {
 public:
  explicit ClickOnceBytesCount(TButton* button) : button_(button) {
    current_ = this;
    timer_ = SetTimer(nullptr, 0, 10, OnTimer);
  }
  ~ClickOnceBytesCount() {
    KillTimer(nullptr, timer_);
    current_ = nullptr;
  }
  bool Clicked() const { return clicked_; }

 private:
  static void CALLBACK OnTimer(HWND, UINT, UINT_PTR, DWORD) {
    ClickOnceBytesCount* self = current_;
    if (!self || !self->button_ || self->clicked_ || MainForm->pbProgress->Position() <= 0) return;
    self->clicked_ = true;
    SendMessageA(static_cast<HWND>(self->button_->Handle()), BM_CLICK, 0, 0);
  }

  static inline ClickOnceBytesCount* current_ = nullptr;
  TButton* button_;
  UINT_PTR timer_ = 0;
  bool clicked_ = false;
};
}  // namespace

TEST_F(MainFormTest, TheProgressBarFillsAsTheComparisonReadsAndHidesAtItsEnd) {
  TempFolder dir;
  WritePairs(dir, 400, 48 * 1024);
  EXPECT_FALSE(form->pbProgress->Visible());
  EXPECT_EQ(form->pbProgress->Parent(), form->pInfo);
  ProgressWatch watch(form, ArtifactFolder() + "\\main-window-comparing.png");
  Compare({dir.Path()});
  EXPECT_EQ(Rows().size(), 400u);

  const std::vector<ProgressWatch::Look>& looks = watch.Looks();
  ASSERT_GE(looks.size(), 3u) << "the comparison ended before the bar was looked at";
  const int max = form->pbProgress->Max();
  bool between = false;
  for (std::size_t i = 0; i < looks.size(); ++i) {
    SCOPED_TRACE("look " + std::to_string(i));
    EXPECT_TRUE(looks[i].visible);
    EXPECT_LE(looks[i].position, max);
    if (i > 0) EXPECT_GE(looks[i].position, looks[i - 1].position);
    between = between || (looks[i].position > 0 && looks[i].position < max);
  }
  EXPECT_TRUE(between);
  EXPECT_TRUE(watch.ScreenshotSaved());
  // The system may or may not offer the taskbar's progress; the button follows the bar where
  // it does, and nothing fails where it does not.
  const bool taskbarShown = looks.back().taskbarShown;
  ::testing::Test::RecordProperty("TaskbarProgressShown", taskbarShown ? "yes" : "no");
  std::printf("taskbar progress during the comparison: %s\n",
              taskbarShown ? "shown" : "not offered");

  EXPECT_FALSE(form->pbProgress->Visible());
  EXPECT_FALSE(form->TaskbarProgress.Shown());
  EXPECT_FALSE(CompareRunning);
}

TEST_F(MainFormTest, TheProgressIsGoneHoweverTheComparisonEnds) {
  TempFolder dir;
  WritePairs(dir, 300, 16 * 1024);
  const std::string missing = dir.Path() + "\\no such folder";
  struct Case {
    const char* name;
    std::vector<std::string> lines;
    TButton* clicked;  // during the confirmation
    bool fails;
  } cases[] = {
      {"finished", {dir.Path()}, nullptr, false},
      {"stopped", {dir.Path()}, form->btnCompare, false},
      {"missing folder", {dir.Path(), missing}, nullptr, true},
      {"exit", {dir.Path()}, form->btnExit, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    form->SetModalResult(0);
    ProgressWatch watch(form);
    ClickOnceBytesCount click(c.clicked);
    bool failed = false;
    try {
      Compare(c.lines);
    } catch (const Exception&) {
      failed = true;
    }
    EXPECT_EQ(failed, c.fails);
    if (c.clicked) {
      EXPECT_TRUE(click.Clicked());
    }
    EXPECT_FALSE(form->pbProgress->Visible());
    EXPECT_FALSE(form->TaskbarProgress.Shown());
    EXPECT_FALSE(CompareRunning);
  }
}
