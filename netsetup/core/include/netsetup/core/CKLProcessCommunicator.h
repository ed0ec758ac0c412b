// A message channel between processes over a named pipe under /tmp: frames of a 4-byte length in
// the machine's byte order followed by the payload.
//
// The pipe is made with the user's own permissions (0600); a path that is a symbolic link or not
// a pipe is refused, and a frame longer than kMaxFrameLength is refused rather than allocated.
#pragma once

#include <netsetup/core/CKLByteArray.h>
#include <netsetup/core/CKLString.h>

#include <cstdint>

class CKLProcessCommunicator {
public:
    static constexpr uint32_t kResultDone = 0;
    static constexpr uint32_t kResultFailure = 2;
    static constexpr uint32_t kResultNothing = 3;
    static constexpr uint32_t kMaxFrameLength = 1024 * 1024;

    CKLProcessCommunicator();
    virtual ~CKLProcessCommunicator();
    CKLProcessCommunicator(const CKLProcessCommunicator&) = delete;
    CKLProcessCommunicator& operator=(const CKLProcessCommunicator&) = delete;

    // The receiver owns the pipe: it reads and removes it on Close.
    virtual bool Open(const char* name, bool receiver);
    virtual void Close();
    virtual bool IsOpen() const;
    virtual uint32_t Send(const unsigned char* bytes, uint32_t length);
    // Waits up to one second for a frame; 3 when none came in time.
    virtual uint32_t Recv();
    virtual int GetDataLength() const;
    virtual const unsigned char* GetBuffer() const;

private:
    // Reads `count` bytes into `out`, retrying empty reads for up to one second.
    bool readFully(unsigned char* out, uint32_t count, uint32_t& got);

    int m_descriptor;
    CKLString m_path;
    bool m_receiver;
    CKLByteArray m_buffer;
};
