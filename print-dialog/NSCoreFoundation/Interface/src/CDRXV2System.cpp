/*
 * Keeps a table of living systems, so that a stored pointer can be checked before use. The
 * constructor enters each system under a new serial and the destructor removes it, both holding
 * liveMutex. initializeSystem sets the system type first and goes on to the printing system only
 * if that succeeded.
 */
#include <calderin/CDRXV2System.h>

#include <atomic>
#include <mutex>
#include <unordered_map>

namespace {

std::mutex liveMutex;
std::unordered_map<std::uint64_t, CDRXV2System*>& liveSystems()
{
    static std::unordered_map<std::uint64_t, CDRXV2System*> systems;
    return systems;
}
std::atomic<std::uint64_t> nextSerial { 1 };

} // namespace

CDRXV2System::CDRXV2System()
    : mSerial(nextSerial++)
{
    initializeClass_CDRXSystem();
    std::lock_guard lock(liveMutex);
    liveSystems().emplace(mSerial, this);
}

CDRXV2System::~CDRXV2System()
{
    cleanUpClass_CDRXSystem();
    std::lock_guard lock(liveMutex);
    liveSystems().erase(mSerial);
}

CDRXV2System* CDRXV2System::liveSystem(CDRXV2System* system, std::uint64_t serial)
{
    if (!system)
        return nullptr;
    std::lock_guard lock(liveMutex);
    auto found = liveSystems().find(serial);
    // The address alone proves little, as a new system may occupy a deleted one's memory. A
    // pointer kept with serial 3 fails here even if system 4 now lives there.
    return found != liveSystems().end() && found->second == system ? system : nullptr;
}

OSStatus CDRXV2System::initializeClass_CDRXSystem()
{
    mSystemType = 0;
    mPrintingSystem = 0;
    return kDRXNoErr;
}

OSStatus CDRXV2System::cleanUpClass_CDRXSystem()
{
    return kDRXNoErr;
}

OSStatus CDRXV2System::initializeSystem()
{
    return drxStatus([&] {
        DRX_CHECK(setupSystemType());
        DRX_CHECK(setupPrintingSystemType());
    });
}

OSStatus CDRXV2System::onSystemMessage(std::uint32_t, void*, void*)
{
    return kDRXNoErr;
}

OSStatus CDRXV2System::setupSystemType()
{
    mSystemType = 0;
    return kDRXNoErr;
}

OSStatus CDRXV2System::setupPrintingSystemType()
{
    mPrintingSystem = 0;
    return kDRXNoErr;
}
