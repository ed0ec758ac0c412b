/*
 * Starts the agent application, but only when the path filed under kDRXPathPrinterUtility ends in
 * fourthGenerationUtilityName and nothing exists at launchAgentPath. The agent's bundle is opened
 * afresh for each request, its identifier is read from it, and that identifier is what gets
 * launched.
 */
#include <calderin/CDRXV2KQDAgent.h>

#include <calderin/CDRXV2SystemPath.h>
#include <calderin/UDRXV2File.h>

#include <new>

OSStatus CDRXV2KQDAgent::onInitialize(CDRXV2CocoaPDESystem* system)
{
    mPDESystemP = system;
    return kDRXNoErr;
}

OSStatus CDRXV2KQDAgent::getKQDAgentBundle(platform::Ref<CDRXV2Bundle>& outBundle)
{
    return drxStatus([&] {
        // Held locally until it has opened, so outBundle changes only on success.
        platform::Ref<CDRXV2Bundle> bundle(new (std::nothrow) CDRXV2Bundle(), platform::adoptRef);
        DRX_REQUIRE(bundle, kDRXMemFullErr);
        DRX_CHECK(bundle->onInitializeWithPath(std::string(agentApplicationPath)));
        outBundle = std::move(bundle);
    });
}

OSStatus CDRXV2KQDAgent::getKQDAgentIdentifier(std::string& outIdentifier)
{
    return drxStatus([&] {
        platform::Ref<CDRXV2Bundle> bundle;
        DRX_CHECK(getKQDAgentBundle(bundle));
        DRX_CHECK(bundle->getBundleIdentifier(outIdentifier));
    });
}

OSStatus CDRXV2KQDAgent::launchKQDAgent()
{
    return drxStatus([&] {
        auto* paths = getSystemPath();
        const auto utility = paths ? paths->getPath(kDRXPathPrinterUtility) : std::nullopt;
        if (!utility)
            return;
        std::string_view utilityPath = *utility;
        // "/A/B.app" is compared as "B.app"; a path without a slash is compared whole.
        const auto slash = utilityPath.rfind('/');
        const auto lastComponent = slash == std::string_view::npos ? utilityPath : utilityPath.substr(slash + 1);
        if (lastComponent != fourthGenerationUtilityName || UDRXV2File::isExist(launchAgentPath))
            return;
        std::string identifier;
        // An unreadable identifier means there is nothing to launch and is not reported as an
        // error; a failed launchApp is.
        if (getKQDAgentIdentifier(identifier) != kDRXNoErr)
            return;
        DRX_CHECK(launchApp(identifier, nullptr));
    });
}
