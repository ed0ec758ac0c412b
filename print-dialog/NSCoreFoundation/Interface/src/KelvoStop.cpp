#include <calderin/KelvoStop.h>

#include <calderin/UDRXV2Env.h>

#include <platform/core/File.h>
#include <platform/core/PropertyList.h>
#include <platform/core/SystemRoot.h>

#include <unistd.h>

std::int32_t kelvoStop()
{
    try {
        if (UDRXV2Env::isAboveOSVersion(0x1090))
            return 0;
        auto path = platform::SystemRoot::tryResolve(kelvoPreferencePath);
        if (!path)
            return -1;
        if (::access(path->c_str(), W_OK) != 0)
            return 0;
        auto read = platform::PropertyList::readFile(*path);
        auto preferences = read && read->isDictionary() ? *read : platform::Value::dictionary();
        if (!preferences.isMutable())
            preferences = preferences.deepCopy();
        if (!preferences.set("WorkMode", false) || !preferences.set("InstallState", true))
            return -2;
        auto document = platform::PropertyList::write(preferences, platform::PropertyListFormat::Xml);
        if (!document)
            return -3;
        // The new list replaces the old one whole, through a temporary file, so no stale bytes remain
        // and a failed write leaves the old file as it was.
        return platform::File::writeAtomically(*path, *document) ? 1 : -4;
    } catch (...) {
        return -4;
    }
}
