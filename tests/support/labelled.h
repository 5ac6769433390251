// The labelled puzzle set: puzzles with outside answers, in groups a to j by
// the hardest technique an independent solver needed.
#pragma once

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "model/state.h"

namespace qorv {

struct LabelledPuzzle {
  char group = ' ';
  std::string puzzle;
  long solution_count = 0;
  std::string solution;  // "-" unless there is exactly one
};

// Every puzzle of the set, or those of one group.
inline std::vector<LabelledPuzzle> ReadLabelledPuzzles(char group = '\0') {
  std::vector<LabelledPuzzle> puzzles;
  std::ifstream in(std::string(QORV_SHARED_DIR) + "/puzzles/labelled.tsv");
  std::string line;
  std::getline(in, line);  // heading
  while (std::getline(in, line)) {
    std::vector<std::string> fields;
    std::stringstream split(line);
    for (std::string field; std::getline(split, field, '\t');) fields.push_back(field);
    if (fields.size() < 5 || fields[2].empty()) continue;
    if (group != '\0' && fields[2][0] != group) continue;
    puzzles.push_back({fields[2][0], fields[0], std::stol(fields[3]), fields[4]});
  }
  return puzzles;
}

// The grid's values in reading order, '0' for an empty cell.
inline std::string GridValues() {
  std::string values;
  for (int16_t r = 1; r <= 9; ++r) {
    for (int16_t c = 1; c <= 9; ++c) values += static_cast<char>('0' + Grid(c, r, kValueLayer));
  }
  return values;
}

}  // namespace qorv
