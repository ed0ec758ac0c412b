// The driver's buffered file.
#pragma once

#include <driver/utility/DriverTypes.h>
#include <driver/utility/DriverStatus.h>

#include <cstdint>
#include <cstdio>

class CCFData;
class CCFString;
class CCFURL;

enum EFileMode : std::int32_t {
    kFileModeRead = 0,        // "r"
    kFileModeWrite = 1,       // "w"
    kFileModeAppend = 2,      // "a"
    kFileModeReadUpdate = 3,  // "r+"
    kFileModeWriteUpdate = 4, // "w+"
    kFileModeAppendUpdate = 5 // "a+"
};

enum EFileOrigin : std::int32_t { kFileOriginStart = SEEK_SET, kFileOriginCurrent = SEEK_CUR, kFileOriginEnd = SEEK_END };

class CFILE {
public:
    CFILE() = default;
    virtual ~CFILE();
    CFILE(const CFILE&) = delete;
    CFILE& operator=(const CFILE&) = delete;

    // 0 without doing anything when a file is open already; -50 for an unknown mode or when opening fails.
    virtual DriverStatus Open(const char* path, std::int32_t mode);
    virtual DriverStatus Open(const CCFString& path, std::int32_t mode);
    virtual DriverStatus Open(const CCFURL& url, std::int32_t mode);
    virtual DriverStatus Open(const CCFURL& folder, const DictionaryKey& name, std::int32_t mode);
    virtual void Close();
    virtual DriverStatus WriteData(const void* bytes, std::uint32_t length, std::uint32_t* count);
    // With a count: the length for a whole block, the bytes read at the end of the file, -50 for a short
    // read for another reason. Without a count: 0 whatever was read.
    virtual DriverStatus ReadData(void* buffer, std::uint32_t length, std::uint32_t* count);
    // `length` 0 reads as many bytes as the file has in total.
    virtual DriverStatus ReadData(CCFData* data, std::uint32_t length, std::uint32_t* count);

    unsigned char IsOpen() const { return m_file != nullptr; }
    DriverStatus SetPosition(std::int64_t offset, std::int32_t origin);
    DriverStatus GetPosition(std::int64_t* position) const;
    // The size; the position is restored.
    DriverStatus GetSize(std::int64_t* size) const;

private:
    std::FILE* m_file = nullptr;
};
