// The enciphered resource container ("KLEE"): a 10-byte header, a body enciphered pair by pair
// with CKLCrypt::CryptMode0 under one of eight keys, and a 2-byte footer.
//
// The key table is built once per process. Its default comes from the library's constant tables;
// the setting WISPEL_KLEE_KEY_TABLE (96 hexadecimal digits: eight keys of six bytes) replaces it,
// so that installations can move to keys of their own without a new build.
//
// Writes may have any length: an odd byte is held back until the next write or Close, so a
// container written in pieces reads back exactly as written.
#pragma once

#include <netsetup/core/CKLFileStream.h>

typedef int32_t _KLEE_KEY_NO;

class CKLEasyEncryptionFileStream : public CKLFileStream {
public:
    CKLEasyEncryptionFileStream();
    ~CKLEasyEncryptionFileStream() override;

    CKLString GetClassName() const override;
    // Mode 0 reads a container, mode 1 writes a new one; other modes raise EKLOpenException.
    void Open(_KL_OPEN_MODES mode) override;
    void Close() override;
    int Read(unsigned char* buffer, int count) override;
    void Write(const unsigned char* data, int count) override;
    void Seek(int position) override;
    int GetDataLength() override;
    void Clear() override;
    const char* GetStreamType() const override;
    void Destroy() override;

    // 0 to 7, or -1 for a random choice at the next write.
    virtual void SetKeyNo(_KLEE_KEY_NO key);
    virtual _KLEE_KEY_NO GetKeyNo() const;
    virtual _KLEE_KEY_NO GetCurrentKeyNo() const;
    virtual void SetReserved(const unsigned char* bytes);

    // The key in use for a key number (for tools and tests that check the setting).
    static void GetKey(_KLEE_KEY_NO key, unsigned char out[6]);

protected:
    virtual void openReadMode();
    virtual void openWriteMode();
    virtual void readHeader();
    virtual void readFooter();
    virtual void readDecryptionData(unsigned char* buffer, int count);
    virtual int readSequentialEncryptionBlock(unsigned char* out, int count);
    virtual void readFragmentEncryptionBlock(unsigned char* out, bool first);
    virtual void writeHeader();
    virtual void writeFooter();
    virtual void writeEncryptionData(const unsigned char* data, int count);
    virtual unsigned char makeOddNumberFlag() const;
    virtual void resetParam();

private:
    [[noreturn]] void raiseIO(int line) const;
    void baseSeekFile(int offset);
    static void initializeKeyTable();

    _KL_OPEN_MODES m_openMode;
    _KLEE_KEY_NO m_keyNo;
    _KLEE_KEY_NO m_currentKeyNo;
    int32_t m_position;
    int32_t m_dataLength;
    unsigned char m_reserved[5];
    bool m_hasPending;
    unsigned char m_pending;
};
