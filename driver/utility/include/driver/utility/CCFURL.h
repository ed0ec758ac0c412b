// Owning wrapper of a file URL: a path, its folder flag and the base URL it is relative to.
#pragma once

#include <driver/utility/CCFObject.h>
#include <driver/utility/DriverTypes.h>

class CCFString;

// A reference to an existing item of the file system (its absolute path).
struct FileReference {
    char path[1025];
};

class CCFURL : public CCFObject {
public:
    CCFURL() = default;
    CCFURL(void const* url, unsigned char retain) { Attach(url, retain); }
    ~CCFURL() override { Release(); }

    // Without a base: the path as given. With a base: the base's absolute path + "/" + path.
    DriverStatus CreateFromFileSystem(const CCFString& path, const CCFURL* base, unsigned char isFolder, EPathStyle style);
    DriverStatus CreateFromFileSystem(const char* path, const CCFURL* base, unsigned char isFolder, EPathStyle style);
    DriverStatus Create(const FileReference& ref);
    // -50 when the item does not exist.
    DriverStatus GetFSRef(FileReference* ref) const;
    DriverStatus CreateAbsoluteURL(const CCFURL& url);
    // On failure the wrapper is emptied.
    DriverStatus RelativeToAbsoluteURL();
    // The URL's path part as written (relative paths stay relative; folders end in "/").
    DriverStatus CopyPath(CCFString* path) const;
    // The path resolved against the base, optionally making this URL absolute first.
    DriverStatus CopyFileSystemPath(CCFString* path, unsigned char absoluteFirst, EPathStyle style);
    // -50 when the path (and its terminator) does not fit in `size` bytes or exceeds 1024 bytes.
    DriverStatus GetFileSystemRepresentation(char* destination, std::int32_t size, unsigned char resolveAgainstBase) const;
    unsigned char IsFolder() const;
};
