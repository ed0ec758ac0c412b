// The engine's byte buffer.
#include <netsetup/core/CKLByteArray.h>

#include <netsetup/core/EKLException.h>
#include <netsetup/core/IKLStream.h>

#include <cstring>
#include <new>

// Each failure carries the line number callers and logs have always seen for it, not this file's own.
#define KL_BA_THROW(Type, line) throw new Type(KL_STD_TAG, "KLByteArray", line)

CKLByteArray::CKLByteArray() : m_dataLength(0), m_bufferSize(0), m_buffer(nullptr) {}

CKLByteArray::CKLByteArray(const CKLByteArray& other) : CKLByteArray()
{
    operator=(other);
}

CKLByteArray::~CKLByteArray()
{
    delete[] m_buffer;
}

int CKLByteArray::GetBufferSize() const { return m_bufferSize; }
int CKLByteArray::GetDataLength() const { return m_dataLength; }

void CKLByteArray::SetDataLength(int length)
{
    if (length < 0)
        length = 0;
    m_dataLength = length > m_bufferSize ? m_bufferSize : length;
}

unsigned char* CKLByteArray::GetBuffer(int offset, int length) const
{
    if (!m_buffer)
        return nullptr;
    if (offset < 0 || offset > m_dataLength)
        KL_BA_THROW(EKLInvalidParamException, 105);
    long long end = length < 0 ? m_dataLength : static_cast<long long>(offset) + length;
    if (end > m_dataLength)
        KL_BA_THROW(EKLInvalidParamException, 105);
    return m_buffer + offset;
}

int CKLByteArray::GetLengthToNULL(int offset) const
{
    if (!m_buffer || offset < 0 || offset >= m_dataLength)
        return 0;
    int n = 0;
    while (offset + n < m_dataLength && m_buffer[offset + n] != 0)
        ++n;
    return n;
}

CKLByteArray& CKLByteArray::operator=(const CKLByteArray& other)
{
    if (this == &other)
        return *this;
    if (other.m_bufferSize != 0 && other.m_buffer) {
        AllocBuffer(other.m_bufferSize);
        std::memcpy(m_buffer, other.m_buffer, static_cast<size_t>(other.m_bufferSize));
        m_dataLength = other.m_dataLength;
    } else
        FreeBuffer();
    return *this;
}

CKLByteArray::operator const unsigned char*() const
{
    return GetBuffer(0, -1);
}

void CKLByteArray::Clear()
{
    if (m_bufferSize > 0 && m_buffer) {
        std::memset(m_buffer, 0, static_cast<size_t>(m_bufferSize));
        m_dataLength = 0;
    }
}

void CKLByteArray::AllocBuffer(int size)
{
    if (size < 0)
        KL_BA_THROW(EKLInvalidParamException, 171);
    if (size == m_bufferSize && m_buffer)
        return;
    FreeBuffer();
    m_buffer = new (std::nothrow) unsigned char[size > 0 ? size : 1];
    if (!m_buffer)
        KL_BA_THROW(EKLMemoryAllocException, 186);
    m_bufferSize = size;
    m_dataLength = 0;
}

void CKLByteArray::FreeBuffer()
{
    if (!m_buffer)
        return;
    delete[] m_buffer;
    m_buffer = nullptr;
    m_dataLength = 0;
    m_bufferSize = 0;
}

void CKLByteArray::Write(const unsigned char* bytes, int length)
{
    Write(m_dataLength, bytes, length);
}

void CKLByteArray::Write(int offset, const unsigned char* bytes, int length)
{
    if (length > 0 && !m_buffer)
        AllocBuffer(length);
    if (!bytes)
        KL_BA_THROW(EKLInvalidParamException, 222);
    if (length < 0 || offset < 0)
        KL_BA_THROW(EKLInvalidParamException, 227);
    long long end = static_cast<long long>(offset) + length;
    if (end > m_bufferSize)
        KL_BA_THROW(EKLInvalidParamException, 232);
    if (length == 0)
        return;
    std::memmove(m_buffer + offset, bytes, static_cast<size_t>(length));
    if (m_dataLength < end)
        m_dataLength = static_cast<int>(end);
}

void CKLByteArray::Read(int offset, unsigned char* out, int length) const
{
    if (!out)
        KL_BA_THROW(EKLInvalidParamException, 252);
    const unsigned char* source = GetBuffer(offset, length);
    if (!source)
        return;
    int n = length < 0 ? m_dataLength - offset : length;
    if (n > 0)
        std::memcpy(out, source, static_cast<size_t>(n));
}

bool CKLByteArray::Equals(const unsigned char* bytes, int length) const
{
    if (m_dataLength == 0 && length == 0)
        return true;
    if (!bytes || m_dataLength != length || !m_buffer)
        return false;
    return std::memcmp(m_buffer, bytes, static_cast<size_t>(length)) == 0;
}

bool CKLByteArray::Equals(const CKLByteArray& other) const
{
    return Equals(other.m_buffer, other.m_dataLength);
}

void CKLByteArray::ReadAll(IKLStream* stream)
{
    if (!stream)
        KL_BA_THROW(EKLInvalidParamException, 297);
    bool wasOpen = stream->IsOpen();
    if (!wasOpen)
        stream->Open(KL_OPEN_MODE_READ);
    int n = stream->GetDataLength();
    if (n < 0)
        n = 0;
    AllocBuffer(n);
    int got = n > 0 ? stream->Read(m_buffer, n) : 0;
    m_dataLength = got < 0 ? 0 : (got > n ? n : got);
    if (!wasOpen)
        stream->Close();
}
