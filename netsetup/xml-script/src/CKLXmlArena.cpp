// Node memory of loaded documents.
#include <netsetup/xml-script/CKLXmlArena.h>

#include <algorithm>
#include <cstdlib>

CKLXmlArena::~CKLXmlArena()
{
    Release();
}

void* CKLXmlArena::Allocate(size_t size)
{
    constexpr size_t align = kAlignment;
    size = (size + align - 1) & ~(align - 1);
    if (static_cast<size_t>(m_end - m_free) < size) {
        constexpr size_t header = (sizeof(Block) + align - 1) & ~(align - 1);
        size_t bytes = std::max(m_nextBlock, header + size);
        Block* block = static_cast<Block*>(std::malloc(bytes));
        if (!block)
            return nullptr;
        block->next = m_blocks;
        m_blocks = block;
        m_free = reinterpret_cast<char*>(block) + header;
        m_end = reinterpret_cast<char*>(block) + bytes;
        m_nextBlock = std::min(m_nextBlock * 2, kLargestBlock);
    }
    void* place = m_free;
    m_free += size;
    return place;
}

void CKLXmlArena::Release()
{
    while (m_blocks) {
        Block* next = m_blocks->next;
        std::free(m_blocks);
        m_blocks = next;
    }
    m_free = m_end = nullptr;
    m_nextBlock = kFirstBlock;
}
