// The manual catalogue and the current model.
#include <booklamp/CModelInfoManager.h>

#include <booklamp/BLManualType.h>
#include <booklamp/BLXMLDocument.h>
#include <booklamp/BooklampSettings.h>
#include <booklamp/CLocalizeStringManager.h>
#include <booklamp/NSFileManagerExtension.h>
#include <booklamp/UUtilityClass.h>

#include <platform/core/SharedSlot.h>

#include <algorithm>
#include <filesystem>
#include <mutex>

namespace {

bool exists(const std::string& path)
{
    std::error_code error;
    return std::filesystem::exists(path, error);
}

std::string localized(std::string_view key)
{
    return UUtilityClass::getLocalizeString(key).value_or("");
}

} // namespace

std::shared_ptr<CModelInfoManager> CModelInfoManager::sharedManager()
{
    return platform::SharedSlot<CModelInfoManager>::current()->get();
}

CModelInfoManager::CModelInfoManager() : m_modelInfo(getInitialModelInfo())
{
    m_modelInfo.freeze();
    m_currentDriverName = getInitialCurrentDriverName();
    m_currentDeviceID = deviceIDOf(m_currentDriverName);
}

std::optional<std::string> CModelInfoManager::deviceIDOf(std::string_view driverName) const
{
    platform::Value deviceID = m_modelInfo.get(driverName).get("DeviceID");
    if (!deviceID.isString())
        return std::nullopt;
    return deviceID.asString();
}

void CModelInfoManager::setCurrentDriverNameAndDeviceID(const std::optional<std::string>& driverName)
{
    if (driverName)
        m_currentDriverName = *driverName;
    m_currentDeviceID = driverName ? deviceIDOf(*driverName) : std::nullopt;
}

void CModelInfoManager::setCurrentSearchWord(const std::optional<std::string>& word)
{
    if (word)
        m_currentSearchWord = *word;
}

std::string CModelInfoManager::getValueFromXML(const std::string& file, std::string_view element)
{
    auto document = BLXMLDocument::readFile(file);
    return document ? document->firstText(element).value_or("") : std::string();
}

platform::Value CModelInfoManager::createManualButtonInfoDictionary(const std::string& languageFolder,
    std::string_view typeCode, std::int64_t flag)
{
    const BLManualType* type = BLManualType::find(typeCode);
    if (!type)
        return {};
    std::string infoFile = languageFolder + "MANUINFO.XML";
    std::string launchPath = UUtilityClass::generateManualLaunchPathFromXML(infoFile);
    if (launchPath.empty()) {
        for (std::string_view name : {"manual.pdf", "index.htm", "index.html"}) {
            if (exists(languageFolder + std::string(name))) {
                launchPath = languageFolder + std::string(name);
                break;
            }
        }
        if (launchPath.empty())
            return {};
    }
    bool besideHTML = (flag & 1) && !type->nameKeyBesideHTML.empty();
    std::string description = getValueFromXML(infoFile, "ManualExp");
    if (description.empty())
        description = localized(besideHTML ? type->descriptionKeyBesideHTML : type->descriptionKey);
    auto info = platform::Value::dictionary({
        {"ManualButtonType", std::string(type->code)},
        {"ManualButtonOnImage", std::string(type->onImage)},
        {"ManualButtonOffImage", std::string(type->offImage)},
        {"ManualDescriptionImage", std::string(type->descriptionImage)},
        {"ManualDescriptionString", description},
        {"ManualName", localized(besideHTML ? type->nameKeyBesideHTML : type->nameKey)},
        {"ManualLaunchPath", launchPath},
    });
    if (type->code == "useghtml")
        info.set("ManualLaunchPath2", UUtilityClass::generateSearchHTMLPathFromXML(infoFile));
    return info;
}

platform::Value CModelInfoManager::getInitialModelInfo() const
{
    auto catalogue = platform::Value::dictionary();
    std::string root = BooklampSettings::shared()->manualRoot().string();
    auto entries = NSFileManagerExtension::contentsOfDirectoryAtPath(root, {}, nullptr);
    if (!entries)
        return catalogue;
    const std::string& language = CLocalizeStringManager::sharedManager()->mLanguageCode();
    for (const auto& entry : *entries) {
        std::string modelFolder = root + "/" + entry;
        if (!UUtilityClass::isExistManualFileByPath(modelFolder, language))
            continue;
        std::int64_t flag = UUtilityClass::isExistManualFileByManualType(modelFolder, "useghtml", language) ? 1 : 0;
        auto buttons = platform::Value::array();
        std::optional<std::string> deviceID;
        for (const auto& type : BLManualType::all()) {
            std::string languageFolder = UUtilityClass::concatenateStrings({modelFolder, "/", type.code, "/", language, "/"});
            platform::Value button = createManualButtonInfoDictionary(languageFolder, type.code, flag);
            if (button.isNull())
                continue;
            buttons.append(button);
            deviceID = getValueFromXML(languageFolder + "MANUINFO.XML", "DeviceID");
        }
        auto model = platform::Value::dictionary({{"ManualButtonInfoArray", buttons}});
        if (deviceID)
            model.set("DeviceID", *deviceID);
        catalogue.set(entry, model);
    }
    return catalogue;
}

std::optional<std::string> CModelInfoManager::getNewDriverName() const
{
    platform::Value record = BooklampSettings::shared()->userDefaults().object(modelInfoRecordKey);
    if (!record.isDictionary() || !m_modelInfo.isDictionary())
        return std::nullopt;
    for (const auto& key : m_modelInfo.keys())
        if (!record.contains(key))
            return key;
    return std::nullopt;
}

void CModelInfoManager::setModelInfoToUserDefaults()
{
    auto& defaults = BooklampSettings::shared()->userDefaults();
    defaults.remove(modelInfoRecordKey);
    defaults.set(modelInfoRecordKey, m_modelInfo);
    (void)defaults.synchronize();
}

void CModelInfoManager::setProductLaunchHistory(const std::string& driverName)
{
    auto& defaults = BooklampSettings::shared()->userDefaults();
    defaults.set(productLaunchHistoryKey, driverName);
    (void)defaults.synchronize();
}

std::string CModelInfoManager::getInitialCurrentDriverName()
{
    platform::Value history = BooklampSettings::shared()->userDefaults().object(productLaunchHistoryKey);
    auto newModel = getNewDriverName();
    setModelInfoToUserDefaults();
    if (newModel)
        return *newModel;
    if (history.isString() && !history.asString().empty() && m_modelInfo.contains(history.asString()))
        return history.asString();
    auto keys = m_modelInfo.keys();
    if (!keys.empty())
        return *std::max_element(keys.begin(), keys.end());
    return history.isString() ? history.asString() : std::string();
}
