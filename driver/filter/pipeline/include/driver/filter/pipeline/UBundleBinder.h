// Binding of the driver's outside libraries: by bundle identifier, else from their folder, with the code
// loaded.
#pragma once

#include <driver/utility/DriverStatus.h>

#include <string>

class CCFBundle;

class UBundleBinder {
public:
    // -50 when neither finds a bundle or its code cannot be loaded.
    static DriverStatus Bind(CCFBundle* bundle, const char* identifier, const std::string& folderPath);
};
