// File questions and writing of the print dialog, on system paths resolved under the system root.
#pragma once

#include <calderin/CDRXV2Exception.h>

#include <string_view>

class UDRXV2File {
public:
    // AccessorMethod
    static bool isExist(std::string_view systemPath);
    static bool isDirectory(std::string_view systemPath);

    // FileWrittingMethod. Appends the data, or with `isSuperscribe` replaces the content by it. A file that
    // cannot be opened or made (a missing folder) gives 0 and nothing is written. The new content is
    // written beside the file and renamed over it, so a failed write (-50) leaves the old content whole.
    static OSStatus writeToFile(std::string_view data, std::string_view systemPath, bool isSuperscribe);
};
