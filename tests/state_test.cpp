#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "model/state.h"
#include "model/unit_work.h"

namespace qorv {
namespace {

TEST(Table, SubscriptsRunFromZeroToTheUpperBound) {
  Table<int16_t, 9, 9, 12> grid;
  grid.Write(9, 9, 12) = 7;
  grid.Write(0, 0, 0) = 3;
  EXPECT_EQ(grid(9, 9, 12), 7);
  EXPECT_EQ(grid(0, 0, 0), 3);
  grid.Erase();
  EXPECT_EQ(grid(9, 9, 12), 0);
}

// Erase skips a table nothing has written since the last erase: whatever
// was written after an erase, by any write, must go at the next one.
TEST(Table, AnEraseTakesEverythingWrittenSinceTheLastOne) {
  Table<std::string, 3, 2> table;
  table.Erase();
  table.Write(3, 2) = "kept?";
  EXPECT_EQ(std::as_const(table)(3, 2), "kept?");
  table.Erase();
  EXPECT_EQ(table(3, 2), "");
  EXPECT_EQ(table(1, 1), "") << "a read after the erase";
  table.Erase();
  table.Write(1, 1) += "again";
  table.Erase();
  EXPECT_EQ(table(1, 1), "");
}

class WorkTables : public ::testing::Test {
 protected:
  void SetUp() override { CreateSharedData(); }
};

// A write to a work table lands after what waited for it, whatever came
// first; nothing written is lost to a later settle.
TEST_F(WorkTables, AWriteLandsAfterWhatWaited) {
  LeaveInUnitWork(left::PlacesColumn{PlaceSet::Of(3) | PlaceSet::Of(9)});
  UnitWork.Write(9, 0) = 5;
  UnitWork.Write(4, 1) = 6;
  SettleWorkTables();
  EXPECT_EQ(UnitWork(3, 0), 1);
  EXPECT_EQ(UnitWork(9, 0), 5);
  EXPECT_EQ(UnitWork(4, 1), 6);

  // An erase, too, comes after what waited.
  LeaveInUnitWork(left::PlacesColumn{PlaceSet::Of(2)});
  UnitWork.Erase();
  SettleWorkTables();
  EXPECT_EQ(UnitWork(2, 0), 0);
}

// The Debug build stops a read of the tables while a form waits to be
// written into them: that read would have shown the tables out of date.
TEST_F(WorkTables, AReadBeforeSettlingStopsTheDebugBuild) {
  if constexpr (!kCheckWorkTableReads) GTEST_SKIP() << "checked in the Debug build only";
  LeaveInSetTable(left::DigitPlaces{});
  EXPECT_DEATH(static_cast<void>(BoxWork(0, 0, 0)), "SettleWorkTables");
  SettleWorkTables();
  EXPECT_EQ(BoxWork(0, 0, 0), 0);
}

}  // namespace
}  // namespace qorv
