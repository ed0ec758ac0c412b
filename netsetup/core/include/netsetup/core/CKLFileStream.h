// A stream over a file of the local file system, through the C library's buffered files.
// Every exception carries the tag "KLStd", the source name "KLFileStream" and the file path.
#pragma once

#include <netsetup/core/IKLStream.h>

#include <cstdio>

class CKLFileStream : public IKLStream {
public:
    CKLFileStream();
    ~CKLFileStream() override;

    CKLString GetClassName() const override;
    void Open(_KL_OPEN_MODES mode) override;
    bool IsOpen() const override;
    void Close() override;
    int Read(unsigned char* buffer, int count) override;
    void Write(const unsigned char* data, int count) override;
    void Flush() override;
    void Seek(int position) override;
    int GetDataLength() override;
    // Closes the stream and deletes its file; a missing file raises EKLIOException with code 2.
    void Clear() override;
    const char* GetStreamType() const override;
    void Destroy() override;
    virtual void SetFilePath(const char* path);
    virtual const CKLString& GetFilePath() const;

private:
    void closeFile();
    void requireOpen() const;
    [[noreturn]] void raiseIO(int line) const;

    FILE* m_file;
};

// Holder of one lock-file descriptor, closed on destruction.
class CKLFileLock {
public:
    CKLFileLock();
    virtual ~CKLFileLock();
    int m_descriptor;
};
