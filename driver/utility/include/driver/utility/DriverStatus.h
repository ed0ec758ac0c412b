// The status codes every operation of the driver utility library returns.
#pragma once

#include <cstdint>

using DriverStatus = std::int32_t;

constexpr DriverStatus kDriverNoErr = 0;
// Failure of a platform call, bad parameter, wrong type, missing key, object not valid.
constexpr DriverStatus kDriverParamErr = -50;
// A missing object or pointer that must exist, or memory that cannot be allocated.
constexpr DriverStatus kDriverMemFullErr = -108;
// Threads: start failed, lock not obtained in time, condition wait timed out.
constexpr DriverStatus kDriverThreadErr = -1;
// Threads: condition wait cancelled or failed.
constexpr DriverStatus kDriverCancelErr = -27;
