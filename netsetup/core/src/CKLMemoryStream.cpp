// Memory stream.
#include <netsetup/core/CKLMemoryStream.h>

#include <netsetup/core/EKLException.h>

#include <cstring>
#include <new>

#define KL_MS_FILE "KLMemoryStream"
#define KL_MS_OPEN_ERROR() throw new EKLOpenException(KL_STD_TAG, KL_MS_FILE, __LINE__, "Memory", 0)
#define KL_MS_IO_ERROR() throw new EKLIOException(KL_STD_TAG, KL_MS_FILE, __LINE__, "Memory", 0)

CKLMemoryStream::CKLMemoryStream()
    : m_first(nullptr), m_last(nullptr), m_lastUsed(0), m_readBlock(nullptr), m_readOffset(0), m_minBlockSize(256),
      m_dataLength(0), m_mode(KL_OPEN_MODE_APPEND), m_open(false)
{
}

CKLMemoryStream::~CKLMemoryStream()
{
    m_open = false;
    freeBlocks();
}

CKLString CKLMemoryStream::GetClassName() const { return CKLString("CKLMemoryStream"); }
const char* CKLMemoryStream::GetStreamType() const { return "Memory"; }
void CKLMemoryStream::Destroy() { delete this; }
bool CKLMemoryStream::IsOpen() const { return m_open; }
void CKLMemoryStream::Close() { m_open = false; }
void CKLMemoryStream::Flush() {}
int CKLMemoryStream::GetDataLength() { return m_dataLength; }
void CKLMemoryStream::SetMinBufferSize(int size) { m_minBlockSize = size; }

void CKLMemoryStream::Clear()
{
    Close();
    freeBlocks();
}

int CKLMemoryStream::GetSize()
{
    long long total = 0;
    for (_KL_MEMORY_BLOCK* b = m_first; b; b = b->next)
        total += b->size;
    return total > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<int>(total);
}

void CKLMemoryStream::Open(_KL_OPEN_MODES mode)
{
    KL_TRY
    {
        switch (mode) {
        case KL_OPEN_MODE_READ:
        case KL_OPEN_MODE_READWRITE:
            m_readBlock = m_first;
            m_readOffset = 0;
            break;
        case KL_OPEN_MODE_WRITE:
        case KL_OPEN_MODE_READWRITE_NEW:
            freeBlocks();
            break;
        case KL_OPEN_MODE_APPEND:
            break;
        default:
            KL_MS_OPEN_ERROR();
        }
        m_mode = mode;
        m_open = true;
    }
    KL_TRANSLATE(KL_STD_TAG, KL_MS_FILE)
}

CKLMemoryStream::_KL_MEMORY_BLOCK* CKLMemoryStream::addBlock(int size, _KL_MEMORY_BLOCK* previous)
{
    KL_TRY
    {
        _KL_MEMORY_BLOCK* block = new (std::nothrow) _KL_MEMORY_BLOCK{nullptr, 0, nullptr};
        if (!block)
            KL_THROW(EKLMemoryAllocException, KL_STD_TAG, KL_MS_FILE);
        int capacity = size > m_minBlockSize ? size : m_minBlockSize;
        if (capacity < 1)
            capacity = 1;
        block->buffer = new (std::nothrow) unsigned char[capacity];
        if (!block->buffer) {
            delete block;
            KL_THROW(EKLMemoryAllocException, KL_STD_TAG, KL_MS_FILE);
        }
        block->size = capacity;
        if (previous)
            previous->next = block;
        return block;
    }
    KL_TRANSLATE(KL_STD_TAG, KL_MS_FILE)
}

void CKLMemoryStream::freeBlocks()
{
    while (m_first) {
        _KL_MEMORY_BLOCK* next = m_first->next;
        delete[] m_first->buffer;
        delete m_first;
        m_first = next;
    }
    m_last = nullptr;
    m_lastUsed = 0;
    m_readBlock = nullptr;
    m_readOffset = 0;
    m_dataLength = 0;
}

