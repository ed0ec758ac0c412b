// The extra dictionary sent with the convert manager's convert request: the printer's status.
#pragma once

#include <driver/utility/CCFMutableDictionary.h>

class CTivraAdditionalSettingDictionary : public CCFMutableDictionary {
public:
    static constexpr int kPrinterStatusSize = 256;
    // The 256 bytes at `status` under "PrinterStatus", replacing earlier ones; a null pointer changes nothing.
    DriverStatus SetPrinterStatus(const unsigned char* status);
};
