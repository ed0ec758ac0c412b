// Random numbers from the system's cryptographically strong source.
#pragma once

#include <cstdint>

class CKLRandom {
public:
    static uint32_t GetRandom();
};
