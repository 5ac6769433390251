// A test that runs the program's routines on the headless back end, from the
// shared data and platform state of a freshly started program.
#pragma once

#include <gtest/gtest.h>

#include "model/state.h"
#include "platform/headless.h"

namespace qorv {

class HeadlessTest : public ::testing::Test {
 protected:
  void SetUp() override {
    headless::Start();
    CreateSharedData();
  }
};

}  // namespace qorv
