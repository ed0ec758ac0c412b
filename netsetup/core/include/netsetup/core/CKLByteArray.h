// An owned, fixed-capacity byte buffer with a separate count of valid bytes.
//
// The buffer never grows by itself: a write past the capacity is EKLInvalidParamException, so a
// caller sizes it once with AllocBuffer. Offsets outside the buffer are refused, never followed.
#pragma once

class IKLStream;

class CKLByteArray {
public:
    CKLByteArray();
    CKLByteArray(const CKLByteArray& other);
    virtual ~CKLByteArray();

    virtual int GetBufferSize() const;
    virtual int GetDataLength() const;
    // Bounded by the buffer size, so no later read reaches past the buffer.
    virtual void SetDataLength(int length);
    // The byte at `offset`; a negative length means up to the end of the data; null without buffer.
    virtual unsigned char* GetBuffer(int offset = 0, int length = -1) const;
    virtual int GetLengthToNULL(int offset) const;
    virtual CKLByteArray& operator=(const CKLByteArray& other);
    virtual operator const unsigned char*() const;
    virtual void Clear();
    virtual void AllocBuffer(int size);
    virtual void FreeBuffer();
    virtual void Write(const unsigned char* bytes, int length);
    virtual void Write(int offset, const unsigned char* bytes, int length);
    virtual void Read(int offset, unsigned char* out, int length) const;
    virtual bool Equals(const unsigned char* bytes, int length) const;
    virtual bool Equals(const CKLByteArray& other) const;
    // Replaces the contents by what the stream delivers from its current position.
    void ReadAll(IKLStream* stream);

private:
    int m_dataLength;
    int m_bufferSize;
    unsigned char* m_buffer;
};
