// String stream.
#include <netsetup/core/CKLStringStream.h>

#include <cstring>

CKLStringStream::CKLStringStream() : m_open(false), m_position(0) {}
CKLStringStream::~CKLStringStream() = default;

CKLString CKLStringStream::GetClassName() const { return CKLString("CKLStringStream"); }
const char* CKLStringStream::GetStreamType() const { return "CKLStringStream"; }
void CKLStringStream::Destroy() { delete this; }
bool CKLStringStream::IsOpen() const { return m_open; }
void CKLStringStream::Close() { m_open = false; }
void CKLStringStream::Flush() {}
void CKLStringStream::Seek(int position) { m_position = position; }
int CKLStringStream::GetDataLength() { return m_content.GetLength(); }
void CKLStringStream::Clear() { m_content.Clear(); }
const CKLString& CKLStringStream::GetString() const { return m_content; }
void CKLStringStream::SetString(const char* text) { m_content = text; }

void CKLStringStream::Open(_KL_OPEN_MODES mode)
{
    if (mode == KL_OPEN_MODE_WRITE || mode == KL_OPEN_MODE_READWRITE_NEW)
        m_content.Clear();
    m_open = true;
    m_position = 0;
}

int CKLStringStream::Read(unsigned char* buffer, int count)
{
    int k = m_content.GetLength() - m_position;
    if (count < k)
        k = count;
    // A position outside the text copies nothing.
    if (k < 1 || m_position < 0 || !buffer)
        return k;
    std::memcpy(buffer, static_cast<const char*>(m_content) + m_position, static_cast<size_t>(k));
    m_position += k;
    return k;
}

void CKLStringStream::Write(const unsigned char* data, int count)
{
    if (!data || count <= 0)
        return;
    CKLString piece;
    piece.Assign(data, count, KL_CHARSET_UTF8);
    m_content += piece;
}
