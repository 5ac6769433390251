// The puzzle sets in tests/data. A set that is missing, or holds fewer
// entries than the test asks for, throws with the file's name: the test then
// fails before it checks anything, instead of passing over an empty list.
#pragma once

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace qorv {

// The set's file in the source tree.
inline std::filesystem::path DataFile(const std::string& name) {
  return std::filesystem::path(QORV_SOURCE_DIR) / "tests" / "data" / name;
}

// The file's lines; throws when it cannot be read.
inline std::vector<std::string> DataLines(const std::string& name) {
  const std::filesystem::path path = DataFile(name);
  std::ifstream in(path);
  if (!in) throw std::runtime_error("test data " + path.string() + " is missing");
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Throws unless `found` entries of `name` are the `wanted` the test needs.
inline void ExpectEntries(const std::string& name, std::size_t found, std::size_t wanted, const std::string& what) {
  if (found == wanted) return;
  throw std::runtime_error("test data " + DataFile(name).string() + " holds " + std::to_string(found) + " " + what +
                           ", the test needs " + std::to_string(wanted));
}

// The first `count` puzzles of a set, one 81-character line each ('.' or '0'
// an empty cell).
inline std::vector<std::string> ReadPuzzles(const std::string& file, std::size_t count) {
  std::vector<std::string> puzzles;
  for (const std::string& line : DataLines(file)) {
    if (puzzles.size() == count) break;
    if (line.size() >= 81) puzzles.push_back(line.substr(0, 81));
  }
  ExpectEntries(file, puzzles.size(), count, "puzzles");
  return puzzles;
}

struct LabelledPuzzle {
  char group = ' ';
  std::string puzzle;
  long solution_count = 0;
  std::string solution;  // "-" unless there is exactly one
};

// The labelled set: 200 puzzles with outside answers, 20 in each of the
// groups a to j by the hardest technique an independent solver needed.
// Every puzzle, or the 20 of one group.
inline std::vector<LabelledPuzzle> ReadLabelledPuzzles(char group = '\0') {
  constexpr const char* kFile = "labelled.tsv";
  const std::vector<std::string> lines = DataLines(kFile);
  std::vector<LabelledPuzzle> puzzles;
  std::size_t entries = 0;
  for (std::size_t n = 1; n < lines.size(); ++n) {  // line 0 is the heading
    std::vector<std::string> fields;
    std::stringstream split(lines[n]);
    for (std::string field; std::getline(split, field, '\t');) fields.push_back(field);
    if (fields.size() < 5 || fields[2].empty()) continue;
    ++entries;
    if (group != '\0' && fields[2][0] != group) continue;
    puzzles.push_back({fields[2][0], fields[0], std::stol(fields[3]), fields[4]});
  }
  ExpectEntries(kFile, entries, 200, "labelled puzzles");
  ExpectEntries(kFile, puzzles.size(), group == '\0' ? 200 : 20,
                group == '\0' ? std::string("labelled puzzles") : std::string("puzzles of group ") + group);
  return puzzles;
}

}  // namespace qorv
