// Owning wrapper of a platform bundle: bound by identifier or by folder URL, its executable loaded and its
// entry points and data looked up by name, its localized strings read.
//
// Executables are loaded only from the driver's own folder (/Library/Printers/<vendor folder> under the
// system root): a bundle elsewhere is refused with -50 when its code is asked for, since the folders the
// driver binds libraries from come from the PPD and the print settings, which are outside input.
#pragma once

#include <driver/utility/CCFObject.h>
#include <driver/utility/DriverTypes.h>

#include <cstdint>

class CCFString;
class CCFURL;

class CCFBundle : public CCFObject {
public:
    CCFBundle() = default;
    ~CCFBundle() override;

    // Stores the reference and retains it.
    void SetTypeRef(void const* ref) override;

    DriverStatus CreateByID(const DictionaryKey& identifier);
    DriverStatus Create(const CCFURL& folder);
    // -50 when the executable cannot be loaded or lies outside the driver's folder.
    DriverStatus Load();
    unsigned char IsLoaded() const;
    // -50 when not found (the out pointer is then null).
    DriverStatus GetFunction(const char* name, void** function);
    DriverStatus GetData(const char* name, void** data);
    DriverStatus CopyResourcesDirectoryURL(CCFURL* url) const;
    // -50 when the table has no translation of the key (the caller's wrapper is then unchanged).
    DriverStatus CopyLocalizedString(const DictionaryKey& key, CCFString* string, const DictionaryKey& table) const;

    // Classic resource maps do not exist on this system.
    virtual DriverStatus OpenBundleResourceMap() { return kDriverParamErr; }
    virtual void CloseBundleResourceMap() { m_resourceMap = -1; }
    virtual void UseBundleResource() {}

    // Whether the bundle's folder lies inside the driver's own folder.
    unsigned char IsInDriverFolder() const;

private:
    std::int16_t m_resourceMap = -1;
};
