// Where manuals open from, the addresses of the maker's web services, and the small helpers the windows
// share (strings, operating-system version, font size, mirroring).
//
// Local paths are host paths under the manual folder. A launch path is only handed to the opener when it
// is a file inside the manual folder or an http(s) address; anything else a "MANUINFO.XML" names is
// refused like a manual that cannot be opened.
#pragma once

#include <platform/core/URL.h>
#include <platform/core/Value.h>
#include <platform/graphics/Geometry.h>

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class UUtilityClass {
public:
    UUtilityClass() = delete;

    // Manuals on disk.
    static bool isExistManualFileByManualType(const std::string& modelFolder, std::string_view type,
        std::string_view language);
    static bool isExistManualFileByPath(const std::string& modelFolder, std::string_view language);
    // The local path or web address a "MANUINFO.XML" leads to; empty when it is unreadable or incomplete.
    static std::string generateManualLaunchPathFromXML(const std::string& infoFile);
    static std::string generateSearchHTMLPathFromXML(const std::string& infoFile);

    // Addresses.
    static std::string createWebManualURL(std::string_view deviceID, std::string_view type,
        std::string_view language, std::string_view fileName);
    static std::string createCPManualURL(std::string_view deviceID, std::string_view type,
        std::string_view language, std::string_view fileName);
    static std::string createWayfinderURL(std::string_view marketName, std::string_view language);
    static std::string createWayfinderURLWithDeviceID(std::string_view deviceID, std::string_view language);
    static std::string createHTMLManualURL(std::string_view deviceID, std::string_view language);
    static std::string createHTMLManualWithSearchURL(std::string_view deviceID, std::string_view language);
    // The search word as the HTML-manual search wants it: unreserved characters kept, space as "+",
    // every other byte as "%XX".
    static std::string escapeSearchWord(std::string_view word);

    // Opening.
    static platform::Value getManualButtonInfoArray();
    // The address a launch path may be opened as: a "file" address of a path inside the manual folder, or
    // an http(s) address; nullopt for anything else.
    static std::optional<platform::URL> openableURLForLaunchPath(std::string_view launchPath);
    // Opens the launch path and counts `appletCountKey` when the opener took it; the no-manual alert
    // otherwise. Returns whether it was opened.
    static bool OpenManual(std::int64_t index, std::optional<std::string> appletCountKey);
    static void OpenHTMLManual();
    static void showNoManualAlert();

    // Operating-system version: "ProductVersion" of the system's version file under the system root, else
    // the compatibility version ($SUITE_COMPAT_OS_VERSION, default 10.15.7).
    static std::string osVersionForString();
    static std::vector<std::string> osVersionForArray();
    static std::int32_t osMajorVersion();
    static std::int32_t osMinorVersion();
    static std::int32_t osBugFixVersion();
    // Empties the three version caches (tests).
    static void resetVersionCaches();

    static double getBestFontSize(std::string_view text, double startSize, double maximumWidth);
    // Maps x to width - x and keeps y.
    static platform::graphics::AffineTransform getMirrorAffineTransForm(double width);
    static std::vector<std::string> getReverseArray(std::vector<std::string> array);
    static std::vector<std::string> getReverseMutableArray(std::vector<std::string> array);
    static std::string concatenateStrings(std::initializer_list<std::string_view> strings);

    // The text of `key` in the string table; nullopt when the table has no such key.
    static std::optional<std::string> getLocalizeString(std::string_view key);

    // Catalogue keys carry the "/" of a driver name as "__".
    static std::string displayNameOfDriverName(std::string_view driverName);
    static std::string driverNameOfDisplayName(std::string_view displayName);

private:
    static bool openLaunchPath(std::string_view launchPath);
};
