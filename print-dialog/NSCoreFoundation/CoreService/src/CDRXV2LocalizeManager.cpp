#include <calderin/CDRXV2LocalizeManager.h>

#include <calderin/CDRXV2PDEDataManager.h>

OSStatus CDRXV2LocalizeManager::getLocalizeStringWithType(std::int32_t type, std::string_view key, std::string& out)
{
    return drxStatus([&] {
        DRX_REQUIRE(getPDEDataManager(), kDRXMemFullErr);
        DRX_REQUIRE(type == 1 || type == 2, kDRXParamErr);
        auto texts = getPDEDataManager()->requireModelValue("Localized").get(key);
        auto text = texts.at(static_cast<std::size_t>(type - 1));
        DRX_REQUIRE(text.isString(), kDRXParamErr);
        out = text.asString();
    });
}