void CKLMemoryStream::Write(const unsigned char* data, int count)
{
    KL_TRY
    {
        if (!m_open)
            KL_MS_OPEN_ERROR();
        if (m_mode == KL_OPEN_MODE_READ)
            KL_MS_IO_ERROR();
        if (count < 0 || (count > 0 && !data))
            KL_MS_IO_ERROR();
        if (count > 0x7FFFFFFF - m_dataLength)
            KL_MS_IO_ERROR();
        if (!m_last) {
            _KL_MEMORY_BLOCK* block = addBlock(count, nullptr);
            m_first = m_last = block;
            if (count > 0)
                std::memcpy(block->buffer, data, static_cast<size_t>(count));
            m_dataLength += count;
            m_lastUsed = count;
            m_readBlock = block;
            m_readOffset = 0;
            return;
        }
        int room = m_last->size - m_lastUsed;
        int n = room < count ? room : count;
        if (n > 0)
            std::memcpy(m_last->buffer + m_lastUsed, data, static_cast<size_t>(n));
        m_dataLength += n;
        m_lastUsed += n;
        if (room < count) {
            int rest = count - n;
            _KL_MEMORY_BLOCK* block = addBlock(rest, m_last);
            m_last = block;
            std::memcpy(block->buffer, data + n, static_cast<size_t>(rest));
            m_dataLength += rest;
            m_lastUsed = rest;
        }
    }
    KL_TRANSLATE(KL_STD_TAG, KL_MS_FILE)
}

int CKLMemoryStream::Read(unsigned char* buffer, int count)
{
    KL_TRY
    {
        if (!m_open)
            KL_MS_OPEN_ERROR();
        if (!m_first)
            KL_MS_IO_ERROR();
        if (m_mode == KL_OPEN_MODE_WRITE || m_mode == KL_OPEN_MODE_APPEND)
            KL_MS_IO_ERROR();
        if (count <= 0 || !buffer)
            return 0;
        int done = 0;
        while (done < count && m_readBlock) {
            int filled = m_readBlock == m_last ? m_lastUsed : m_readBlock->size;
            int available = filled - m_readOffset;
            if (available <= 0) {
                m_readBlock = m_readBlock->next;
                m_readOffset = 0;
                continue;
            }
            int n = available < count - done ? available : count - done;
            std::memcpy(buffer + done, m_readBlock->buffer + m_readOffset, static_cast<size_t>(n));
            m_readOffset += n;
            done += n;
        }
        return done;
    }
    KL_TRANSLATE(KL_STD_TAG, KL_MS_FILE)
}

void CKLMemoryStream::Seek(int position)
{
    KL_TRY
    {
        if (!m_open)
            KL_MS_OPEN_ERROR();
        if (m_mode == KL_OPEN_MODE_WRITE || m_mode == KL_OPEN_MODE_APPEND)
            KL_MS_IO_ERROR();
        if (position < 0 || position > m_dataLength || (position > 0 && !m_first))
            KL_MS_IO_ERROR();
        m_readBlock = m_first;
        m_readOffset = 0;
        long long total = 0;
        for (_KL_MEMORY_BLOCK* b = m_first; b; b = b->next) {
            if (total + b->size >= position) {
                m_readBlock = b;
                m_readOffset = static_cast<int32_t>(position - total);
                return;
            }
            total += b->size;
        }
        if (position > 0)
            KL_MS_IO_ERROR();
    }
    KL_TRANSLATE(KL_STD_TAG, KL_MS_FILE)
}

void CKLMemoryStream::SetSize(int size)
{
    KL_TRY
    {
        freeBlocks();
        m_first = m_last = addBlock(size, nullptr);
        m_readBlock = nullptr;
    }
    KL_TRANSLATE(KL_STD_TAG, KL_MS_FILE)
}
