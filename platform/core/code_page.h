// The program's own 8-bit characters: Windows-1252, which is Latin-1 but for
// bytes 0x80-0x9F. Texts, typed lines and file names are kept in it; fonts
// and the file system speak Unicode.
#pragma once

#include <array>
#include <cstdint>

namespace qorv::platform::internal {

// Bytes 0x80-0x9F as Windows-1252 reads them; 0 where that code page leaves
// the byte undefined. Every other byte is its Latin-1 code point.
inline constexpr std::array<char32_t, 32> kWindows1252High = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

}  // namespace qorv::platform::internal
