// Puzzles that end a solve in a known way, shared by the tests of whole
// solves and of what a solve leaves behind.
#pragma once

#include <string_view>

namespace qorv::known_puzzles {

// The first of the classic fifty: graded Simple, solved at level 0.
inline constexpr std::string_view kSimplePuzzle =
    "003020600900305001001806400008102900700000008006708200002609500800203009005010300";
inline constexpr std::string_view kSimpleSolution =
    "483921657967345821251876493548132976729564138136798245372689514814253769695417382";
// Group c of the labelled set: solved at level 3 by a hidden pair.
inline constexpr std::string_view kLevelThreePuzzle =
    ".5....61.14...6.2......94.8.8.....5......7..4......2.9.7519....81.......4.6.2.8..";
// Group h: solved at level 9.
inline constexpr std::string_view kLevelNinePuzzle =
    ".....6.274..5.....3.........21.........4...3.......8......2...1.7.3.....6.....7..";
// Group i: no solution, though no given clashes; a cell runs out of
// candidates at level 0 in the first, at level 9 in the second.
inline constexpr std::string_view kDeadAtLevelZero =
    "......36.43..........5..7.....76....2.......5......1......42..8.78....4...1......";
inline constexpr std::string_view kDeadAtLevelNine =
    "24.9.3..6.68.7.........63.8......76..5.....39.7......5.....7...32...98....7.5..42";

}  // namespace qorv::known_puzzles
