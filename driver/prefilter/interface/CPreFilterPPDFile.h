// The queue's PPD as the prefilter reads it: the photo-enhancement framework's attributes and its fixed
// folders.
#pragma once

#include <driver/utility/CPPDFile.h>

#include <cstdint>

class CCFString;

class CPreFilterPPDFile : public CPPDFile {
public:
    static constexpr const char* kGlintFolder = "/Library/Printers/NORVO/Glint/";
    static constexpr const char* kImageliftFolder = "/Library/Printers/NORVO/Dropline2/Glint/";

    // Each -50 when its attribute is missing. The framework and resource names are joined to fixed
    // folders, so a name that is not one plain path component is refused with -50 too.
    DriverStatus GetGlintVersion(std::int32_t* version) const;
    DriverStatus GetOkaoDirPath(CCFString* path) const;
    DriverStatus GetOkaoFrameworkName(CCFString* name) const;
    DriverStatus GetGlintResourcePath(CCFString* path) const;
    DriverStatus GetImageliftFrameworkPath(CCFString* path) const;

private:
    DriverStatus value(const char* keyword, CCFString* text) const;
    DriverStatus inFolder(const char* folder, const char* keyword, CCFString* path) const;
};
