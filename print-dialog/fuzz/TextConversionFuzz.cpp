// Texts from outside the plug-in that it converts: system and bundle version texts, PPD option keys,
// setting values, the driver's type texts and queue names (into Mac Roman). None may crash, read out of bounds or give an inconsistent answer.
#include <calderin/CDRXV2LaunchService.h>
#include <calderin/UDRXV2DataTranslation.h>
#include <calderin/UDRXV2Env.h>
#include <calderin/UDRXV2String.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    UDRXV2Env::gestaltValueWithVersionString(text);

    const auto dataID = UDRXV2DataTranslation::getDataIDFromPPDOptionkey(text);
    // Codes are at most eight characters, so their keys stay short whatever the input.
    if (UDRXV2DataTranslation::getPPDOptionKeyFromDataID(dataID).size() > 13)
        std::abort();

    // A value read from a text reads back from its own text unchanged.
    const auto value = UDRXV2DataTranslation::getDataValueFromString(text);
    if (UDRXV2DataTranslation::getDataValueFromString(UDRXV2DataTranslation::getStringFromDataValue(value)) != value)
        std::abort();

    const std::string whole(text);
    if (auto inner = UDRXV2String::stringWithFetchString(whole, "FY", "LFPUI"); inner && inner->size() > size)
        std::abort();
    if (auto omitted = UDRXV2String::stringWithOmitCharactersString(whole, "--", "-");
        !omitted || omitted->find("--") != std::string::npos)
        std::abort();

    if (auto descriptor = CDRXV2AEDescriptor::cString(text)) {
        if (descriptor->bytes.empty() || descriptor->bytes.back() != 0 || descriptor->bytes.size() > size + 1)
            std::abort();
    }
    return 0;
}
