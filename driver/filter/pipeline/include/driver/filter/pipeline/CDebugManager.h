// A replacement argument list for the job; nothing in the filter creates one.
#pragma once

#include <cstdint>

class CDebugManager {
public:
    CDebugManager(std::uint32_t count, char** arguments) : m_count(count), m_arguments(arguments) {}
    virtual ~CDebugManager() = default;
    std::uint32_t GetArgumentCount() const { return m_count; }
    char** GetArgumentPP() const { return m_arguments; }

private:
    std::uint32_t m_count;
    char** m_arguments;
};
