// Memory for the nodes a document loads: taken in growing blocks and given back all at once, so a
// load costs a few allocations instead of several for every node.
#pragma once

#include <cstddef>

class CKLXmlArena {
public:
    CKLXmlArena() = default;
    ~CKLXmlArena();
    CKLXmlArena(const CKLXmlArena&) = delete;
    CKLXmlArena& operator=(const CKLXmlArena&) = delete;

    // Nodes hold pointers and numbers only, so pointer alignment serves them all.
    static constexpr size_t kAlignment = alignof(void*);

    // `size` bytes at kAlignment, or null when memory runs out.
    void* Allocate(size_t size);
    // Gives back every block; whatever lived in them must already have ended.
    void Release();

private:
    struct Block {
        Block* next;
    };
    static constexpr size_t kFirstBlock = 2048;
    static constexpr size_t kLargestBlock = 64 * 1024;

    Block* m_blocks = nullptr;
    char* m_free = nullptr;
    char* m_end = nullptr;
    size_t m_nextBlock = kFirstBlock;
};
