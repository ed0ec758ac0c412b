// Questions about the system the print dialog runs in. Class operations only; every answer is read anew.
#pragma once

#include <cstdint>
#include <string_view>

class UDRXV2Env {
public:
    // The packed form of the running system's version (10.7 is 0x1070); the platform's compatibility
    // version stands for it.
    static std::uint32_t getOSVersion();
    static bool isAboveOSVersion(std::uint32_t packedVersion);
    // "10.6.8" -> 0x1068, "12.0" -> 0x1200, "10.16" -> 0x1100; text without a leading number -> 0.
    static std::uint32_t gestaltValueWithVersionString(std::string_view text);

    static bool isSandboxSupportOS();
    // Yes on a sandbox-supporting system when the process has "APP_SANDBOX_CONTAINER_ID" in its environment.
    static bool isSandboxApplication();
};
