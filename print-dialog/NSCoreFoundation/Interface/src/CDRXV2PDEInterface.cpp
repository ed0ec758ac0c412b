/*
 * Connects the print dialog's plug-in entry to the Cocoa PDE system by sending message blocks
 * through CDRXV2SystemInterface. initWithBundle sends the initialize message and remembers the
 * system handed back, PDEPanelsForType asks that system for its panes, and cleanup may tell it to
 * terminate. The system is remembered as a pointer with a serial and is fetched through
 * getCocoaPDESystem for each use.
 */
#include <calderin/CDRXV2PDEInterface.h>

#include <calderin/CDRXV2CocoaPDESystem.h>
#include <calderin/CDRXV2SystemInterface.h>
#include <calderin/CDRXV2UIManager.h>
#include <calderin/SystemMessages.h>

OSStatus CDRXV2PDEInterface::initializeClass_CDRXPDEInterface()
{
    mCocoaPDESystemP = nullptr;
    mCocoaPDESystemSerial = 0;
    mCocoaPDEPluginBundleP = nullptr;
    mCocoaPDEPlugInCallbackHostP = nullptr;
    return kDRXNoErr;
}

OSStatus CDRXV2PDEInterface::cleanUpClass_CDRXPDEInterface()
{
    // The system lives as long as its panes. When the dialog lets the entry go while no pane is alive
    // (none was ever asked for), nothing would ever end the system, so it is ended here.
    if (auto* system = getCocoaPDESystem()) {
        auto* uiManager = system->getNSUIManager();
        // A system without a UI manager is treated as having no panes and is ended as well.
        if (!uiManager || !uiManager->isPDEPanelObjectExist()) {
            SNSCocoaPDETerminateData block {};
            block.mSize = sizeof block;
            block.mVersion = kDRXSystemMessageBlockVersion;
            block.mSystemP = system;
            CDRXV2SystemInterface::sendMessageToSystemC(kDRXSystemMessageCocoaPDETerminate, &block, nullptr);
        }
    }
    // Dropped only after the terminate message, so this object still holds the bundle and the host
    // while that message is handled.
    mCocoaPDEPluginBundleP = nullptr;
    mCocoaPDEPlugInCallbackHostP = nullptr;
    return kDRXNoErr;
}

CDRXV2CocoaPDESystem* CDRXV2PDEInterface::getCocoaPDESystem() const
{
    return static_cast<CDRXV2CocoaPDESystem*>(CDRXV2System::liveSystem(mCocoaPDESystemP, mCocoaPDESystemSerial));
}

// Pointer and serial have to change together, because liveSystem is asked with both. A null system
// is stored with serial 0.
void CDRXV2PDEInterface::setCocoaPDESystem(CDRXV2CocoaPDESystem* system)
{
    mCocoaPDESystemP = system;
    mCocoaPDESystemSerial = system ? system->getSystemSerial() : 0;
}

bool CDRXV2PDEInterface::initWithBundle(platform::Ref<platform::Bundle> bundle)
{
    return drxBool([&] {
        // Stored first, because the block below carries only a raw pointer to the bundle.
        mCocoaPDEPluginBundleP = std::move(bundle);
        SNSCocoaPDEInitializeData block {};
        block.mSize = sizeof block;
        block.mVersion = kDRXSystemMessageBlockVersion;
        block.mSystemP = getCocoaPDESystem();
        block.mNested.mSize = sizeof block.mNested;
        block.mNested.mVersion = kDRXSystemMessageBlockVersion;
        block.mNested.mVersion2 = kDRXSystemMessageBlockVersion;
        block.mBundleP = mCocoaPDEPluginBundleP.get();
        DRX_CHECK(CDRXV2SystemInterface::sendMessageToSystemC(kDRXSystemMessageCocoaPDEInitialize, &block, nullptr));
        // The system comes back in the same field that carried the current one in. If the reply is
        // null or of another type, the cast gives null and the stored system stays unchanged.
        auto* system = dynamic_cast<CDRXV2CocoaPDESystem*>(block.mSystemP);
        DRX_REQUIRE(system, kDRXMemFullErr);
        setCocoaPDESystem(system);
        return true;
    });
}

platform::Value CDRXV2PDEInterface::PDEPanelsForType(
    std::string_view type, platform::Ref<platform::print::PlugInCallback> host)
{
    return drxObject<platform::Value>([&] {
        // Another pane type is refused before the stored host is replaced.
        DRX_REQUIRE(type == platform::print::printDialogExtensionPaneType, kDRXParamErr);
        mCocoaPDEPlugInCallbackHostP = std::move(host);
        // The block points at this string, so it has to stay alive until the message has returned.
        const std::string typeText(type);
        SNSCocoaPDEPanelsForTypeData block {};
        block.mSize = sizeof block;
        block.mVersion = kDRXSystemMessageBlockVersion;
        block.mSystemP = getCocoaPDESystem();
        block.mTypeP = &typeText;
        block.mHostP = mCocoaPDEPlugInCallbackHostP.get();
        const OSStatus status
            = CDRXV2SystemInterface::sendMessageToSystemC(kDRXSystemMessageCocoaPDEPanelsForType, &block, nullptr);
        // Taken over first, so that panes made before a failure are let go.
        auto panels = platform::Value::adopt(block.mPanelsP);
        DRX_CHECK(status);
        // A reply that is not an array leads to an empty array, so the caller gets an array
        // whenever the message succeeded.
        auto result = platform::Value::array();
        if (panels.isArray())
            for (const auto& panel : panels.asArray())
                result.append(panel);
        return result;
    });
}
