// The configuration protocol's packet layout and ciphers.
#include <netsetup/protocols/CKLPCPacket.h>

#include <netsetup/core/CKLARC4.h>
#include <netsetup/core/CKLString.h>
#include <netsetup/core/EKLException.h>
#include <netsetup/protocols/CKLPC.h>
#include <netsetup/protocols/CKLPCFunction.h>
#include <netsetup/protocols/CKLPCPacketFormat.h>

#include <cstdlib>
#include <cstring>
#include <mutex>
#include <vector>

const unsigned char CKLPCPacket::KLPC_PROTOCOL_ID[5] = {'N', 'O', 'R', 'V', 'O'};
const unsigned char CKLPCPacket::m_ErrorResult[2] = {0xF0, 0x00};
const uint16_t CKLPCPacket::m_EncryptionCoefficientTbl[8] = {3, 7, 1, 12, 5, 9, 14, 2};
// Slot indices of the key's eight 4-byte groups; distinct modulo 8.
const int32_t CKLPCPacket::nIndezTable[8] = {13, 2, 7, 8, 3, 22, 1, 4};

namespace {

const unsigned char kDefaultKeySeeds[64] = {
    0x4B, 0x91, 0x2E, 0x6D, 0xA3, 0x17, 0xC8, 0x5F, 0x30, 0xE2, 0x79, 0x0B, 0xD4, 0x86, 0x1A, 0xBE,
    0x62, 0x3C, 0xF5, 0x98, 0x07, 0x4A, 0xEB, 0x21, 0x8D, 0x56, 0xB0, 0x13, 0x7E, 0xC9, 0x25, 0x6F,
    0xA8, 0x02, 0x5B, 0xD7, 0x34, 0x9E, 0x61, 0xF0, 0x1C, 0x85, 0x4E, 0xB7, 0x29, 0xDA, 0x70, 0x0E,
    0xC3, 0x67, 0x18, 0xAC, 0x5D, 0xF2, 0x8B, 0x36, 0x94, 0x0D, 0xE6, 0x4F, 0x7A, 0x23, 0xB9, 0x50,
};

std::mutex g_seedLock;
bool g_seedsLoaded = false;
unsigned char g_seeds[64];

void loadSeedsLocked()
{
    if (g_seedsLoaded)
        return;
    std::memcpy(g_seeds, kDefaultKeySeeds, sizeof g_seeds);
    if (const char* text = std::getenv("WISPEL_KLPC_KEY_SEEDS")) {
        unsigned char parsed[64];
        CKLString hex(text);
        if (hex.GetLength() == 128 && hex.HexStringToByteArray(parsed, 64) == 64)
            std::memcpy(g_seeds, parsed, sizeof g_seeds);
    }
    g_seedsLoaded = true;
}

} // namespace

void CKLPCPacket::SetEncryptionKeySeeds(const unsigned char* seeds)
{
    std::lock_guard<std::mutex> hold(g_seedLock);
    if (seeds) {
        std::memcpy(g_seeds, seeds, sizeof g_seeds);
        g_seedsLoaded = true;
    } else {
        g_seedsLoaded = false;
        loadSeedsLocked();
    }
}

void CKLPCPacket::GetEncryptionKeySeeds(unsigned char* out)
{
    std::lock_guard<std::mutex> hold(g_seedLock);
    loadSeedsLocked();
    std::memcpy(out, g_seeds, sizeof g_seeds);
}

CKLPCPacket::CKLPCPacket(int bufferSize) { AllocBuffer(bufferSize); }
CKLPCPacket::~CKLPCPacket() = default;

void CKLPCPacket::MakeHeader(CKLPC* instance, CKLPCFunction* function)
{
    Clear();
    unsigned char header[kHeaderSize] = {};
    std::memcpy(header, KLPC_PROTOCOL_ID, 5);
    header[5] = function->GetPacketType();
    header[6] = function->GetDeviceTypeByte();
    unsigned char number = instance ? instance->GetDeviceNumber() : 0;
    if (function->GetDeviceNumber().GetLength() > 0) {
        unsigned char parsed = 0;
        if (function->GetDeviceNumber().HexStringToByte(parsed))
            number = parsed;
    }
    header[7] = number;
    std::memcpy(header + 8, function->GetFunctionBytes(), 2);
    Write(0, header, kHeaderSize);
    SetDataLength(kHeaderSize);
}

void CKLPCPacket::WriteDataLength()
{
    unsigned int length = static_cast<unsigned int>(GetDataLength() - kHeaderSize) & 0xFFFF;
    unsigned char bytes[2] = {static_cast<unsigned char>(length >> 8), static_cast<unsigned char>(length)};
    int keep = GetDataLength();
    Write(12, bytes, 2);
    SetDataLength(keep);
}

unsigned char* CKLPCPacket::GetDataBuffer(int offset, int length)
{
    if (offset < 0 || offset > 0x7FFFFFFF - kHeaderSize)
        KL_THROW(EKLInvalidParamException, "KLStd", "KLByteArray");
    return GetBuffer(offset + kHeaderSize, length);
}

unsigned short CKLPCPacket::ReadDataLength() const
{
    const unsigned char* p = GetBuffer(12, 2);
    return static_cast<unsigned short>((p[0] << 8) | p[1]);
}

bool CKLPCPacket::CheckDataLength() const { return ReadDataLength() + kHeaderSize != GetDataLength(); }
bool CKLPCPacket::CheckHeaderSize() const { return GetDataLength() >= kHeaderSize; }

