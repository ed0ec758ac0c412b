#include <calderin/CDRXV2PDEDataManager.h>

#include <calderin/CDRXV2AppletDataManager.h>
#include <calderin/CDRXV2CUPSOptionManager.h>
#include <calderin/CDRXV2DataRange.h>
#include <calderin/CDRXV2LocalizeManager.h>
#include <calderin/CDRXV2PMObjectManager.h>
#include <calderin/CDRXV2PMPrinter.h>
#include <calderin/CDRXV2PrinterStatusDataManager.h>
#include <calderin/UDRXV2Env.h>

#include <mutex>

namespace {

std::mutex defaultMutex;
platform::Value& defaultData()
{
    static platform::Value data = platform::Value::dictionary();
    return data;
}

} // namespace

void CDRXV2PDEDataManager::setDefaultModelData(platform::Value data)
{
    std::lock_guard lock(defaultMutex);
    defaultData() = data.isDictionary() ? data.deepCopy() : platform::Value::dictionary();
}

platform::Value CDRXV2PDEDataManager::defaultModelData()
{
    std::lock_guard lock(defaultMutex);
    return defaultData().deepCopy();
}

CDRXV2PDEDataManager::CDRXV2PDEDataManager()
    : mModelData(defaultModelData())
    , mLocalizeManagerP(platform::makeRef<CDRXV2LocalizeManager>(this))
    , mAppletDataManagerP(platform::makeRef<CDRXV2AppletDataManager>(this))
    , mPMObjectManagerP(platform::makeRef<CDRXV2PMObjectManager>(this))
    , mCUPSOptionManagerP(platform::makeRef<CDRXV2CUPSOptionManager>(this))
    , mPMPrinterP(platform::makeRef<CDRXV2PMPrinter>(this))
{
}

CDRXV2PDEDataManager::~CDRXV2PDEDataManager() = default;

OSStatus CDRXV2PDEDataManager::recordCall(std::string operation)
{
    bool failing = false;
    if (auto names = mModelData.get("Failing"); names.isArray())
        for (const auto& name : names.asArray())
            failing = failing || (name.isString() && name.asString() == operation);
    mCalls.push_back(std::move(operation));
    return failing ? kDRXParamErr : kDRXNoErr;
}

platform::Value CDRXV2PDEDataManager::requireModelValue(std::string_view key) const
{
    auto value = mModelData.get(key);
    DRX_REQUIRE(!value.isNull(), kDRXParamErr);
    return value;
}

OSStatus CDRXV2PDEDataManager::onInitialize(CDRXV2CocoaPDESystem* system)
{
    return drxStatus([&] {
        DRX_REQUIRE(system, kDRXMemFullErr);
        mPDESystemP = system;
        DRX_CHECK(recordCall("onInitialize"));
        mPrinterStatusDataManagerP = nullptr;
        if (isSupportPrinterStatusReply()) {
            auto statusModel = CDRXV2PrinterStatusDataManager::create();
            DRX_REQUIRE(statusModel, kDRXMemFullErr);
            DRX_CHECK(statusModel->onInitialize(system));
            mPrinterStatusDataManagerP = std::move(statusModel);
        }
    });
}

bool CDRXV2PDEDataManager::isSupportPrinterStatusReply()
{
    return drxBool([&] {
        std::string printerID;
        if (!mPMPrinterP || mPMPrinterP->getPrinterID(printerID) != kDRXNoErr)
            return false;
        if (!UDRXV2Env::isAboveOSVersion(0x1060))
            return false;
        return !mModelData.get("PrinterPool").toBoolean(false);
    });
}

OSStatus CDRXV2PDEDataManager::onInitializeData()
{
    return recordCall("onInitializeData");
}

OSStatus CDRXV2PDEDataManager::setPrintSession(
    platform::Ref<platform::print::PrintSession> session, platform::Value pageFormat, platform::Value printSettings)
{
    mPrintSessionP = std::move(session);
    mPageFormat = std::move(pageFormat);
    mPrintSettings = std::move(printSettings);
    return recordCall("setPrintSession");
}

OSStatus CDRXV2PDEDataManager::syncDataToPrintSession()
{
    return recordCall("syncDataToPrintSession");
}

