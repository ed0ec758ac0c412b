// Base of the plug-in's system object: the kind of host and the printing system it runs on.
//
// Systems are reference counted; the entry object holds its system without owning it, so every system
// carries a serial number and the class can tell whether a system it was given is still alive.
#pragma once

#include <calderin/CDRXV2Exception.h>

#include <platform/core/Object.h>

#include <cstdint>

class CDRXV2System : public platform::Object {
public:
    CDRXV2System();
    ~CDRXV2System() override;

    // Runs setupSystemType and setupPrintingSystemType through the subclasses' overrides.
    virtual OSStatus initializeSystem();
    virtual OSStatus onSystemMessage(std::uint32_t code, void* data, void* param);
    virtual OSStatus setupSystemType();
    virtual OSStatus setupPrintingSystemType();

    std::uint64_t getSystemType() const { return mSystemType; }
    std::uint32_t getPrintingSystemType() const { return mPrintingSystem; }
    bool hasSystemType(std::uint64_t mask) const { return (mSystemType & mask) != 0; }
    bool isPrintingSystem(std::uint32_t code) const { return mPrintingSystem == code; }
    bool isCUPS() const { return isPrintingSystem(2); }
    bool isTioga() const { return isPrintingSystem(1); }

    // The serial of this system, never reused in the process.
    std::uint64_t getSystemSerial() const { return mSerial; }
    // `system` when the system of that serial is still alive, else none.
    static CDRXV2System* liveSystem(CDRXV2System* system, std::uint64_t serial);

protected:
    OSStatus initializeClass_CDRXSystem();
    OSStatus cleanUpClass_CDRXSystem();

    std::uint64_t mSystemType = 0;
    std::uint32_t mPrintingSystem = 0;

private:
    std::uint64_t mSerial;
};
