// Starts another application by bundle identifier, handing it an Apple event descriptor.
//
// The application must be a bundle the platform can find by identifier, and the workspace is asked to
// launch it. The services that launch are made inside the plug-in's panes, so a test that records the
// launches puts its launcher in platform::TestHook.
#pragma once

#include <calderin/CDRXV2Exception.h>
#include <calderin/UDRXV2DataTranslation.h>

#include <platform/core/Object.h>

#include <cstdint>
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

// What starts an application in place of the workspace.
class CDRXV2Launcher {
public:
    virtual ~CDRXV2Launcher() = default;
    // Whether the application was started.
    virtual bool launch(const std::string& bundleIdentifier, const CDRXV2AEDescriptor* descriptor) = 0;
};

class CDRXV2LaunchService : public platform::Object {
public:
    // LaunchAppMethod: -50 when the launch is refused.
    OSStatus launchApp(const std::string& bundleIdentifier, const CDRXV2AEDescriptor* descriptor);
};
