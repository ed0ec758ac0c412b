// Texts from outside the plug-in that it converts: system and bundle version texts, PPD option keys
// and queue names (into Mac Roman). None may crash, read out of bounds or give an inconsistent answer.
#include <calderin/CDRXV2LaunchService.h>
#include <calderin/UDRXV2DataTranslation.h>
#include <calderin/UDRXV2Env.h>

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

    if (auto descriptor = CDRXV2AEDescriptor::cString(text)) {
        if (descriptor->bytes.empty() || descriptor->bytes.back() != 0 || descriptor->bytes.size() > size + 1)
            std::abort();
    }
    return 0;
}
