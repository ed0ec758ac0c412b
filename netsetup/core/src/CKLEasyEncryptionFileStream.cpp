// Enciphered resource container stream.
#include <netsetup/core/CKLEasyEncryptionFileStream.h>

#include <netsetup/core/CKLCrypt.h>
#include <netsetup/core/CKLRandom.h>
#include <netsetup/core/CKLThreadSync.h>
#include <netsetup/core/EKLException.h>

#include <cstdlib>
#include <cstring>

#define KL_EE_FILE "KLEasyEncryptionFileStream"

namespace {

const unsigned char m_bKLEEFileIdentifier[4] = {'K', 'L', 'E', 'E'};
const unsigned char m_bKLEEFileVersion = 0x31;

// Default key material: every key starts with the vendor bytes; bytes 3 to 5 are picked from the
// key data rows by the index tables.
const unsigned char m_bKLEEVenderID[3] = {0x4E, 0x4B, 0x4C};
const unsigned char m_bKLEEKeyData[3][8] = {
    {0x3A, 0xC5, 0x71, 0x0E, 0x9B, 0x64, 0xD2, 0x27},
    {0x8F, 0x13, 0xE6, 0x5C, 0xA1, 0x38, 0x7D, 0xB4},
    {0x29, 0xF0, 0x4B, 0x96, 0x6E, 0xC3, 0x15, 0xDA},
};
const int32_t m_nKLEEKeyDataIndex[3] = {2, 0, 1};
const int32_t m_nKLEEKeyDataPosIndex[3] = {1, 2, 0};
const int32_t m_nKLEEKeyDataPos[3][8] = {
    {3, 6, 0, 5, 2, 7, 4, 1},
    {7, 2, 5, 0, 4, 1, 6, 3},
    {1, 4, 7, 2, 6, 3, 0, 5},
};

unsigned char m_KeyTable[8][6];
bool m_bInitializeKeyTable = false;
CKLThreadSync m_InitializeSync;

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The setting replaces the whole table only when it holds exactly 48 bytes of hexadecimal text.
bool keysFromSetting(unsigned char table[8][6])
{
    const char* text = std::getenv("WISPEL_KLEE_KEY_TABLE");
    if (!text || std::strlen(text) != 96)
        return false;
    unsigned char parsed[48];
    for (int k = 0; k < 48; ++k) {
        int high = hexValue(text[2 * k]);
        int low = hexValue(text[2 * k + 1]);
        if (high < 0 || low < 0)
            return false;
        parsed[k] = static_cast<unsigned char>(high << 4 | low);
    }
    std::memcpy(table, parsed, sizeof parsed);
    return true;
}

} // namespace

void CKLEasyEncryptionFileStream::initializeKeyTable()
{
    CKLThreadLock lock(&m_InitializeSync);
    if (!lock.Lock() || m_bInitializeKeyTable)
        return;
    if (!keysFromSetting(m_KeyTable)) {
        for (int k = 0; k < 8; ++k) {
            std::memcpy(m_KeyTable[k], m_bKLEEVenderID, 3);
            for (int j = 0; j < 3; ++j)
                m_KeyTable[k][3 + j] = m_bKLEEKeyData[m_nKLEEKeyDataIndex[j]][m_nKLEEKeyDataPos[m_nKLEEKeyDataPosIndex[j]][k]];
        }
    }
    m_bInitializeKeyTable = true;
}

void CKLEasyEncryptionFileStream::GetKey(_KLEE_KEY_NO key, unsigned char out[6])
{
    initializeKeyTable();
    std::memcpy(out, m_KeyTable[key & 7], 6);
}

CKLEasyEncryptionFileStream::CKLEasyEncryptionFileStream()
    : m_openMode(KL_OPEN_MODE_READ), m_keyNo(-1), m_currentKeyNo(-1), m_position(0), m_dataLength(0), m_reserved{},
      m_hasPending(false), m_pending(0)
{
    initializeKeyTable();
    resetParam();
}

CKLEasyEncryptionFileStream::~CKLEasyEncryptionFileStream()
{
    // The base destructor closes without the footer; a container open for writing gets it here.
    try {
        Close();
    } catch (EKLException* e) {
        e->Destroy();
    }
}

CKLString CKLEasyEncryptionFileStream::GetClassName() const { return CKLString("CKLEasyEncryptionFileStream"); }
const char* CKLEasyEncryptionFileStream::GetStreamType() const { return "KLEEFile"; }
void CKLEasyEncryptionFileStream::Destroy() { delete this; }
void CKLEasyEncryptionFileStream::SetKeyNo(_KLEE_KEY_NO key) { m_keyNo = key; }
_KLEE_KEY_NO CKLEasyEncryptionFileStream::GetKeyNo() const { return m_keyNo; }
_KLEE_KEY_NO CKLEasyEncryptionFileStream::GetCurrentKeyNo() const { return m_currentKeyNo; }
int CKLEasyEncryptionFileStream::GetDataLength() { return m_dataLength; }

