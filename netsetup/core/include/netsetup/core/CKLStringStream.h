// A stream whose data is one CKLString held by the stream.
#pragma once

#include <netsetup/core/IKLStream.h>

class CKLStringStream : public IKLStream {
public:
    CKLStringStream();
    ~CKLStringStream() override;

    CKLString GetClassName() const override;
    // Modes 1 and 4 empty the content; every mode rewinds.
    void Open(_KL_OPEN_MODES mode) override;
    bool IsOpen() const override;
    void Close() override;
    int Read(unsigned char* buffer, int count) override;
    // Appends the bytes up to their first zero byte.
    void Write(const unsigned char* data, int count) override;
    void Flush() override;
    void Seek(int position) override;
    int GetDataLength() override;
    void Clear() override;
    const char* GetStreamType() const override;
    void Destroy() override;
    virtual const CKLString& GetString() const;
    void SetString(const char* text);

private:
    CKLString m_content;
    bool m_open;
    int32_t m_position;
};
