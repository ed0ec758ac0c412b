// Allocation functions that end the process rather than return a failure.
#include "pdf/gmem.h"

#include <climits>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

namespace {

[[noreturn]] void die(const char* message)
{
    ssize_t ignored = ::write(STDERR_FILENO, message, std::strlen(message));
    (void)ignored;
    std::exit(1);
}

[[noreturn]] void outOfMemory() { die("Out of memory\n"); }
[[noreturn]] void bogusSize() { die("Bogus memory allocation size\n"); }

bool sizeAccepted(int count, int size) { return size > 0 && count >= 0 && count < INT_MAX / size; }

} // namespace

void* gmalloc(int size)
{
    if (size == 0)
        return nullptr;
    if (size < 0)
        outOfMemory();
    void* block = std::malloc(static_cast<std::size_t>(size));
    if (!block)
        outOfMemory();
    return block;
}

void* gmallocn(int count, int size)
{
    if (count == 0)
        return nullptr;
    if (!sizeAccepted(count, size))
        bogusSize();
    return gmalloc(count * size);
}

void* gcmalloc(int size)
{
    void* block = gmalloc(size);
    if (block)
        std::memset(block, 0, static_cast<std::size_t>(size));
    return block;
}

void* grealloc(void* block, int size)
{
    if (size == 0) {
        std::free(block);
        return nullptr;
    }
    if (size < 0)
        outOfMemory();
    void* resized = std::realloc(block, static_cast<std::size_t>(size));
    if (!resized)
        outOfMemory();
    return resized;
}

void* greallocn(void* block, int count, int size)
{
    if (count == 0) {
        std::free(block);
        return nullptr;
    }
    if (!sizeAccepted(count, size))
        bogusSize();
    return grealloc(block, count * size);
}

void gfree(void* block) { std::free(block); }

char* copyString(const char* text)
{
    std::size_t length = std::strlen(text);
    if (length >= static_cast<std::size_t>(INT_MAX))
        bogusSize();
    char* copy = static_cast<char*>(gmalloc(static_cast<int>(length) + 1));
    std::memcpy(copy, text, length + 1);
    return copy;
}
