// An in-memory stream in a chain of heap blocks, so that growing never moves data already
// written. Writes always append; reads run sequentially from the position Open and Seek set.
// No lock: one stream belongs to one thread at a time.
#pragma once

#include <netsetup/core/IKLStream.h>

class CKLMemoryStream : public IKLStream {
public:
    CKLMemoryStream();
    ~CKLMemoryStream() override;

    CKLString GetClassName() const override;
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
    virtual void SetSize(int size);
    virtual int GetSize();
    virtual void SetMinBufferSize(int size);

protected:
    struct _KL_MEMORY_BLOCK {
        _KL_MEMORY_BLOCK* next;
        int32_t size;
        unsigned char* buffer;
    };
    virtual _KL_MEMORY_BLOCK* addBlock(int size, _KL_MEMORY_BLOCK* previous);
    virtual void freeBlocks();

private:
    _KL_MEMORY_BLOCK* m_first;
    _KL_MEMORY_BLOCK* m_last;
    int32_t m_lastUsed;
    _KL_MEMORY_BLOCK* m_readBlock;
    int32_t m_readOffset;
    int32_t m_minBlockSize;
    int32_t m_dataLength;
    _KL_OPEN_MODES m_mode;
    bool m_open;
};
