#include <calderin/CDRXV2CocoaPDESystem.h>

#include <calderin/CDRXV2CalderinBundle.h>
#include <calderin/CDRXV2CalderinResBundle.h>
#include <calderin/CDRXV2CocoaPDEPlugInCallbackHost.h>
#include <calderin/CDRXV2GarbageCollectorDisabler.h>
#include <calderin/CDRXV2MachineBundle.h>
#include <calderin/CDRXV2PDEDataManager.h>
#include <calderin/CDRXV2PDEPanelObject.h>
#include <calderin/CDRXV2SystemInterface.h>
#include <calderin/CDRXV2SystemPath.h>
#include <calderin/CDRXV2UIManager.h>
#include <calderin/KelvoStop.h>
#include <calderin/UDRXV2Env.h>

#include <new>

namespace {

// In a host that collects garbage the system's long-lived members are pinned for the dialog's life.
void pinAgainstCollector(const void* member)
{
    CDRXV2GarbageCollectorDisabler guard;
    if (guard.isRunningOnGarbageCollection())
        DRX_CHECK(guard.disableGarbageCollectorPointer(member));
}

// Creates a member with `new` (-108 when that fails), pins it and hands it the system.
template <class T> platform::Ref<T> createMember(CDRXV2CocoaPDESystem* system, OSStatus& initializeStatus)
{
    platform::Ref<T> member(new (std::nothrow) T(), platform::adoptRef);
    DRX_REQUIRE(member, kDRXMemFullErr);
    pinAgainstCollector(member.get());
    initializeStatus = member->onInitialize(system);
    return member;
}

} // namespace

CDRXV2CocoaPDESystem::CDRXV2CocoaPDESystem()
{
    initializeClass_CDRXCocoaPDESystem();
}

CDRXV2CocoaPDESystem::~CDRXV2CocoaPDESystem()
{
    cleanUpClass_CDRXCocoaPDESystem();
}

OSStatus CDRXV2CocoaPDESystem::initializeClass_CDRXCocoaPDESystem()
{
    // The members are references: clearing them is releasing them.
    return cleanUpClass_CDRXCocoaPDESystem();
}

OSStatus CDRXV2CocoaPDESystem::cleanUpClass_CDRXCocoaPDESystem()
{
    mNSCocoaPDEPlugInCallbackHostP = nullptr;
    mNSUIManagerP = nullptr;
    mNSPDEDataManagerP = nullptr;
    mNSSystemPathP = nullptr;
    mNSCalderinBundleP = nullptr;
    mNSCalderinResBundleP = nullptr;
    mNSMachineBundleP = nullptr;
    return kDRXNoErr;
}

OSStatus CDRXV2CocoaPDESystem::setupSystemType()
{
    return drxStatus([&] {
        DRX_CHECK(CDRXV2PDESystem::setupSystemType());
        mSystemType |= 0x800;
    });
}

OSStatus CDRXV2CocoaPDESystem::setupPrintingSystemType()
{
    mPrintingSystem = 2;
    return kDRXNoErr;
}

OSStatus CDRXV2CocoaPDESystem::onSystemMessage(std::uint32_t code, void* data, void*)
{
    return drxStatus([&] {
        switch (code) {
        case kDRXSystemMessageCocoaPDEInitialize:
            DRX_CHECK(onCocoaPDEInitialize(static_cast<SNSCocoaPDEInitializeData*>(data)));
            break;
        case kDRXSystemMessageCocoaPDEPanelsForType:
            DRX_CHECK(onCocoaPDEPDEPanelsForType(static_cast<SNSCocoaPDEPanelsForTypeData*>(data)));
            break;
        case kDRXSystemMessageCocoaPDETerminate:
            DRX_CHECK(onCocoaPDETerminate(static_cast<SNSCocoaPDETerminateData*>(data)));
            break;
        default:
            DRX_THROW(kDRXParamErr);
        }
    });
}

OSStatus CDRXV2CocoaPDESystem::onCocoaPDEInitialize(SNSCocoaPDEInitializeData* data)
{
    if (data && data->mBundleP)
        mCocoaPDEPluginBundleP = platform::Ref<platform::Bundle>(data->mBundleP, platform::retainRef);
    if (!UDRXV2Env::isSandboxApplication())
        kelvoStop();
    return kDRXNoErr;
}

