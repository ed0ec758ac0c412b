/*
 * Holds one counted reference to a colour profile and fills it from a path, a URL, ICC bytes, a
 * name or a location record. Each way of opening drops the held profile first, so a failed open
 * leaves the holder empty. Sources that name a file end in OpenPath, and a newly opened profile
 * comes in through Attach, which takes over its reference.
 */
#include <driver/utility/CColorSyncProfile.h>

#include <driver/utility/CCFData.h>
#include <driver/utility/CCFString.h>
#include <driver/utility/CCFURL.h>
#include <driver/utility/UEnv.h>
#include <driver/utility/UFSRef.h>

#include "GraphicsRef.h"
#include "HostPath.h"

#include <platform/graphics/ColorProfile.h>

#include <cstring>

using platform::graphics::ColorProfile;

namespace {

DriverStatus adopt(CColorSyncProfile& holder, platform::Expected<platform::Ref<ColorProfile>> profile)
{
    if (!profile)
        return kDriverParamErr;
    // leak() gives up the reference without releasing it, and the 0 makes Attach take it over;
    // retaining here would leave one count too many.
    return holder.Attach(profile->leak(), 0);
}

} // namespace

// With retain at 0 the caller hands over a reference it owns; otherwise the holder adds its own
// and the caller keeps its one.
DriverStatus CColorSyncProfile::Attach(void const* profile, unsigned char retain)
{
    if (profile != m_profile) {
        Release();
        m_profile = profile;
        if (retain)
            Retain();
        return kDriverNoErr;
    }
    // The held profile was handed over a second time, so the holder now owns two references and
    // gives one back: a count of 2 drops to 1. Release clears m_profile, which is why it is set
    // again.
    if (!retain) {
        Release();
        m_profile = profile;
    }
    return kDriverNoErr;
}

void const* CColorSyncProfile::Detach()
{
    // The count stays as it is: the reference passes to the caller, who must release it.
    void const* profile = m_profile;
    m_profile = nullptr;
    return profile;
}

std::size_t CColorSyncProfile::GetRetainCount() const { return UPlatformRef::RetainCount(m_profile); }

DriverStatus CColorSyncProfile::Retain()
{
    UPlatformRef::Retain(m_profile);
    return kDriverNoErr;
}

DriverStatus CColorSyncProfile::Release()
{
    if (m_profile && UPlatformRef::RetainCount(m_profile) > 0)
        UPlatformRef::Release(m_profile);
    m_profile = nullptr;
    return kDriverNoErr;
}

DriverStatus CColorSyncProfile::OpenPath(const char* systemPath)
{
    Release();
    // A null path and one that cannot be resolved both end as an empty host and the same error.
    auto host = systemPath ? host_path::resolve(systemPath) : std::nullopt;
    if (!host)
        return kDriverParamErr;
    return adopt(*this, ColorProfile::openFile(*host));
}

DriverStatus CColorSyncProfile::OpenProfile(const CCFURL& url)
{
    Release();
    if (!UEnv::IsAboveOSVersion(kOSVersion10_6))
        return kDriverParamErr;
    char path[1025];
    if (url.GetFileSystemRepresentation(path, sizeof path, 1) != kDriverNoErr)
        return kDriverParamErr;
    return OpenPath(path);
}

DriverStatus CColorSyncProfile::OpenProfile(const CCFData& iccData)
{
    Release();
    if (!UEnv::IsAboveOSVersion(kOSVersion10_6) || !iccData.IsValid())
        return kDriverParamErr;
    return adopt(*this, ColorProfile::openData({iccData.GetBytePtr(), std::size_t(iccData.GetLength())}));
}

DriverStatus CColorSyncProfile::OpenProfile(const char* name)
{
    Release();
    // Refusing a slash keeps the name to a single entry of the profiles folder below.
    if (!UEnv::IsAboveOSVersion(kOSVersion10_6) || !name || !*name || std::strchr(name, '/'))
        return kDriverParamErr;
    if (std::strcmp(name, "sRGB") == 0)
        return Attach(ColorProfile::sRGB().leak(), 0);
    if (std::strcmp(name, "AdobeRGB1998") == 0) {
        auto profile = ColorProfile::adobeRGB1998();
        return profile ? Attach(profile.leak(), 0) : kDriverParamErr;
    }
    std::string path = std::string("/Library/ColorSync/Profiles/") + name;
    // "Photo" becomes "Photo.icc", while "Photo.icm" stays as it is. The comparison is
    // case-sensitive, so "Photo.ICC" becomes "Photo.ICC.icc".
    if (path.size() < 4 || (path.compare(path.size() - 4, 4, ".icc") != 0 && path.compare(path.size() - 4, 4, ".icm") != 0))
        path += ".icc";
    return OpenPath(path.c_str());
}

DriverStatus CColorSyncProfile::OpenProfile(const ProfileLocation& location)
{
    Release();
    if (location.locType != 5)
        return kDriverParamErr;
    char path[256];
    std::memcpy(path, location.path, sizeof path);
    // The record may fill all 256 bytes without a terminator, so the last byte of the copy is
    // forced to zero.
    path[255] = '\0';
    return OpenPath(path);
}

DriverStatus CColorSyncProfile::SetupProfileLocation(const FileReference& ref, ProfileLocation* location)
{
    if (!location)
        return kDriverMemFullErr;
    *location = ProfileLocation{};
    // The same type that OpenProfile accepts for a location.
    location->locType = 5;
    CCFString path;
    DriverStatus status = UFSRef::GetFullPath(ref, &path);
    if (status != kDriverNoErr)
        return status;
    // At most 255 bytes go into the zeroed record, which leaves a zero behind the text.
    std::string text = path.GetUTF8().substr(0, 255);
    std::memcpy(location->path, text.data(), text.size());
    return kDriverNoErr;
}

DriverStatus CColorSyncProfile::GetProfileTag(std::uint32_t signature, CCFData* data) const
{
    if (!data)
        return kDriverMemFullErr;
    auto* profile = graphicsOf<ColorProfile>(m_profile);
    if (!UEnv::IsAboveOSVersion(kOSVersion10_6))
        return kDriverNoErr;
    auto bytes = profile ? profile->tag(signature) : std::nullopt;
    if (!bytes)
        return kDriverParamErr;
    return data->CreateData(bytes->data(), std::int32_t(bytes->size()));
}
