// Shared fixture: a headless backend and an application on it.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "forms/application.h"
#include "forms/headless_backend.h"
#include "forms/screen_text.h"

namespace vornix::forms::testing {

class FormsTest : public ::testing::Test {
 protected:
  HeadlessBackend hb;
  Application app{hb};

  std::string Line(int row, int col = 0, int width = kScreenCols) { return ScreenLine(hb.Grid(), row, col, width); }
  std::string Dump() { return ScreenDump(hb.Grid()); }
  // Runs `check` when the modal loop next waits, then queues `then` keys.
  void AtIdle(std::function<void()> check) { hb.WhenIdle(std::move(check)); }
};

}  // namespace vornix::forms::testing
