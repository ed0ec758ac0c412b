#include <calderin/CDRXV2PrinterStatusDataManager.h>

#include <mutex>

namespace {

std::mutex factoryMutex;
CDRXV2PrinterStatusDataManager::Factory& installedFactory()
{
    static CDRXV2PrinterStatusDataManager::Factory factory;
    return factory;
}

} // namespace

void CDRXV2PrinterStatusDataManager::setFactory(Factory factory)
{
    std::lock_guard lock(factoryMutex);
    installedFactory() = std::move(factory);
}

platform::Ref<CDRXV2PrinterStatusDataManager> CDRXV2PrinterStatusDataManager::create()
{
    Factory factory;
    {
        std::lock_guard lock(factoryMutex);
        factory = installedFactory();
    }
    return factory ? factory() : platform::makeRef<CDRXV2PrinterStatusDataManager>();
}

OSStatus CDRXV2PrinterStatusDataManager::onInitialize(CDRXV2CocoaPDESystem* system)
{
    return drxStatus([&] {
        DRX_REQUIRE(system, kDRXMemFullErr);
        mPDESystemP = system;
    });
}

std::int32_t CDRXV2PrinterStatusDataManager::sendReplyPritnerStatusMessage()
{
    mStatusReplyErrCondition = kDRXStatusReplyQueueStopped;
    return mStatusReplyErrCondition;
}

std::int32_t CDRXV2PrinterStatusDataManager::sendGetPritnerStatusMessage()
{
    return mStatusReplyErrCondition;
}
