// The roll-paper command "EX": four zero bytes, the function code, then its data.
#pragma once

#include <driver/filter/device/CCommand.h>

class CRemoteEX : public CCommand {
public:
    DriverStatus CreateRemoteEXCommand(std::uint8_t function, const unsigned char* data, long length);
    // Function 5 with the mode's one data byte (0 for modes outside the table).
    DriverStatus SetRollPaperMode(long mode);
};