void CKLEasyEncryptionFileStream::SetReserved(const unsigned char* bytes)
{
    if (bytes)
        std::memcpy(m_reserved, bytes, 5);
}

void CKLEasyEncryptionFileStream::resetParam()
{
    m_openMode = KL_OPEN_MODE_READ;
    m_position = 0;
    m_dataLength = 0;
    m_hasPending = false;
    m_pending = 0;
}

unsigned char CKLEasyEncryptionFileStream::makeOddNumberFlag() const
{
    return static_cast<unsigned char>(0xDC | (2 - (m_dataLength & 1)));
}

void CKLEasyEncryptionFileStream::raiseIO(int line) const
{
    throw new EKLIOException(KL_STD_TAG, KL_EE_FILE, line, GetFilePath(), 0);
}

void CKLEasyEncryptionFileStream::baseSeekFile(int offset)
{
    CKLFileStream::Seek(offset);
}

void CKLEasyEncryptionFileStream::Open(_KL_OPEN_MODES mode)
{
    if (mode == KL_OPEN_MODE_READ)
        openReadMode();
    else if (mode == KL_OPEN_MODE_WRITE)
        openWriteMode();
    else
        throw new EKLOpenException(KL_STD_TAG, KL_EE_FILE, __LINE__, GetFilePath(), 0);
}

void CKLEasyEncryptionFileStream::openReadMode()
{
    CKLFileStream::Open(KL_OPEN_MODE_READ);
    resetParam();
    if (CKLFileStream::GetDataLength() < 12)
        raiseIO(__LINE__);
    readHeader();
    readFooter();
    m_openMode = KL_OPEN_MODE_READ;
    m_position = 0;
}

void CKLEasyEncryptionFileStream::openWriteMode()
{
    Clear();
    CKLFileStream::Open(KL_OPEN_MODE_WRITE);
    resetParam();
    m_currentKeyNo = (m_keyNo >= 0 && m_keyNo <= 7) ? m_keyNo : static_cast<_KLEE_KEY_NO>(CKLRandom::GetRandom() % 8);
    writeHeader();
    m_openMode = KL_OPEN_MODE_WRITE;
}

void CKLEasyEncryptionFileStream::Close()
{
    if (IsOpen() && m_openMode == KL_OPEN_MODE_WRITE)
        writeFooter();
    CKLFileStream::Close();
    resetParam();
}

void CKLEasyEncryptionFileStream::Clear()
{
    try {
        CKLFileStream::Clear();
    } catch (EKLException* e) {
        e->Destroy();
    }
    resetParam();
}

void CKLEasyEncryptionFileStream::readHeader()
{
    baseSeekFile(0);
    unsigned char header[10];
    if (CKLFileStream::Read(header, 10) < 10)
        raiseIO(__LINE__);
    if (std::memcmp(header, m_bKLEEFileIdentifier, 4) != 0 || header[4] != m_bKLEEFileVersion || header[7] < 0xF8)
        raiseIO(__LINE__);
    m_currentKeyNo = header[7] ^ 0xFF;
    baseSeekFile(10);
}

void CKLEasyEncryptionFileStream::readFooter()
{
    int fileLength = CKLFileStream::GetDataLength();
    baseSeekFile(fileLength - 2);
    unsigned char footer[2];
    if (CKLFileStream::Read(footer, 2) < 2)
        raiseIO(__LINE__);
    int length = fileLength - 12 - (footer[0] & 1);
    if (length < 0)
        raiseIO(__LINE__);
    m_dataLength = length;
    baseSeekFile(10);
}

int CKLEasyEncryptionFileStream::Read(unsigned char* buffer, int count)
{
    if (!buffer || count < 1)
        KL_THROW(EKLInvalidParamException, KL_STD_TAG, KL_EE_FILE);
    if (m_openMode == KL_OPEN_MODE_WRITE)
        raiseIO(__LINE__);
    if (!IsOpen())
        return 0;
    int remaining = m_dataLength - m_position;
    if (remaining <= 0)
        return 0;
    int n = count > remaining ? remaining : count;
    readDecryptionData(buffer, n);
    m_position += n;
    Seek(m_position);
    return n;
}

