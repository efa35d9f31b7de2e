// A main window read from its form resource and shown on the test display, with helpers to
// run comparisons and read the result list. Its settings and language folders are fresh
// temporary ones, so that no test sees what another left beside the test program.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "TestFiles.h"
#include "uMain.h"

class MainFormTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Puts the lines into the folder list and runs the compare action as a click would.
  void Compare(const std::vector<std::string>& folderLines);
  // The result list, row by row.
  std::vector<std::pair<std::string, std::string>> Rows() const;

  TMainForm* form = nullptr;
  // The window's settings folder and language folder, both empty at the start of a test.
  TempFolder settingsFolder;
  TempFolder languageFolder;

 private:
  // The translation core of a test that did not make one itself; the window's manager
  // needs one, as it has in the program from start to end.
  std::unique_ptr<TkxCorePolyglot> core_;
};

using Rows = std::vector<std::pair<std::string, std::string>>;

// Checks a control's position and size against a layout table's row.
void ExpectBounds(const TControl* control, const TRect& bounds);
