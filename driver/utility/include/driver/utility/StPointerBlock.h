// Guard of a classic memory-manager pointer block; an empty shell on this system (see StHandleBlock).
#pragma once

#include <cstdint>

class StPointerBlock {
public:
    explicit StPointerBlock(char* pointer = nullptr) : m_pointer(pointer) {}
    virtual ~StPointerBlock() = default;
    char* GetPtr() const { return m_pointer; }
    std::int32_t GetPtrSize() const { return 0; }

private:
    char* m_pointer;
};
