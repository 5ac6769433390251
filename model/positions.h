// Snapshots, position keys and stored solutions.
#pragma once

#include <cstdint>

namespace qorv {

void StoreGridState(int16_t mode);                  // a StoreMode
void LoadGridState(int16_t source, int16_t index);  // a GridSource and a store index
void StoreSolution();

}  // namespace qorv