bool CKLPCPacket::CheckProtocolID() const
{
    return CheckHeaderSize() && std::memcmp(GetBuffer(0, 5), KLPC_PROTOCOL_ID, 5) == 0;
}

bool CKLPCPacket::CheckReplyPacketType(unsigned char requestType) const
{
    return static_cast<int>(GetPacketType()) - 32 == static_cast<int>(requestType);
}

bool CKLPCPacket::CheckFunction(const unsigned char* function) const
{
    return function && std::memcmp(GetBuffer(8, 2), function, 2) == 0;
}

const unsigned char* CKLPCPacket::GetResultBytes() const
{
    return CheckHeaderSize() ? GetBuffer(10, 2) : m_ErrorResult;
}

unsigned short CKLPCPacket::GetResult() const
{
    const unsigned char* p = GetResultBytes();
    return static_cast<unsigned short>((p[0] << 8) | p[1]);
}

unsigned char CKLPCPacket::GetPacketType() const { return *GetBuffer(5, 1); }
unsigned char CKLPCPacket::GetDeviceType() const { return *GetBuffer(6, 1); }
const unsigned char* CKLPCPacket::GetFunction() const { return GetBuffer(8, 2); }
unsigned char CKLPCPacket::GetDeviceNumber() const { return *GetBuffer(7, 1); }

int CKLPCPacket::CheckEncrypt(CKLPC* instance, CKLPCPacketFormat* format) const
{
    if (GetDataLength() < kHeaderSize + 1 || !instance)
        return 0;
    if (static_cast<signed char>(instance->GetDeviceNumber()) < -1)
        return 2;
    if (format && format->IsForceEncripts())
        return instance->GetEncryptionType() != 0 ? 1 : 0;
    if (instance->GetEncryptionMode() == 1 && instance->GetEncryptionType() == 1) {
        const unsigned char* function = GetFunction();
        if (GetDeviceType() == 0 && function[0] == 0 && function[1] == 0)
            return 0;
        return 1;
    }
    return 0;
}

void CKLPCPacket::Encrypts(CKLPC* instance, CKLPCPacketFormat* format) { encryptsOrDencrypts(instance, format, true); }
void CKLPCPacket::Dencrypts(CKLPC* instance, CKLPCPacketFormat* format) { encryptsOrDencrypts(instance, format, false); }

void CKLPCPacket::EncryptsForced(CKLPC* instance)
{
    CKLPCPacketFormat forced;
    forced.SetForceEncripts(true);
    encryptsOrDencrypts(instance, &forced, true);
}

void CKLPCPacket::encryptsOrDencrypts(CKLPC* instance, CKLPCPacketFormat* format, bool encrypt)
{
    int mode = CheckEncrypt(instance, format);
    if (mode == 0)
        return;
    int n = GetDataLength() - kHeaderSize;
    CKLByteArray data;
    data.AllocBuffer(n);
    data.Write(0, GetBuffer(kHeaderSize, n), n);
    if (mode == 1)
        encryptsOrDencryptsMode0(instance, format, encrypt, data);
    else
        encryptsOrDencryptsMode2(instance, format, encrypt, data);
}

unsigned short CKLPCPacket::rotate(unsigned short value, unsigned int count, bool left) const
{
    unsigned int bits = (left ? count : 16 - count) & 15;
    if (bits == 0)
        return value;
    return static_cast<unsigned short>(((value << bits) | (value >> (16 - bits))) & 0xFFFF);
}

void CKLPCPacket::encryptsOrDencryptsMode0(CKLPC* instance, CKLPCPacketFormat*, bool encrypt, CKLByteArray& data)
{
    const unsigned char* mac = instance->GetMACAddress()->GetAddressBytes();
    unsigned short k = static_cast<unsigned short>((mac[4] << 8) | mac[5]);
    unsigned int r = m_EncryptionCoefficientTbl[k % 8];
    int n = data.GetDataLength();
    const unsigned char* in = data.GetBuffer(0, n);
    int words = (n + 1) / 2;
    for (int i = 0; i < words; ++i) {
        unsigned short w = static_cast<unsigned short>(in[2 * i] << 8);
        if (2 * i + 1 < n)
            w = static_cast<unsigned short>(w | in[2 * i + 1]);
        unsigned short out = encrypt ? rotate(static_cast<unsigned short>(w ^ k), r, true)
                                     : static_cast<unsigned short>(rotate(w, r, false) ^ k);
        unsigned char bytes[2] = {static_cast<unsigned char>(out >> 8), static_cast<unsigned char>(out)};
        Write(kHeaderSize + 2 * i, bytes, 2);
    }
}

void CKLPCPacket::encryptsOrDencryptsMode2(CKLPC*, CKLPCPacketFormat*, bool, CKLByteArray& data)
{
    unsigned char seeds[64];
    GetEncryptionKeySeeds(seeds);
    unsigned char key[32] = {};
    for (int i = 0; i < 8; ++i) {
        int p = i % 2;
        int s = nIndezTable[i] % 8;
        for (int j = 0; j < 4; ++j)
            key[4 * s + j] = seeds[8 * i + p + 2 * j];
    }
    CKLARC4 cipher;
    cipher.Initialize(key, 32);
    unsigned char discard[1536] = {};
    cipher.Encrypt(discard, discard, 1536);
    int n = data.GetDataLength();
    if (n <= 0)
        return;
    std::vector<unsigned char> stream(static_cast<size_t>(n));
    cipher.Encrypt(stream.data(), data.GetBuffer(0, n), n);
    Write(kHeaderSize, stream.data(), n);
}
