// The reader of resource files: opens a file as a "KLEE" container when it is one and as a plain
// file otherwise, so a plain XML file under the same name serves as well. Read-only.
#pragma once

#include <netsetup/core/CKLEasyEncryptionFileStream.h>

class CKLEEFileStream : public CKLFileStream {
public:
    CKLEEFileStream();
    ~CKLEEFileStream() override;

    CKLString GetClassName() const override;
    // Any mode but 0 raises EKLInvalidParamException.
    void Open(_KL_OPEN_MODES mode) override;
    bool IsOpen() const override;
    void Close() override;
    int Read(unsigned char* buffer, int count) override;
    void Write(const unsigned char* data, int count) override;
    void Flush() override;
    void Seek(int position) override;
    int GetDataLength() override;
    void Clear() override;
    const char* GetStreamType() const override;
    void Destroy() override;

private:
    bool m_enciphered;
    CKLEasyEncryptionFileStream m_container;
};
