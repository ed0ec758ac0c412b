#include <calderin/CDRXV2iPhotoPreset.h>

#include <calderin/CDRXV2PDEDataManager.h>
#include <calderin/CDRXV2PMPrintSettings.h>
#include <calderin/UDRXV2String.h>

namespace {

CDRXV2PMPrintSettings& printSettingsOf(CDRXV2PDEDataManager* model)
{
    DRX_REQUIRE(model && model->getPMPrintSettings(), kDRXParamErr);
    return *model->getPMPrintSettings();
}

} // namespace

bool CDRXV2iPhotoPreset::isNeedToLoadiPhotoPreset()
{
    bool pending = false;
    drxStatus([&] {
        std::string marker;
        DRX_CHECK(printSettingsOf(getPDEDataManager()).getString(kPresetKey, marker));
        pending = !marker.empty();
    });
    return pending;
}

OSStatus CDRXV2iPhotoPreset::getiPhotoPresetOptionsArray(platform::Value& outArray)
{
    return drxStatus([&] {
        std::string marker;
        if (printSettingsOf(getPDEDataManager()).getString(kPresetKey, marker) != kDRXNoErr || marker.empty())
            return;
        auto keys = platform::Value::array();
        std::size_t start = 0;
        for (;;) {
            const auto comma = marker.find(',', start);
            keys.append(marker.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
            if (comma == std::string::npos)
                break;
            start = comma + 1;
        }
        outArray = keys;
    });
}

bool CDRXV2iPhotoPreset::isNeedDataToSetupDefaultForiPhotoPreset(std::string_view key)
{
    auto* model = getPDEDataManager();
    if (!model || !model->isNeedSyncOption(key))
        return false;
    for (auto kept : { std::string("NVIJ_PageSize"), std::string("NVIJ_PageRegion"),
             UDRXV2DataTranslation::getPPDOptionKeyFromDataID(drxDataID("Size")),
             UDRXV2DataTranslation::getPPDOptionKeyFromDataID(drxDataID("PSrc")),
             UDRXV2DataTranslation::getPPDOptionKeyFromDataID(drxDataID("FdSo")) })
        if (key == kept)
            return false;
    return true;
}

OSStatus CDRXV2iPhotoPreset::setupDefaultData()
{
    return drxStatus([&] {
        auto* model = getPDEDataManager();
        DRX_REQUIRE(model, kDRXParamErr);
        platform::Value defaults;
        DRX_CHECK(model->getDefaultDataValues(defaults));
        DRX_REQUIRE(defaults.isDictionary(), kDRXParamErr);
        auto reset = platform::Value::dictionary();
        for (const auto& key : defaults.keys())
            if (isNeedDataToSetupDefaultForiPhotoPreset(key))
                reset.set(key, defaults.get(key));
        DRX_CHECK(model->setDataValues(reset));
    });
}

OSStatus CDRXV2iPhotoPreset::clearNeedToLoadiPhotoPresetKey()
{
    return drxStatus([&] { DRX_CHECK(printSettingsOf(getPDEDataManager()).setString(kPresetKey, "", false)); });
}

OSStatus CDRXV2iPhotoPreset::loadiPhotoPresetData()
{
    return drxStatus([&] {
        auto* model = getPDEDataManager();
        DRX_REQUIRE(model, kDRXParamErr);
        auto& printSettings = printSettingsOf(model);
        DRX_CHECK(setupDefaultData());
        auto keys = platform::Value::array();
        DRX_CHECK(getiPhotoPresetOptionsArray(keys));
        auto preset = platform::Value::dictionary();
        for (const auto& listed : keys.asArray()) {
            const auto key = listed.toString();
            std::string choice;
            if (printSettings.getString(key, choice) != kDRXNoErr)
                continue;
            const auto option = UDRXV2String::stringWithReplaceString(key, std::string(" "), std::string("_"));
            preset.set(option.value_or(key), choice);
        }
        DRX_CHECK(model->setDataValues(preset));
        DRX_CHECK(model->syncDataToPrintSession());
        DRX_CHECK(clearNeedToLoadiPhotoPresetKey());
    });
}
