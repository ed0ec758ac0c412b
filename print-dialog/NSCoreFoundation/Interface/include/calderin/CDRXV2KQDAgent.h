// Starts the maker's status agent for printers served by the fourth-generation printer utility, when
// the agent is not installed as a launch agent already.
#pragma once

#include <calderin/CDRXV2Bundle.h>
#include <calderin/CDRXV2LaunchService.h>
#include <calderin/CDRXV2SystemMemberAccess.h>

#include <string>
#include <string_view>

class CDRXV2KQDAgent : public CDRXV2LaunchService, public CDRXV2SystemMemberAccess {
public:
    static constexpr std::string_view fourthGenerationUtilityName = "NORVO Printer Utility4.app";
    static constexpr std::string_view launchAgentPath = "/Library/LaunchAgents/com.norvo.KQDAgent.plist";
    static constexpr std::string_view agentApplicationPath = "/Library/Printers/NORVO/Dropline2/Utility/KQDAgent.app";

    // EventHandlerMethod
    OSStatus onInitialize(CDRXV2CocoaPDESystem* system);

    // LaunchUtilityMethod: starts nothing, and succeeds, when the agent is not needed or not found.
    OSStatus launchKQDAgent();

    // UtilityMethod
    OSStatus getKQDAgentIdentifier(std::string& outIdentifier);
    // A new wrapper of the agent application, not kept.
    OSStatus getKQDAgentBundle(platform::Ref<CDRXV2Bundle>& outBundle);
};
