// Job-language SET lines for staple, print quality and paper unit, unquoted, in ASCII.
#pragma once

#include <driver/filter/device/CEJLCommand.h>

class CEJLSet : public CEJLCommand {
public:
    // Each is -50 for an argument outside its table; the command is then unchanged.
    DriverStatus SetStaple(long position);
    DriverStatus SetPrintQuality(long quality);
    DriverStatus SetPaperUnit(unsigned long unit);

private:
    DriverStatus CreateSet(const char* key, const char* value);
};
