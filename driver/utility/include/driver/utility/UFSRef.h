// File-system reference helpers.
#pragma once

#include <driver/utility/CCFURL.h>
#include <driver/utility/DriverStatus.h>

class UFSRef {
public:
    // The absolute POSIX path of the item; on failure the string wrapper is emptied.
    static DriverStatus GetFullPath(const FileReference& ref, CCFString* path);
};
