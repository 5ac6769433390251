// Snapshots, position keys and stored solutions.
#pragma once

#include <cstdint>
#include <string>

namespace qorv {

void StoreGridState(int16_t mode);                  // a StoreMode
void LoadGridState(int16_t source, int16_t index);  // a GridSource and a store index
void StoreSolution();
// How many solutions the store holds, as the result screen words it: "2
// solutions found." and, after a search that did not finish, " Others are
// possible." behind it.
std::string SolutionsFoundText();
// What the result screen said of a search that did not finish, for the
// solutions file; "" after a complete search.
std::string IncompleteSearchText();

// The working grid as a position key: for each cell in reading order its
// digit, or its candidate digits in ascending order, followed by ",".
// Written into `key`, whose buffer the trial search reuses for every try.
void ComposePositionKey(std::string& key);
inline std::string ComposePositionKey() {
  std::string key;
  ComposePositionKey(key);
  return key;
}

}  // namespace qorv
