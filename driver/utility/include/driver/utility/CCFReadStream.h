// Owning wrapper of a read stream on a file.
#pragma once

#include <driver/utility/CCFObject.h>

#include <string>

class CCFURL;

class CCFReadStream : public CCFObject {
public:
    ~CCFReadStream() override;
    // Creates and opens the stream; -50 when the file cannot be opened (the stream is then released).
    DriverStatus CreateWithFile(const CCFURL& url);
    DriverStatus Open();
    void Close();
    // Reads everything up to `limit` bytes; -50 on a read error or when the file is longer.
    DriverStatus ReadAll(std::string* contents, std::size_t limit);
};