OSStatus CDRXV2CocoaPDESystem::onCocoaPDEPDEPanelsForType(SNSCocoaPDEPanelsForTypeData* data)
{
    return drxStatus([&] {
        DRX_REQUIRE(data, kDRXParamErr);
        auto host = platform::Ref<platform::print::PlugInCallback>::retained(data->mHostP);
        mNSCocoaPDEPlugInCallbackHostP = platform::makeRef<CDRXV2CocoaPDEPlugInCallbackHost>(std::move(host));
        pinAgainstCollector(mNSCocoaPDEPlugInCallbackHostP.get());
        DRX_CHECK(initializeSystem());
        auto* callback = mNSCocoaPDEPlugInCallbackHostP.get();
        DRX_CHECK(mNSPDEDataManagerP->setPrintSession(
            callback->getPrintSession(), callback->getPageFormat(), callback->getPrintSettings()));
        DRX_CHECK(mNSPDEDataManagerP->onInitializeData());
        DRX_CHECK(doPDEDataSync(1));
        platform::Value panels;
        DRX_CHECK(createNSPDEPanelObjects(panels));
        if (data->mPanelsP)
            data->mPanelsP->release();
        data->mPanelsP = panels.retainedObject();
    });
}

OSStatus CDRXV2CocoaPDESystem::onCocoaPDETerminate(SNSCocoaPDETerminateData*)
{
    return kDRXNoErr;
}

OSStatus CDRXV2CocoaPDESystem::initializeSystem()
{
    return drxStatus([&] {
        DRX_CHECK(CDRXV2PDESystem::initializeSystem());
        OSStatus status = kDRXNoErr;
        if (!mNSPDEDataManagerP) {
            auto member = createMember<CDRXV2PDEDataManager>(this, status);
            mNSPDEDataManagerP = member;
            DRX_CHECK(status);
        }
        if (!mNSSystemPathP) {
            auto member = createMember<CDRXV2SystemPath>(this, status);
            mNSSystemPathP = member;
            DRX_CHECK(status);
        }
        if (!mNSCalderinBundleP) {
            auto member = createMember<CDRXV2CalderinBundle>(this, status);
            mNSCalderinBundleP = member;
            DRX_CHECK(status);
        }
        // The resource and machine bundles are optional: a wrapper whose bundle is not there is dropped.
        if (!mNSCalderinResBundleP) {
            auto member = createMember<CDRXV2CalderinResBundle>(this, status);
            if (member->isExist())
                mNSCalderinResBundleP = member;
        }
        if (!mNSMachineBundleP) {
            auto member = createMember<CDRXV2MachineBundle>(this, status);
            if (member->isExist())
                mNSMachineBundleP = member;
        }
        if (!mNSUIManagerP) {
            auto member = createMember<CDRXV2UIManager>(this, status);
            mNSUIManagerP = member;
            DRX_CHECK(status);
        }
    });
}

OSStatus CDRXV2CocoaPDESystem::createNSPDEPanelObjects(platform::Value& outPanels)
{
    return drxStatus([&] {
        DRX_REQUIRE(mNSPDEDataManagerP && mNSUIManagerP, kDRXMemFullErr);
        platform::Value paneList;
        DRX_CHECK(mNSPDEDataManagerP->getDriverPaneInfo(paneList));
        auto panels = platform::Value::array();
        for (const auto& entry : paneList.asArray()) {
            platform::Ref<CDRXV2PDEPanelObject> panel;
            DRX_CHECK(mNSUIManagerP->createNSPDEPanelObject(entry, panel));
            panels.append(platform::Value::retained(panel.get()));
        }
        outPanels = panels;
    });
}

OSStatus CDRXV2CocoaPDESystem::doPDEDataSync(std::uint32_t direction)
{
    return drxStatus([&] {
        DRX_REQUIRE(mNSPDEDataManagerP, kDRXMemFullErr);
        switch (direction) {
        case 0:
            DRX_CHECK(mNSPDEDataManagerP->syncDataToPrintSession());
            break;
        case 1:
            DRX_CHECK(mNSPDEDataManagerP->syncDataFromPrintSession());
            break;
        default:
            DRX_THROW(kDRXParamErr);
        }
    });
}

OSStatus CDRXV2CocoaPDESystem::pDEPanelObjectSaveOrRestoreValues(std::uint32_t direction)
{
    return drxStatus([&] {
        DRX_REQUIRE(mNSPDEDataManagerP && mNSCocoaPDEPlugInCallbackHostP, kDRXMemFullErr);
        auto* callback = mNSCocoaPDEPlugInCallbackHostP.get();
        DRX_CHECK(mNSPDEDataManagerP->setPrintSession(
            callback->getPrintSession(), callback->getPageFormat(), callback->getPrintSettings()));
        DRX_CHECK(doPDEDataSync(direction));
    });
}

OSStatus CDRXV2CocoaPDESystem::onDeallocAllNSPDEPanelObject(CDRXV2CocoaPDESystem* system)
{
    SNSCocoaPDETerminateData block {};
    block.mSize = sizeof block;
    block.mVersion = kDRXSystemMessageBlockVersion;
    block.mSystemP = system;
    return CDRXV2SystemInterface::sendMessageToSystemC(kDRXSystemMessageCocoaPDETerminate, &block, nullptr);
}
