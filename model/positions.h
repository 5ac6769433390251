// Snapshots, position keys and stored solutions.
#pragma once

#include <cstdint>
#include <string>

namespace qorv {

void StoreGridState(int16_t mode);                  // a StoreMode
void LoadGridState(int16_t source, int16_t index);  // a GridSource and a store index
void StoreSolution();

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
