// File stream.
#include <netsetup/core/CKLFileStream.h>

#include <netsetup/core/CKLFileUtility.h>
#include <netsetup/core/CKLStdCLib.h>
#include <netsetup/core/EKLException.h>

#include <cerrno>

#define KL_FS_FILE "KLFileStream"

CKLFileStream::CKLFileStream() : m_file(nullptr) {}

CKLFileStream::~CKLFileStream()
{
    closeFile();
}

CKLString CKLFileStream::GetClassName() const
{
    return CKLString("CKLFileStream");
}

const char* CKLFileStream::GetStreamType() const
{
    return "File";
}

void CKLFileStream::Destroy()
{
    delete this;
}

void CKLFileStream::SetFilePath(const char* path)
{
    SetStreamName(path);
}

const CKLString& CKLFileStream::GetFilePath() const
{
    return GetStreamName();
}

void CKLFileStream::closeFile()
{
    if (m_file) {
        CKLStdCLib::Fclose(m_file);
        m_file = nullptr;
    }
}

void CKLFileStream::requireOpen() const
{
    if (!m_file)
        throw new EKLOpenException(KL_STD_TAG, KL_FS_FILE, __LINE__, GetFilePath(), 0);
}

void CKLFileStream::raiseIO(int line) const
{
    throw new EKLIOException(KL_STD_TAG, KL_FS_FILE, line, GetFilePath(), m_file ? CKLStdCLib::Ferror(m_file) : 0);
}

void CKLFileStream::Open(_KL_OPEN_MODES mode)
{
    KL_TRY
    {
        Close();
        static const char* const modes[] = {"r", "w", "a", "r+", "w+"};
        if (mode < 0 || mode > 4)
            KL_THROW(EKLInvalidParamException, KL_STD_TAG, KL_FS_FILE);
        m_file = CKLStdCLib::Fopen(GetFilePath(), modes[mode]);
        if (!m_file)
            throw new EKLOpenException(KL_STD_TAG, KL_FS_FILE, __LINE__, GetFilePath(), errno);
    }
    KL_TRANSLATE(KL_STD_TAG, KL_FS_FILE)
}

bool CKLFileStream::IsOpen() const
{
    return m_file != nullptr;
}

void CKLFileStream::Close()
{
    KL_TRY
    {
        closeFile();
    }
    KL_TRANSLATE(KL_STD_TAG, KL_FS_FILE)
}

int CKLFileStream::Read(unsigned char* buffer, int count)
{
    KL_TRY
    {
        requireOpen();
        if (count <= 0 || !buffer || CKLStdCLib::Feof(m_file))
            return 0;
        size_t n = CKLStdCLib::Fread(buffer, 1, static_cast<size_t>(count), m_file);
        if (CKLStdCLib::Ferror(m_file))
            raiseIO(__LINE__);
        return static_cast<int>(n);
    }
    KL_TRANSLATE(KL_STD_TAG, KL_FS_FILE)
}

void CKLFileStream::Write(const unsigned char* data, int count)
{
    KL_TRY
    {
        requireOpen();
        if (count <= 0)
            return;
        if (!data)
            KL_THROW(EKLInvalidParamException, KL_STD_TAG, KL_FS_FILE);
        if (CKLStdCLib::Fwrite(data, 1, static_cast<size_t>(count), m_file) < static_cast<size_t>(count))
            raiseIO(__LINE__);
    }
    KL_TRANSLATE(KL_STD_TAG, KL_FS_FILE)
}

void CKLFileStream::Flush()
{
    KL_TRY
    {
        requireOpen();
        if (CKLStdCLib::Fflush(m_file) != 0)
            raiseIO(__LINE__);
    }
    KL_TRANSLATE(KL_STD_TAG, KL_FS_FILE)
}

void CKLFileStream::Seek(int position)
{
    KL_TRY
    {
        requireOpen();
        if (CKLStdCLib::Fseek(m_file, position, SEEK_SET) != 0)
            raiseIO(__LINE__);
    }
    KL_TRANSLATE(KL_STD_TAG, KL_FS_FILE)
}

int CKLFileStream::GetDataLength()
{
    KL_TRY
    {
        requireOpen();
        long here = CKLStdCLib::Ftell(m_file);
        if (here < 0)
            raiseIO(__LINE__);
        if (CKLStdCLib::Fseek(m_file, 0, SEEK_END) != 0)
            raiseIO(__LINE__);
        long length = CKLStdCLib::Ftell(m_file);
        if (length < 0)
            raiseIO(__LINE__);
        if (CKLStdCLib::Fseek(m_file, static_cast<int>(here), SEEK_SET) != 0)
            raiseIO(__LINE__);
        return length > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<int>(length);
    }
    KL_TRANSLATE(KL_STD_TAG, KL_FS_FILE)
}

void CKLFileStream::Clear()
{
    Close();
    int error = 0;
    if (!CKLFileUtility::DeleteFile(GetFilePath(), &error))
        throw new EKLIOException(KL_STD_TAG, KL_FS_FILE, __LINE__, GetFilePath(), error);
}

CKLFileLock::CKLFileLock() : m_descriptor(-1) {}

CKLFileLock::~CKLFileLock()
{
    if (m_descriptor >= 0)
        CKLStdCLib::Close(m_descriptor);
}
