// The toolkit's start for a test suite of real windows: an exception that a window procedure
// catches fails the test that caused it, instead of showing a message box nobody closes.
#pragma once

#include <gtest/gtest.h>

#include <exception>

#include "Forms.h"

inline void StartToolkitForWindowTests() {
  InitToolkit();
  Application->OnException = [](TObject*, const std::exception& e) {
    ADD_FAILURE() << "exception in a window procedure: " << e.what();
  };
}
