#include <reachwell/QBReachwellSettings.h>

#include <platform/core/UserDefaults.h>

std::uint32_t QBReachwellSettings::enterpriseNumber()
{
    platform::UserDefaults defaults { std::string(domain) };
    auto number = defaults.integer(enterpriseNumberKey, defaultEnterpriseNumber);
    if (number <= 0 || number > 0xFFFFFFFFll)
        return defaultEnterpriseNumber;
    return static_cast<std::uint32_t>(number);
}

std::string QBReachwellSettings::enterpriseArc()
{
    return "1.3.6.1.4.1." + std::to_string(enterpriseNumber());
}

std::string QBReachwellSettings::writeCommunity()
{
    platform::UserDefaults defaults { std::string(domain) };
    auto community = defaults.string(writeCommunityKey, std::string(defaultWriteCommunity));
    return community.empty() ? std::string(defaultWriteCommunity) : community;
}