OSStatus CDRXV2PDEDataManager::syncDataFromPrintSession()
{
    return recordCall("syncDataFromPrintSession");
}

OSStatus CDRXV2PDEDataManager::getMachineAttributeText(std::string_view key, std::string& out)
{
    return drxStatus([&] {
        auto value = requireModelValue("MachineAttributes").get(key);
        DRX_REQUIRE(value.isString(), kDRXParamErr);
        out = value.asString();
    });
}

OSStatus CDRXV2PDEDataManager::getDriverPaneInfo(platform::Value& out)
{
    return drxStatus([&] {
        auto panes = requireModelValue("MachineAttributes").get("NVIJPaneInfo");
        DRX_REQUIRE(panes.isArray(), kDRXParamErr);
        out = panes;
    });
}

OSStatus CDRXV2PDEDataManager::getModelName(std::string& out)
{
    return drxStatus([&] {
        auto value = requireModelValue("ModelName");
        DRX_REQUIRE(value.isString(), kDRXParamErr);
        out = value.asString();
    });
}

OSStatus CDRXV2PDEDataManager::getPPDCurrentLanuage(std::string& out)
{
    return drxStatus([&] {
        auto value = requireModelValue("PPDLanguage");
        DRX_REQUIRE(value.isString(), kDRXParamErr);
        out = value.asString();
    });
}

OSStatus CDRXV2PDEDataManager::getAllOptions(platform::Value& out)
{
    return drxStatus([&] {
        auto value = requireModelValue("AllOptions");
        DRX_REQUIRE(value.isArray(), kDRXParamErr);
        out = value;
    });
}

OSStatus CDRXV2PDEDataManager::getSummaryDataOptions(std::int32_t kind, platform::Value& out)
{
    return drxStatus([&] {
        auto value = requireModelValue("SummaryOptions").get(std::to_string(kind));
        DRX_REQUIRE(value.isArray(), kDRXParamErr);
        out = value;
    });
}

bool CDRXV2PDEDataManager::isSupportAutoSetupSummaryData()
{
    platform::Value options;
    return getSummaryDataOptions(4, options) != kDRXNoErr || options.empty();
}

OSStatus CDRXV2PDEDataManager::getDataByDataID(DataID dataID, std::int64_t& value)
{
    return drxStatus([&] {
        auto setting = requireModelValue("Settings").get(UDRXV2DataTranslation::getStringFromDataID(dataID));
        DRX_REQUIRE(setting.isInteger(), kDRXParamErr);
        value = setting.asInteger();
    });
}

OSStatus CDRXV2PDEDataManager::getDataByPPDOption(std::string_view key, std::int64_t& value)
{
    return drxStatus([&] {
        const auto dataID = UDRXV2DataTranslation::getDataIDFromPPDOptionkey(key);
        DRX_REQUIRE(dataID != 0, kDRXParamErr);
        DRX_CHECK(getDataByDataID(dataID, value));
    });
}

OSStatus CDRXV2PDEDataManager::getDataRangeByDataID(DataID dataID, platform::Ref<CDRXV2DataRange>& range)
{
    return drxStatus([&] {
        auto values = requireModelValue("Ranges").get(UDRXV2DataTranslation::getStringFromDataID(dataID));
        DRX_REQUIRE(values.isArray(), kDRXParamErr);
        range = platform::makeRef<CDRXV2DataRange>(values);
    });
}

OSStatus CDRXV2PDEDataManager::getCurrentLFPPaperPathAttribute(std::uint16_t& bits)
{
    return drxStatus([&] {
        auto value = requireModelValue("PaperPathAttribute");
        DRX_REQUIRE(value.isInteger(), kDRXParamErr);
        bits = static_cast<std::uint16_t>(value.asInteger());
    });
}

bool CDRXV2PDEDataManager::isChangedPaperSize()
{
    return mModelData.get("ChangedPaperSize").toBoolean();
}

OSStatus CDRXV2PDEDataManager::setPaperSizeInfoChangedEventType(std::int32_t type)
{
    mPaperSizeInfoChangedEventType = type;
    return recordCall("setPaperSizeInfoChangedEventType:" + std::to_string(type));
}

OSStatus CDRXV2PDEDataManager::setPaperSizeInfo()
{
    return recordCall("setPaperSizeInfo");
}
