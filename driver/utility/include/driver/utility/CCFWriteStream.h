// Owning wrapper of a write stream on a file.
#pragma once

#include <driver/utility/CCFObject.h>

#include <cstdint>

class CCFData;
class CCFURL;

class CCFWriteStream : public CCFObject {
public:
    ~CCFWriteStream() override;
    // With `deleteFirst`, an existing file is deleted first (its failure is returned). The stream is
    // opened at once without a check, so a file that cannot be made shows at the first Write.
    DriverStatus CreateWithFile(const CCFURL& url, unsigned char deleteFirst, unsigned char append);
    DriverStatus Open(unsigned char* opened);
    // One write; -50 when nothing or not everything was written.
    DriverStatus Write(const void* bytes, std::int32_t length);
    DriverStatus Write(const CCFData& data);
    void Close();
};
