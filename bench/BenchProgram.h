// The program as a benchmark of its windows starts it: the units in their order, the forms
// from their resources, the main window shown; and ended, however the benchmark ends.
#pragma once

#include <cstdio>

#include "Forms.h"
#include "ProgramUnits.h"
#include "uMain.h"
#include "uSelDir.h"

class TBenchProgram {
 public:
  TBenchProgram() = default;
  ~TBenchProgram() {
    if (Application) Application->DestroyForms();
    if (started_) units_.End();
  }
  TBenchProgram(const TBenchProgram&) = delete;
  TBenchProgram& operator=(const TBenchProgram&) = delete;

  // Raises what the program's start raises.
  void Start() {
    started_ = true;
    units_.Start();
    Application->Initialize();
    // A message box would wait for a click that never comes; the error is printed instead.
    Application->OnException = [this](TObject*, const std::exception& e) {
      std::fprintf(stderr, "error in the window: %s\n", e.what());
      failed_ = true;
    };
    Application->CreateForm(&MainForm);
    Application->CreateForm(&frmSelectDir);
    MainForm->Show();
    Application->ProcessMessages();
  }
  // Whether an error reached the window's message loop.
  bool Failed() const { return failed_; }

 private:
  TProgramUnits units_;
  bool started_ = false;
  bool failed_ = false;
};
