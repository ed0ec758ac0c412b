/*
 * Collects how the user worked with the print dialog and writes it into the print settings. The
 * setters and counters gather state in members; updateAppletData later copies that state out
 * without resetting it, so a second call writes the totals so far.
 */
#include <calderin/CDRXV2AppletDataManager.h>

#include <calderin/CDRXV2PDEDataManager.h>
#include <calderin/CDRXV2PMPrintSettings.h>
#include <calderin/UDRXV2Env.h>

#include <algorithm>

// A value other than 1 is stored as 0, while the record keeps the raw argument: 5 stores 0 but
// records "setIsOpenPane:5".
OSStatus CDRXV2AppletDataManager::setIsOpenPane(std::int32_t open)
{
    mIsOpenPane = open == 1 ? 1 : 0;
    return record("setIsOpenPane:" + std::to_string(open));
}

OSStatus CDRXV2AppletDataManager::countUpHelpOpenCount()
{
    ++mHelpOpenCount;
    return record("countUpHelpOpenCount");
}

OSStatus CDRXV2AppletDataManager::addChangeSettingData(DataID dataID)
{
    return drxStatus([&] {
        const auto text = UDRXV2DataTranslation::getStringFromDataID(dataID);
        DRX_REQUIRE(!text.empty(), kDRXMemFullErr);
        // Codes stay unique and in the order of their first change.
        if (std::find(mChangeSettingsArrayP.begin(), mChangeSettingsArrayP.end(), text) == mChangeSettingsArrayP.end())
            mChangeSettingsArrayP.push_back(text);
    });
}

OSStatus CDRXV2AppletDataManager::updateAppletData()
{
    return drxStatus([&] {
        DRX_CHECK(record("updateAppletData"));
        auto* printSettings = getPDEDataManager() ? getPDEDataManager()->getPMPrintSettings() : nullptr;
        DRX_REQUIRE(printSettings, kDRXMemFullErr);
        const std::pair<const char*, std::uint64_t> numbers[] = { { "PDEOpenPane", mIsOpenPane },
            { "PDEOpenHideOption", mIsOpenHideOption }, { "PDEiPhotoPreset", mIsiPhotoPreset },
            { "PDEOpenHelpCount", mHelpOpenCount } };
        for (const auto& [key, value] : numbers)
            DRX_CHECK(printSettings->setCFTypeRef(key, platform::Value::unsignedInteger(value), false));
        std::string changed;
        // "Qual" and "Weav" become "Qual,Weav"; without changes an empty string is still written.
        for (const auto& code : mChangeSettingsArrayP)
            changed += (changed.empty() ? "" : ",") + code;
        DRX_CHECK(printSettings->setString("PDEChangeControl", changed, false));
        // An unknown application name is no error; the key is then not written here.
        if (auto name = UDRXV2Env::getCurrentApplicationName(); name && !name->empty())
            DRX_CHECK(printSettings->setString("ApplicationBundleName", *name, false));
    });
}