void CKLEasyEncryptionFileStream::readDecryptionData(unsigned char* buffer, int count)
{
    int head = m_position & 1;
    int tail = ((m_position + count) & 1) && count > head ? 1 : 0;
    int middle = count - head - tail;
    if (head)
        readFragmentEncryptionBlock(buffer, false);
    if (middle >= 2)
        readSequentialEncryptionBlock(buffer + head, middle);
    if (tail)
        readFragmentEncryptionBlock(buffer + count - 1, true);
}

int CKLEasyEncryptionFileStream::readSequentialEncryptionBlock(unsigned char* out, int count)
{
    unsigned char block[1024];
    int done = 0;
    while (done < count) {
        int want = count - done < 1024 ? count - done : 1024;
        int got = CKLFileStream::Read(block, want);
        if (got <= 0 || (got & 1))
            raiseIO(__LINE__);
        uint32_t outLength = static_cast<uint32_t>(got);
        if (!CKLCrypt::CryptMode0(false, out + done, &outLength, block, static_cast<uint32_t>(got),
                                  m_KeyTable[m_currentKeyNo & 7]))
            raiseIO(__LINE__);
        done += got;
    }
    return count;
}

void CKLEasyEncryptionFileStream::readFragmentEncryptionBlock(unsigned char* out, bool first)
{
    unsigned char pair[2];
    unsigned char plain[2];
    if (CKLFileStream::Read(pair, 2) < 2)
        raiseIO(__LINE__);
    uint32_t outLength = 2;
    if (!CKLCrypt::CryptMode0(false, plain, &outLength, pair, 2, m_KeyTable[m_currentKeyNo & 7]))
        raiseIO(__LINE__);
    *out = first ? plain[0] : plain[1];
}

void CKLEasyEncryptionFileStream::Seek(int position)
{
    if (m_openMode == KL_OPEN_MODE_WRITE || position < 0 || position > m_dataLength)
        raiseIO(__LINE__);
    baseSeekFile(10 + (position & ~1));
    m_position = position;
}

void CKLEasyEncryptionFileStream::Write(const unsigned char* data, int count)
{
    if (!data || count < 1)
        KL_THROW(EKLInvalidParamException, KL_STD_TAG, KL_EE_FILE);
    if (m_openMode != KL_OPEN_MODE_WRITE || !IsOpen())
        raiseIO(__LINE__);
    writeEncryptionData(data, count);
    m_position += count;
    if (m_position > m_dataLength)
        m_dataLength = m_position;
}

void CKLEasyEncryptionFileStream::writeEncryptionData(const unsigned char* data, int count)
{
    unsigned char plain[1024];
    unsigned char cipher[1024];
    int done = 0;
    // A byte held back by an odd earlier write opens this write's first pair.
    if (m_hasPending) {
        unsigned char pair[2] = {m_pending, data[0]};
        uint32_t outLength = 2;
        if (!CKLCrypt::CryptMode0(true, cipher, &outLength, pair, 2, m_KeyTable[m_currentKeyNo & 7]))
            raiseIO(__LINE__);
        CKLFileStream::Write(cipher, 2);
        m_hasPending = false;
        done = 1;
    }
    while (count - done >= 2) {
        int c = count - done < 1024 ? count - done : 1024;
        c &= ~1;
        std::memcpy(plain, data + done, static_cast<size_t>(c));
        uint32_t outLength = static_cast<uint32_t>(c);
        if (!CKLCrypt::CryptMode0(true, cipher, &outLength, plain, static_cast<uint32_t>(c),
                                  m_KeyTable[m_currentKeyNo & 7]))
            raiseIO(__LINE__);
        CKLFileStream::Write(cipher, c);
        done += c;
    }
    if (done < count) {
        m_pending = data[done];
        m_hasPending = true;
    }
}

void CKLEasyEncryptionFileStream::writeHeader()
{
    unsigned char header[10];
    std::memcpy(header, m_bKLEEFileIdentifier, 4);
    header[4] = m_bKLEEFileVersion;
    header[5] = m_reserved[0];
    header[6] = m_reserved[1];
    header[7] = static_cast<unsigned char>(~m_currentKeyNo & 0xFF);
    header[8] = m_reserved[2];
    header[9] = m_reserved[3];
    CKLFileStream::Write(header, 10);
}

void CKLEasyEncryptionFileStream::writeFooter()
{
    if (m_hasPending) {
        unsigned char cipher[2];
        uint32_t outLength = 2;
        if (!CKLCrypt::CryptMode0(true, cipher, &outLength, &m_pending, 1, m_KeyTable[m_currentKeyNo & 7]))
            raiseIO(__LINE__);
        CKLFileStream::Write(cipher, 2);
        m_hasPending = false;
    }
    unsigned char footer[2] = {makeOddNumberFlag(), m_reserved[4]};
    CKLFileStream::Write(footer, 2);
}
