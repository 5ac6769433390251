#include <gtest/gtest.h>

#include "model/state.h"

namespace qorv {
namespace {

TEST(Table, SubscriptsRunFromZeroToTheUpperBound) {
  Table<int16_t, 9, 9, 12> grid;
  grid(9, 9, 12) = 7;
  grid(0, 0, 0) = 3;
  EXPECT_EQ(grid(9, 9, 12), 7);
  EXPECT_EQ(grid(0, 0, 0), 3);
  grid.Erase();
  EXPECT_EQ(grid(9, 9, 12), 0);
}

}  // namespace
}  // namespace qorv
