// Checked against outside answers: every singles-only puzzle of the labelled
// set (group a) is solved at level 0, graded 101 to 103, with the solution
// the independent solvers list.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "logic/logic.h"
#include "model/cells.h"
#include "model/state.h"
#include "platform/headless.h"
#include "platform/platform.h"
#include "support/fixture.h"
#include "trials/trials.h"

namespace qorv {
namespace {

struct Labelled {
  std::string puzzle;
  std::string solution;
};

std::vector<Labelled> GroupA() {
  std::ifstream file(QORV_SHARED_DIR "/puzzles/labelled.tsv");
  std::vector<Labelled> rows;
  std::string line;
  while (std::getline(file, line)) {
    std::vector<std::string> fields;
    std::stringstream split(line);
    for (std::string field; std::getline(split, field, '\t');) fields.push_back(field);
    if (fields.size() >= 5 && fields[2].rfind("a:", 0) == 0) rows.push_back({fields[0], fields[4]});
  }
  return rows;
}

std::string GridValues() {
  std::string values;
  for (int r = 1; r <= 9; ++r) {
    for (int c = 1; c <= 9; ++c) values += static_cast<char>('0' + Grid(c, r, kValueLayer));
  }
  return values;
}

class LabelledSinglesTest : public HeadlessTest {};

TEST_F(LabelledSinglesTest, EveryGroupAPuzzleIsSolvedAtLevelZeroWithTheListedSolution) {
  const std::vector<Labelled> puzzles = GroupA();
  ASSERT_EQ(puzzles.size(), 20u);
  CreateScreen(820, 700, 16);
  SelectFont(kBuiltInFont);
  LevelNames = "Prep.Zero One  Two  ThreeFour Five Six  SevenEightNine Ten  ";
  headless::SetResponder({});  // at pause 3 nothing may wait

  for (const Labelled& p : puzzles) {
    SCOPED_TRACE(p.puzzle);
    ResetPuzzleState();
    for (int i = 0; i < 81; ++i) {
      const char ch = p.puzzle[static_cast<std::size_t>(i)];
      if (ch >= '1' && ch <= '9') {
        EnterGivenDigit(static_cast<int16_t>(i % 9 + 1), static_cast<int16_t>(i / 9 + 1),
                        static_cast<int16_t>(ch - '0'));
      }
    }
    FixAllPlacedValues();
    StatusCode = 0;
    SolveLevel = -1;
    PauseSetting = 3;

    RunLogicLevels();
    ASSERT_EQ(StatusCode, 0);
    ShowSolveOutcome();

    EXPECT_EQ(SolveLevel, 0);
    EXPECT_GE(StatusCode, 101);
    EXPECT_LE(StatusCode, 103);
    EXPECT_EQ(GridValues(), p.solution);
  }
}

}  // namespace
}  // namespace qorv
