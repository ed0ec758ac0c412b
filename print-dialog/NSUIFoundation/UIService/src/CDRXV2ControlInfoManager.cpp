#include <calderin/CDRXV2ControlInfoManager.h>

#include <calderin/CDRXV2Control.h>


namespace {

platform::Ref<CDRXV2ControlInfo> makeRecord(std::string_view className)
{
    if (className == "CDRXV2ControlCreationDataInfo")
        return platform::makeRef<CDRXV2ControlCreationDataInfo>();
    if (className == "CDRXV2ControlDataIDInfo")
        return platform::makeRef<CDRXV2ControlDataIDInfo>();
    if (className == "CDRXV2LocalizeControlInfo")
        return platform::makeRef<CDRXV2LocalizeControlInfo>();
    if (className == "CDRXV2ControlEventInfo")
        return platform::makeRef<CDRXV2ControlEventInfo>();
    return nullptr;
}

} // namespace

OSStatus CDRXV2ControlInfoManager::onInitialize(CDRXV2Control* control, const SNSControlCreationData& record)
{
    mControlInfoDicP.clear();
    mControlP = control;
    return createAllControlInfoObject(record);
}

OSStatus CDRXV2ControlInfoManager::createAllControlInfoObject(const SNSControlCreationData& record)
{
    return drxStatus([&] {
        DRX_CHECK(createControlInfoObjectIfNeed(kDRXControlInfoCreationData, "CDRXV2ControlCreationDataInfo", record));
        DRX_CHECK(createControlInfoObjectIfNeed(kDRXControlInfoDataID, "CDRXV2ControlDataIDInfo", record));
        DRX_CHECK(createControlInfoObjectIfNeed(kDRXControlInfoLocalize, "CDRXV2LocalizeControlInfo", record));
        DRX_CHECK(createControlInfoObjectIfNeed(kDRXControlInfoEvent, "CDRXV2ControlEventInfo", record));
    });
}

OSStatus CDRXV2ControlInfoManager::createControlInfoObjectIfNeed(
    std::uint32_t kind, std::string_view className, const SNSControlCreationData& record)
{
    return drxStatus([&] {
        DRX_REQUIRE(mControlP, kDRXMemFullErr);
        if (!mControlP->isNeedControlInfo(kind, record))
            return;
        auto info = makeRecord(className);
        DRX_REQUIRE(info, kDRXMemFullErr);
        DRX_CHECK(info->onInitialize(this));
        mControlInfoDicP.insert_or_assign(std::to_string(kind), std::move(info));
    });
}

OSStatus CDRXV2ControlInfoManager::onWillCreateControl(const SNSControlCreationData& record)
{
    for (const auto& [kind, info] : mControlInfoDicP)
        info->onWillCreateControl(record);
    return kDRXNoErr;
}

OSStatus CDRXV2ControlInfoManager::onDidCreateControl()
{
    for (const auto& [kind, info] : mControlInfoDicP)
        info->onDidCreateControl();
    return kDRXNoErr;
}

OSStatus CDRXV2ControlInfoManager::onWillLocalizeControl()
{
    for (const auto& [kind, info] : mControlInfoDicP)
        info->onWillLocalizeControl();
    return kDRXNoErr;
}

OSStatus CDRXV2ControlInfoManager::onWillControlClicked(platform::ui::UIObject* sender)
{
    auto* info = getControlEventInfo();
    return info ? info->onWillControlClicked(sender) : kDRXNoErr;
}

OSStatus CDRXV2ControlInfoManager::onDidControlClicked(platform::ui::UIObject* sender)
{
    auto* info = getControlEventInfo();
    return info ? info->onDidControlClicked(sender) : kDRXNoErr;
}

template <class T> T* CDRXV2ControlInfoManager::record(std::uint32_t kind) const
{
    auto found = mControlInfoDicP.find(std::to_string(kind));
    return found == mControlInfoDicP.end() ? nullptr : dynamic_cast<T*>(found->second.get());
}

CDRXV2ControlCreationDataInfo* CDRXV2ControlInfoManager::getControlCreationDataInfo() const
{
    return record<CDRXV2ControlCreationDataInfo>(kDRXControlInfoCreationData);
}

CDRXV2ControlDataIDInfo* CDRXV2ControlInfoManager::getControlDataIDInfo() const
{
    return record<CDRXV2ControlDataIDInfo>(kDRXControlInfoDataID);
}

CDRXV2LocalizeControlInfo* CDRXV2ControlInfoManager::getLocalizeControlInfo() const
{
    return record<CDRXV2LocalizeControlInfo>(kDRXControlInfoLocalize);
}

CDRXV2ControlEventInfo* CDRXV2ControlInfoManager::getControlEventInfo() const
{
    return record<CDRXV2ControlEventInfo>(kDRXControlInfoEvent);
}
