// Base of module handlers over an object-style bundle; a subclass names the module's file path.
#pragma once

#include <calderin/CDRXV2Bundle.h>

#include <string>

class CDRXV2ModuleHandler : public CDRXV2Bundle {
public:
    // The base names no module and fails with -50.
    virtual OSStatus getModuleFilePath(std::string& outPath);
    virtual bool isValidModuleHandler() { return false; }
};
