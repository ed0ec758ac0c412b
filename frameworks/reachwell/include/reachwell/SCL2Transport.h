// What the scanner session needs of a transport: exact reads and whole writes, 0 on success and a
// non-zero code on failure.
#pragma once

#include <cstddef>
#include <cstdint>

class SCL2Transport {
public:
    virtual ~SCL2Transport() = default;
    // Exactly `length` bytes, or a failure.
    virtual int read(std::uint8_t* buffer, std::size_t length) = 0;
    virtual int write(const std::uint8_t* bytes, std::size_t length) = 0;
};
