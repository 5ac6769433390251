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
std::string ComposePositionKey();

}  // namespace qorv
