// File questions of the print dialog, on system paths resolved under the system root.
#pragma once

#include <string_view>

class UDRXV2File {
public:
    static bool isExist(std::string_view systemPath);
};
