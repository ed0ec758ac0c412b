/*
 * Turns dotted version text into one comparable integer and works out the system version from it.
 * GetOSVersion reads the version file under the system root, or takes the platform's compatibility
 * version where that file doesn't exist, and keeps the result in a process-wide atomic. A value of
 * 0 means both a failed parse and an empty cache.
 */
#include <driver/utility/UEnv.h>

#include <driver/utility/CCFDictionary.h>
#include <driver/utility/CCFString.h>
#include <driver/utility/UPlatformRef.h>

#include <platform/core/CompatibilityVersion.h>
#include <platform/core/SystemRoot.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace {

std::atomic<std::int32_t> sOSVersion{0};

} // namespace

std::int32_t UEnv::GetIntValueBundleVersion(const char* text)
{
    // The shortest version accepted, such as "1.2", has three characters.
    if (!text || std::strlen(text) <= 2)
        return 0;
    std::int32_t parts[3] = {0, 0, 0};
    int digits[3] = {0, 0, 0};
    int part = 0, dots = 0;
    for (const char* p = text; *p; ++p) {
        char c = *p;
        if (c == ' ' || c == '\t')
            continue;
        if (c >= '0' && c <= '9') {
            // Two digits for the later parts keep them from spilling into the part before, and
            // four for the first keep the total within 32 bits.
            int limit = part == 0 ? 4 : 2;
            if (digits[part] >= limit)
                return 0;
            parts[part] = parts[part] * 10 + (c - '0');
            ++digits[part];
            continue;
        }
        if (c == '.') {
            if (digits[part] == 0 || dots == 2)
                return 0;
            ++dots;
            ++part;
            continue;
        }
        return 0;
    }
    if (dots == 0 || digits[part] == 0)
        return 0;
    // "10.15.7" gives 101507, and "14.2" gives 140200 because a missing third part stays 0.
    return parts[0] * 10000 + parts[1] * 100 + parts[2];
}

std::int32_t UEnv::GetIntValueBundleVersionCFString(void const* string)
{
    if (!string)
        return 0;
    CCFString text(string, 1);
    // The zeroed array and the byte held back from GetCString keep the text terminated.
    char bytes[32] = {};
    if (text.GetCString(bytes, kTextEncodingMacRoman, sizeof bytes - 1) != kDriverNoErr)
        return 0;
    return GetIntValueBundleVersion(bytes);
}

std::int32_t UEnv::GetOSVersion()
{
    std::int32_t cached = sOSVersion.load();
    if (cached)
        return cached;
    std::int32_t version = 0;
    const char* file = "/System/Library/CoreServices/SystemVersion.plist";
    std::error_code ignored;
    auto host = platform::SystemRoot::tryResolve(file);
    if (host && std::filesystem::exists(*host, ignored)) {
        CCFDictionary info;
        CCFString path;
        path.SetStringEncoding(kTextEncodingUTF8);
        if (path.Create(file) == kDriverNoErr && info.CreatePropertyList(path, kPropertyListImmutable, nullptr, nullptr) == kDriverNoErr) {
            void const* product = nullptr;
            if (info.GetValue("ProductVersion", &product) == kDriverNoErr)
                version = GetIntValueBundleVersionCFString(product);
        }
    } else {
        version = GetIntValueBundleVersion(platform::compatibilityOSVersion().c_str());
    }
    // A failure stores 0, which reads as an empty cache, so the next call tries again. Threads
    // that arrive together may each do the work.
    sOSVersion.store(version);
    return version;
}

void UEnv::ResetOSVersionCache() { sOSVersion.store(0); }
