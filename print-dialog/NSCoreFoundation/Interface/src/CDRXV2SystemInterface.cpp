#include <calderin/CDRXV2SystemInterface.h>

#include <calderin/CDRXV2CocoaPDESystem.h>
#include <calderin/SystemMessages.h>

#include <new>

OSStatus CDRXV2SystemInterface::sendMessageToSystemC(std::uint32_t code, void* data, void* param)
{
    return sendMessageToSystem(code, data, param);
}

OSStatus CDRXV2SystemInterface::sendMessageToSystem(std::uint32_t code, void* data, void* param)
{
    auto* header = static_cast<SNSSystemMessageHeader*>(data);
    const OSStatus caught = drxCaught([&] {
        DRX_REQUIRE(header, kDRXParamErr);
        CDRXV2System* system = nullptr;
        switch (code) {
        case kDRXSystemMessageCocoaPDEPanelsForType:
        case kDRXSystemMessageCocoaPDETerminate:
            system = header->mSystemP;
            break;
        case kDRXSystemMessageCocoaPDEInitialize:
            // Every initialize makes a new system; the block's reference to it is the plug-in's own,
            // given back by the terminate message.
            system = new (std::nothrow) CDRXV2CocoaPDESystem();
            DRX_REQUIRE(system, kDRXMemFullErr);
            header->mSystemP = system;
            break;
        default:
            DRX_THROW(kDRXParamErr);
        }
        if (!system)
            return;
        // A panes request can end the system from inside (its panes dropped on failure); it stays alive
        // until its handler has returned.
        platform::Ref<CDRXV2System> keepAlive(system, platform::retainRef);
        DRX_CHECK(system->onSystemMessage(code, data, param));
    });
    if (header && header->mSystemP) {
        // A system whose initialize failed is never handed out, so it is released here instead of lost.
        const bool failedInitialize = code == kDRXSystemMessageCocoaPDEInitialize && caught != kDRXNoErr;
        if (code == kDRXSystemMessageCocoaPDETerminate || failedInitialize) {
            header->mSystemP->release();
            header->mSystemP = nullptr;
        }
    }
    return caught == kDRXNoErr ? kDRXNoErr : kDRXParamErr;
}
