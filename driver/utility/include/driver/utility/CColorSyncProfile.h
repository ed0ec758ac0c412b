// The owning holder of an ICC colour profile.
#pragma once

#include <driver/utility/DriverTypes.h>
#include <driver/utility/DriverStatus.h>

#include <cstddef>
#include <cstdint>

class CCFData;
class CCFURL;
struct FileReference;

// A profile's location in the older profile interface: kind 5 is a path.
struct ProfileLocation {
    std::int16_t locType = 0;
    char path[256] = {};
};

class CColorSyncProfile {
public:
    CColorSyncProfile() = default;
    virtual ~CColorSyncProfile() { Release(); }
    CColorSyncProfile(const CColorSyncProfile&) = delete;
    CColorSyncProfile& operator=(const CColorSyncProfile&) = delete;

    // As CCFObject::Attach.
    DriverStatus Attach(void const* profile, unsigned char retain);
    void const* Detach();
    operator void*() const { return const_cast<void*>(m_profile); }
    std::size_t GetRetainCount() const;
    DriverStatus Retain();
    DriverStatus Release();
    // From 10.6 on; before, the profile interfaces of this system are not there: -50.
    DriverStatus OpenProfile(const CCFURL& url);
    DriverStatus OpenProfile(const CCFData& iccData);
    // "sRGB" or "AdobeRGB1998" (the platform's named working spaces), or a profile file of that name in /Library/ColorSync/Profiles.
    DriverStatus OpenProfile(const char* name);
    DriverStatus OpenProfile(const ProfileLocation& location);
    DriverStatus SetupProfileLocation(const FileReference& ref, ProfileLocation* location);
    // The tag's bytes; -108 for a null data wrapper, -50 when the profile has no such tag.
    DriverStatus GetProfileTag(std::uint32_t signature, CCFData* data) const;
    virtual void DumpColorSyncProfileInfo() const {}

private:
    DriverStatus OpenPath(const char* systemPath);
    void const* m_profile = nullptr;
};
