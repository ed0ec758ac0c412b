// Questions about the system the print dialog runs in, the application that prints and the user's units.
// Class operations only; every answer is read anew. Yes/no questions answer no, object questions none,
// when anything inside fails.
#pragma once

#include <platform/core/Value.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class UDRXV2Env {
public:
    // OSVersionUtilityMethod. The packed form of the running system's version (10.7 is 0x1070); the
    // platform's compatibility version stands for it, 0 when it is unreadable.
    static std::uint32_t getOSVersion();
    static bool isAboveOSVersion(std::uint32_t packedVersion);
    // VersionUtilityMethod: "10.6.8" -> 0x1068, "12.0" -> 0x1200, "10.16" -> 0x1100; text without a
    // leading number -> 0.
    static std::uint32_t gestaltValueWithVersionString(std::string_view text);

    // ApplicationInfoUtilityMethod. The name operations read the process's main bundle. The headless
    // workspace knows no other application than the one printing, so the active application's
    // description is made from the same bundle ("NSApplicationBundleIdentifier", "NSApplicationPath",
    // "NSApplicationName").
    static platform::Value getCurrentAppInfoDictionary();
    static std::optional<std::string> getCurrentApplicationName();
    static std::optional<std::string> getCurrentApplicationBundleIdentifier();
    static std::optional<std::string> getCurrentApplicationPath();
    // Yes when the main bundle's name contains the text.
    static bool isCurrentApplicationName(std::string_view text);
    static bool isCurrentAppBundleIdentifier(std::string_view identifier);
    // Yes when the identifier contains the text anywhere, not only at its start.
    static bool hasCurrentAppBundleIdentifierPrefix(std::string_view text);
    static platform::Value getCurrentAppMainBundleInfoDictionary();
    static std::optional<std::string> getCurrentAppMainBundleName();
    static std::optional<std::string> getCurrentAppMainBundleShortVersion();

    // SandboxApplicationUtilityMethod
    static bool isSandboxSupportOS();
    // Yes on a sandbox-supporting system when the process has "APP_SANDBOX_CONTAINER_ID" in its environment.
    static bool isSandboxApplication();

    // AppleMeasurementUnitUtilityMethod: the user default "AppleMeasurementUnits".
    static std::optional<std::string> getAppleMeasurementUnits();
    static bool isInchesAppleMeasurementUnits();
    static bool isCentimetersAppleMeasurementUnits();

    // RemovePMObjectUtilityMethod: which print-settings keys are removed for a launching application.
    // The table of the running system (application name -> array of keys), none below 10.5.
    static platform::Value getRemovePMObjectsDictionaryOfOSVersion();
    static std::optional<std::vector<std::string>> getRemovePMObjectsKeyList();
    static bool isNeedRemovePMObjectsOfLaunchingApplication();
    static bool isNeedRemovePMObjectsOfLaunchingApplicationVersion();
};
