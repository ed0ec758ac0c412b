// Binds a module of code that a subclass names by bundle identifier or file path, with or without
// loading its code; the bridge to the outside driver data manager is one.
#pragma once

#include <calderin/CDRXV2CFBundle.h>

#include <string>

class CDRXV2CFModuleHandler : public CDRXV2CFBundle {
public:
    // Overridden by subclasses; the base names nothing and fails with -50.
    virtual OSStatus getModuleIdentifier(std::string& outIdentifier);
    virtual OSStatus getModuleFilePath(std::string& outPath);
    virtual bool isValidModuleHandler() { return false; }

    // InitializeModuleMethod
    // By identifier when the subclass gives one that is known, else by file path.
    OSStatus initializeWithoutLoadModule();
    // As above, then loads the code unless it is loaded already.
    OSStatus initializeModule();
};
