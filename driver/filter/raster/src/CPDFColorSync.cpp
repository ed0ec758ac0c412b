/*
 * Records whether colour emulation is on and turns profile paths from the print settings into
 * colour spaces. OnInitialize must run first, since it stores the settings that the lookups read.
 * Both lookups share one path: the setting's text becomes a file URL, the file must exist, and the
 * profile opened from it fills the caller's colour space.
 */
#include <driver/filter/raster/CPDFColorSync.h>

#include <driver/filter/pipeline/CPTEPrintSettings.h>

#include <driver/utility/UPlatformRef.h>
#include <driver/utility/CCFString.h>
#include <driver/utility/CCFURL.h>
#include <driver/utility/CCGColorSpace.h>
#include <driver/utility/CColorSyncProfile.h>
#include <driver/utility/UFileManager.h>

DriverStatus CPDFColorSync::OnInitialize(CPTEPrintSettings* settings)
{
    if (!settings)
        return kDriverMemFullErr;
    // The pointer is kept, not a copy, so the settings must outlive the lookups made through this
    // object.
    m_settings = settings;
    long emulation = 0;
    DriverStatus status = settings->GetSetting("ColorEmulation", &emulation);
    if (status != kDriverNoErr)
        return status;
    // Only the value 1 turns emulation on; 0, 2 or any other number leaves it off.
    m_emulation = emulation == 1;
    return kDriverNoErr;
}

DriverStatus CPDFColorSync::GetEmulationModeColorSpace(CCGColorSpace* space) const
{
    return GetColorSpaceOfSetting("ColorEmulationSrcProfilePath", space);
}

DriverStatus CPDFColorSync::GetTargetPrinterColorSpace(CCGColorSpace* space) const
{
    return GetColorSpaceOfSetting("TargetPrinterDestProfilePath", space);
}

DriverStatus CPDFColorSync::GetColorSpaceOfSetting(const DictionaryKey& key, CCGColorSpace* space) const
{
    if (!space)
        return kDriverMemFullErr;
    CCFURL url;
    DriverStatus status = GetFileRefFromPath(key, &url);
    return status == kDriverNoErr ? GetColorSpaceFromProfile(url, space) : status;
}

DriverStatus CPDFColorSync::GetFileRefFromPath(const DictionaryKey& key, CCFURL* url) const
{
    if (!url || !m_settings)
        return kDriverMemFullErr;
    CCFString path;
    // A missing setting, a value of another type and an empty path all end as kDriverParamErr; the
    // status from GetSetting is dropped.
    if (m_settings->GetSetting(key, &path) != kDriverNoErr || UPlatformRef::TypeID(path.GetTypeRef()) != 5 || path.IsEmpty())
        return kDriverParamErr;
    if (url->CreateFromFileSystem(path, nullptr, 0, kPathStylePOSIX) != kDriverNoErr || !UFileManager::IsExist(*url))
        return kDriverParamErr;
    return kDriverNoErr;
}

DriverStatus CPDFColorSync::GetColorSpaceFromProfile(const CCFURL& url, CCGColorSpace* space) const
{
    if (!space)
        return kDriverMemFullErr;
    CColorSyncProfile profile;
    DriverStatus status = profile.OpenProfile(url);
    if (status != kDriverNoErr)
        return status;
    return space->CreateWithPlatformColorSpace(static_cast<void*>(profile));
}
