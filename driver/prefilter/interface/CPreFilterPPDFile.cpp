// The queue's PPD as the prefilter reads it.
#include "interface/CPreFilterPPDFile.h"

#include <driver/utility/CCFString.h>
#include <driver/utility/CPPDAttribute.h>

#include <cstdlib>
#include <string>

// Turns attributes of an opened PPD into text, numbers and paths. All lookups go through this
// method, which reports a missing keyword as kDriverParamErr; inFolder builds on it to join a name
// from the PPD to a fixed folder.
DriverStatus CPreFilterPPDFile::value(const char* keyword, CCFString* text) const
{
    CPPDAttribute attribute;
    if (!FindAttribute(keyword, nullptr, &attribute))
        return kDriverParamErr;
    return attribute.GetValue(text);
}

DriverStatus CPreFilterPPDFile::GetGlintVersion(std::int32_t* version) const
{
    CCFString text;
    DriverStatus status = value("NVIJGlintVersion", &text);
    if (status == kDriverNoErr)
        *version = text.GetIntValue();
    return status;
}

// Reads no attribute: the folder is a constant, so this does not depend on the PPD's content.
DriverStatus CPreFilterPPDFile::GetOkaoDirPath(CCFString* path) const { return path->Create(kGlintFolder); }

DriverStatus CPreFilterPPDFile::GetOkaoFrameworkName(CCFString* name) const { return value("NVIJQOTModuleName", name); }

DriverStatus CPreFilterPPDFile::inFolder(const char* folder, const char* keyword, CCFString* path) const
{
    CCFString name;
    DriverStatus status = value(keyword, &name);
    if (status != kDriverNoErr)
        return status;
    const std::string text = name.GetUTF8();
    // The name must stay inside the folder. "a.bundle" is accepted and simply appended, while
    // "../a.bundle" is refused for its slash and ".." for being the parent folder itself. The
    // folder constants end in a slash, so none is added when joining.
    if (text.empty() || text == "." || text == ".." || text.find('/') != std::string::npos)
        return kDriverParamErr;
    return path->Create((std::string(folder) + text).c_str());
}

DriverStatus CPreFilterPPDFile::GetGlintResourcePath(CCFString* path) const
{
    return inFolder(kGlintFolder, "NVIJGlintResourceName", path);
}

DriverStatus CPreFilterPPDFile::GetImageliftFrameworkPath(CCFString* path) const
{
    return inFolder(kImageliftFolder, "NVIJGlintFrameworkName", path);
}
