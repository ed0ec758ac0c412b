#include <platform/system/ZULHelperCommon.h>

#include <platform/core/Bundle.h>
#include <platform/core/Dispatch.h>
#include <platform/system/AuthorizationRights.h>

using platform::Value;

const Value& ZULHelperCommon::commandInfo()
{
    static platform::DispatchOnce once;
    static Value info;
    once([] {
        auto entry = [](const char* name, const char* description) {
            return Value::dictionary({ { "authRightName", name },
                { "authRightDefault", platform::AuthorizationRights::ruleAuthenticateAsAdmin },
                { "authRightDescription", description } });
        };
        info = Value::dictionary({
            { installPackageCommand, entry("com.norvo.Torvane.helper.pkginstall", "Torvane is trying to install package.") },
            { copyItemCommand, entry("com.norvo.Torvane.helper.copyitem", "Torvane is trying to copy items.") },
            { executeScriptCommand, entry("com.norvo.Torvane.helper.executeScript", "Torvane is trying to uninstall the helper tool.") },
        });
    });
    return info;
}

std::string ZULHelperCommon::authorizationRightForCommand(std::string_view selector)
{
    return commandInfo().get(selector).get("authRightName").toString();
}

void ZULHelperCommon::enumerateRightsUsingBlock(
    const std::function<void(const std::string&, const std::string&, const std::string&)>& block)
{
    for (auto& [selector, entry] : commandInfo().asDictionary())
        block(entry.get("authRightName").asString(), entry.get("authRightDefault").asString(), entry.get("authRightDescription").asString());
}

void ZULHelperCommon::setupAuthorizationRights(const platform::Authorization&)
{
    auto bundle = platform::Bundle::main();
    std::string bundlePath = bundle ? bundle->path().string() : std::string();
    enumerateRightsUsingBlock([&](const std::string& name, const std::string& rule, const std::string& description) {
        auto existing = platform::AuthorizationRights::getRight(name);
        // Only a right the database does not know is added; an unreadable database is left alone.
        if (existing || existing.error().code() != platform::AuthorizationRights::NotDefined)
            return;
        (void)platform::AuthorizationRights::setRight(name, rule, description, bundlePath, descriptionTable);
    });
}
