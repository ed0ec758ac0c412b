// Compatibility operating-system version.
#include <netsetup/core/OSVersion.h>

#include <platform/core/CompatibilityVersion.h>

#include <atomic>
#include <cstdlib>
#include <cstring>

namespace {

// Packs the platform's dotted version into one comparable integer and caches it until reset. Zero
// means both "not parsed" and "not cached", so it is never stored as a result.
std::atomic<int> s_cache{0};

} // namespace

// "10.15.7" gives 10 * 10000 + 15 * 100 + 7 = 101507, and "13.1" gives 130100.
int KLParseOSVersion(const char* text)
{
    if (!text)
        return 0;
    size_t length = std::strlen(text);
    if (length < 3 || length > 31)
        return 0;
    int numbers[3] = {0, 0, 0};
    int digits[3] = {0, 0, 0};
    int current = 0;
    for (size_t i = 0; i < length; ++i) {
        char c = text[i];
        if (c == ' ' || c == '\t')
            continue;
        if (c >= '0' && c <= '9') {
            // Two digits at most keep the later parts below 100, so they cannot spill into their
            // neighbour.
            int limit = current == 0 ? 4 : 2;
            if (digits[current] >= limit)
                return 0;
            numbers[current] = numbers[current] * 10 + (c - '0');
            ++digits[current];
            continue;
        }
        if (c == '.' && digits[current] > 0 && current < 2) {
            ++current;
            continue;
        }
        return 0;
    }
    // Refuses "2012" and "10.15.".
    if (current < 1 || digits[current] == 0)
        return 0;
    return numbers[0] * 10000 + numbers[1] * 100 + numbers[2];
}

int OSVersion()
{
    int cached = s_cache.load();
    if (cached != 0)
        return cached;
    int version = KLParseOSVersion(platform::compatibilityOSVersion().c_str());
    // The fallback reads as 10.12.
    if (version == 0)
        version = 101200;
    s_cache.store(version);
    return version;
}

void KLResetOSVersionCache()
{
    s_cache.store(0);
}
