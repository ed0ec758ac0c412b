// Starts another application by bundle identifier, handing it an Apple event descriptor.
//
// The launch itself goes through a process-wide launcher: by default the application must be a bundle
// the platform can find by identifier, and the headless workspace is asked to launch it. Tests and the
// windowed back end install their own with setLauncher().
#pragma once

#include <calderin/CDRXV2Exception.h>
#include <calderin/UDRXV2DataTranslation.h>

#include <platform/core/Object.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// An Apple event descriptor: a type and its bytes, or a list ('list') of descriptors.
struct CDRXV2AEDescriptor {
    static constexpr std::uint32_t typeList = drxOSType("list");
    static constexpr std::uint32_t typeCString = drxOSType("cstr");
    static constexpr std::uint32_t typeMagnitude = drxOSType("magn");

    std::uint32_t type = 0;
    std::vector<std::uint8_t> bytes;
    std::vector<CDRXV2AEDescriptor> items;

    // 'cstr': the text in Mac Roman and one zero byte; none when Mac Roman cannot hold the text.
    static std::optional<CDRXV2AEDescriptor> cString(std::string_view utf8);
    // 'magn': the unsigned number as four bytes in the host's order, as the event manager keeps it.
    static CDRXV2AEDescriptor magnitude(std::uint32_t value);
    static CDRXV2AEDescriptor list() { return { typeList, {}, {} }; }
};

class CDRXV2LaunchService : public platform::Object {
public:
    using Launcher = std::function<bool(const std::string& bundleIdentifier, const CDRXV2AEDescriptor* descriptor)>;

    // LaunchAppMethod: -50 when the launch is refused.
    OSStatus launchApp(const std::string& bundleIdentifier, const CDRXV2AEDescriptor* descriptor);

    // Installs the process's launcher; an empty one returns to the default.
    static void setLauncher(Launcher launcher);
};
