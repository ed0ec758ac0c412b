// Resource-file reader: container or plain file.
#include <netsetup/core/CKLEEFileStream.h>

#include <netsetup/core/EKLException.h>

CKLEEFileStream::CKLEEFileStream() : m_enciphered(false) {}

CKLEEFileStream::~CKLEEFileStream() = default;

CKLString CKLEEFileStream::GetClassName() const { return CKLString("CKLEEFileStream"); }
void CKLEEFileStream::Destroy() { delete this; }

void CKLEEFileStream::Open(_KL_OPEN_MODES mode)
{
    Close();
    if (mode != KL_OPEN_MODE_READ)
        throw new EKLInvalidParamException("KLPFW", "KLEEFileStream", __LINE__);
    m_container.SetFilePath(GetFilePath());
    try {
        m_container.Open(KL_OPEN_MODE_READ);
        m_enciphered = true;
        return;
    } catch (EKLException* e) {
        e->Destroy();
    } catch (...) {
    }
    m_container.Close();
    CKLFileStream::Open(KL_OPEN_MODE_READ);
}

bool CKLEEFileStream::IsOpen() const
{
    return m_enciphered ? m_container.IsOpen() : CKLFileStream::IsOpen();
}

void CKLEEFileStream::Close()
{
    if (m_enciphered)
        m_container.Close();
    else
        CKLFileStream::Close();
    m_enciphered = false;
}

int CKLEEFileStream::Read(unsigned char* buffer, int count)
{
    return m_enciphered ? m_container.Read(buffer, count) : CKLFileStream::Read(buffer, count);
}

void CKLEEFileStream::Write(const unsigned char* data, int count)
{
    if (m_enciphered)
        m_container.Write(data, count);
    else
        CKLFileStream::Write(data, count);
}

void CKLEEFileStream::Flush()
{
    if (m_enciphered)
        m_container.Flush();
    else
        CKLFileStream::Flush();
}

void CKLEEFileStream::Seek(int position)
{
    if (m_enciphered)
        m_container.Seek(position);
    else
        CKLFileStream::Seek(position);
}

int CKLEEFileStream::GetDataLength()
{
    return m_enciphered ? m_container.GetDataLength() : CKLFileStream::GetDataLength();
}

void CKLEEFileStream::Clear()
{
    if (m_enciphered)
        m_container.Clear();
    else
        CKLFileStream::Clear();
}

const char* CKLEEFileStream::GetStreamType() const
{
    return m_enciphered ? m_container.GetStreamType() : CKLFileStream::GetStreamType();
}
