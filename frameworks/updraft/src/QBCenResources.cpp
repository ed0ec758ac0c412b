#include <updraft/QBCenResources.h>

#include <platform/core/Bundle.h>

std::string QBCenResources::localizedString(std::string_view key, std::string_view fallback)
{
    auto bundle = platform::Bundle::withIdentifier(bundleIdentifier);
    if (!bundle)
        return std::string(fallback);
    auto text = bundle->findLocalizedString(key, tableName);
    return text && !text->empty() ? *text : std::string(fallback);
}

std::string QBCenResources::centralizationLanguageCode() { return localizedString("CentralizationLanguageCode", "EN"); }
std::string QBCenResources::softwareInfoLanguageCode() { return localizedString("SoftwareInfoLanguageCode", "EN"); }
