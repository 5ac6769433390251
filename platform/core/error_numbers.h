// The numbers of the errors the file operations raise; the error routine
// shows the message of each.
#pragma once

#include <cstdint>

namespace qorv {

inline constexpr int16_t kBadFileNumber = 52;
inline constexpr int16_t kFileNotFound = 53;
inline constexpr int16_t kBadFileMode = 54;
inline constexpr int16_t kFileAlreadyOpen = 55;
inline constexpr int16_t kDiskFull = 61;
inline constexpr int16_t kPastEndOfFile = 62;
inline constexpr int16_t kBadFileName = 64;
inline constexpr int16_t kDeviceUnavailable = 68;
inline constexpr int16_t kPermissionDenied = 70;
inline constexpr int16_t kAccessError = 75;
inline constexpr int16_t kPathNotFound = 76;

}  // namespace qorv
