// The rights that guard the helper service's commands, shared by the application and the service: one
// entry per command selector with the right's name, default rule and description key (table "Common").
#pragma once

#include <platform/core/Value.h>

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace platform {
class Authorization;
}

class ZULHelperCommon {
public:
    static constexpr const char* installPackageCommand = "installPackage:authorization:withReply:";
    static constexpr const char* copyItemCommand = "copyItemAtPath:toPath:authorization:withReply:";
    static constexpr const char* executeScriptCommand = "executeScript:authorization:withReply:";
    static constexpr const char* getVersionCommand = "getVersionWithReply:";
    static constexpr const char* descriptionTable = "Common";

    // {selector: {"authRightName", "authRightDefault", "authRightDescription"}}, built once.
    static const platform::Value& commandInfo();
    // The right that guards the command; empty for a selector that needs none or is unknown.
    static std::string authorizationRightForCommand(std::string_view selector);
    static void enumerateRightsUsingBlock(
        const std::function<void(const std::string& name, const std::string& rule, const std::string& description)>& block);
    // Registers each right the rights database does not define yet; defined ones stay as they are.
    static void setupAuthorizationRights(const platform::Authorization& authorization);
};
