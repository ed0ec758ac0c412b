// The engine's abstract byte stream: files, memory, strings, enciphered resource files, sockets.
// Open, Close, Write, Flush, Seek and Clear report failure only by raising; a stream that cannot
// be opened, or is used while closed, raises EKLOpenException.
#pragma once

#include <netsetup/core/CKLString.h>
#include <netsetup/core/KLTypes.h>

class IKLStream {
public:
    IKLStream();
    virtual ~IKLStream();
    IKLStream(const IKLStream&) = delete;
    IKLStream& operator=(const IKLStream&) = delete;

    virtual CKLString GetClassName() const = 0;
    virtual void Open(_KL_OPEN_MODES mode) = 0;
    virtual bool IsOpen() const = 0;
    virtual void Close() = 0;
    // The number of bytes placed in the buffer; 0 at the end of the data.
    virtual int Read(unsigned char* buffer, int count) = 0;
    virtual void Write(const unsigned char* data, int count) = 0;
    virtual void Flush() = 0;
    virtual void Seek(int position) = 0;
    virtual int GetDataLength() = 0;
    virtual void Clear() = 0;
    virtual void SetStreamName(const char* name);
    virtual const CKLString& GetStreamName() const;
    virtual const char* GetStreamType() const = 0;
    virtual void SetDataType(const char* type);
    virtual const CKLString& GetDataType() const;
    virtual void Destroy() = 0;

private:
    CKLString m_streamName;
    CKLString m_secondName;
    CKLString m_dataType;
};
