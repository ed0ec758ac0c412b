// One packet of the configuration protocol: the 14-byte "NORVO" header and the data part, with
// the header checks and the two data-part ciphers.
//
// The header getters are meaningful only on at least 14 bytes; callers check CheckHeaderSize
// first. Reads past the data raise EKLInvalidParamException from the byte array.
#pragma once

#include <netsetup/core/CKLByteArray.h>
#include <netsetup/protocols/Forward.h>

#include <cstdint>

class CKLPCPacket : public CKLByteArray {
public:
    static constexpr int kHeaderSize = 14;
    static constexpr int kSendBufferSize = 512;
    // Room for the largest data part a header can announce, plus a cipher padding byte.
    static constexpr int kRecvBufferSize = kHeaderSize + 65535 + 1;
    static const unsigned char KLPC_PROTOCOL_ID[5];
    static const unsigned char m_ErrorResult[2];
    static const uint16_t m_EncryptionCoefficientTbl[8];
    static const int32_t nIndezTable[8];

    explicit CKLPCPacket(int bufferSize = kSendBufferSize);
    ~CKLPCPacket() override;

    virtual void MakeHeader(CKLPC* instance, CKLPCFunction* function);
    virtual void WriteDataLength();
    virtual unsigned char* GetDataBuffer(int offset, int length);
    virtual unsigned short ReadDataLength() const;
    // True when the header's data length disagrees with the packet's length.
    virtual bool CheckDataLength() const;
    virtual bool CheckHeaderSize() const;
    virtual bool CheckProtocolID() const;
    virtual bool CheckReplyPacketType(unsigned char requestType) const;
    virtual bool CheckFunction(const unsigned char* function) const;
    virtual const unsigned char* GetResultBytes() const;
    virtual unsigned short GetResult() const;
    virtual unsigned char GetPacketType() const;
    virtual unsigned char GetDeviceType() const;
    virtual const unsigned char* GetFunction() const;
    virtual unsigned char GetDeviceNumber() const;
    // 0 plain, 1 the MAC-keyed rotation cipher, 2 the stream cipher.
    virtual int CheckEncrypt(CKLPC* instance, CKLPCPacketFormat* format) const;
    virtual void Encrypts(CKLPC* instance, CKLPCPacketFormat* format);
    virtual void Dencrypts(CKLPC* instance, CKLPCPacketFormat* format);
    // Enciphers the data part as a packet format with the force-encipher flag would ask.
    virtual void EncryptsForced(CKLPC* instance);

    // The 64 bytes of seed material of the stream cipher's key: a setting whose default is built
    // in, replaced by the environment variable WISPEL_KLPC_KEY_SEEDS (128 hexadecimal digits) or
    // by this call (null restores the default).
    static void SetEncryptionKeySeeds(const unsigned char* seeds);
    static void GetEncryptionKeySeeds(unsigned char* out);

protected:
    virtual void encryptsOrDencrypts(CKLPC* instance, CKLPCPacketFormat* format, bool encrypt);
    virtual void encryptsOrDencryptsMode0(CKLPC* instance, CKLPCPacketFormat* format, bool encrypt,
                                          CKLByteArray& data);
    virtual unsigned short rotate(unsigned short value, unsigned int count, bool left) const;
    virtual void encryptsOrDencryptsMode2(CKLPC* instance, CKLPCPacketFormat* format, bool encrypt,
                                          CKLByteArray& data);
};
