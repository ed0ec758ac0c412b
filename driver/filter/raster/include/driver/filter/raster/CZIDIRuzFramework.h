// Binding of the outside printer-command library: its bundle (by identifier, else from the driver's
// "Libraries" folder) and its one entry point.
#pragma once

#include <driver/utility/CCFBundle.h>

#include <printer-command/ZIDIRuzMessages.h>

#include <cstdint>

class CDataManager;

class CZIDIRuzFramework : public CCFBundle {
public:
    // -50 when no bundle is registered and the PPD has no "NVIJDriverBasePath"; load and lookup
    // failures are passed on.
    DriverStatus OnInitialize(CDataManager* dataManager);
    // -108 while unbound.
    DriverStatus SendMessageToZIDIRuz(std::uint32_t message, void* block, void* extra) const;

private:
    CDataManager* m_dataManager = nullptr;
    SendMessageToZIDIRuzProc m_entry = nullptr;
};
