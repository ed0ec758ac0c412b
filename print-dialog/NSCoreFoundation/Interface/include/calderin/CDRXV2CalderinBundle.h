// The plug-in's own bundle in the driver's "PDE" folder, where the panes' layouts, pictures and texts
// live (in "UIPluginResources"). The resource plug-in bundle and the machine bundle derive from it.
#pragma once

#include <calderin/CDRXV2Bundle.h>
#include <calderin/CDRXV2SystemMemberAccess.h>

#include <cstdint>
#include <string>
#include <string_view>

inline constexpr std::string_view kDRXUIPluginResourcesFolder = "UIPluginResources";

class CDRXV2CalderinBundle : public CDRXV2Bundle, public CDRXV2SystemMemberAccess {
public:
    CDRXV2CalderinBundle() { initializeClass_CDRXCalderinBundle(); }

    // EventHandlerMethod: keeps the system (none: failure) and opens the bundle at path 29.
    virtual OSStatus onInitialize(CDRXV2CocoaPDESystem* system);

    // ResourcePathMethod: the file (a base name with extension) in "UIPluginResources"; -50 when missing
    // or when the name holds a folder.
    OSStatus getUIPluginResourceFilePath(std::string_view fileName, std::string& outPath) const;
    // Names from driver data are joined to the folder: only a plain file name (no folder separator, not
    // "." or "..", no NUL) may name a resource.
    static bool isResourceBaseName(std::string_view fileName);

protected:
    OSStatus initializeClass_CDRXCalderinBundle();
    // Keeps the system and opens the bundle at the path of that number.
    OSStatus onInitializeWithPathNumber(CDRXV2CocoaPDESystem* system, std::uint32_t number);
};
