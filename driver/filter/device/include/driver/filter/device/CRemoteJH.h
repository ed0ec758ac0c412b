// The job-cancel command "JH": function code, job ID and the computer's name (at most 32 bytes).
#pragma once

#include <driver/filter/device/CCommand.h>

#include <string>

class CRemoteJH : public CCommand {
public:
    static constexpr long kMaxNameLength = 32;

    DriverStatus CreateRemoteJHCommand(std::uint8_t function, const unsigned char* data, long length);
    // The job ID from the time of day (microseconds, modulo 2^32; 0 becomes 0xFFFFFF).
    DriverStatus SetJobID();
    // Function 0 with the computer's name ("unknown." when it has none), then the job ID.
    DriverStatus SetJobCancel();

protected:
    // The computer's name as UTF-8, empty when it has none; -50 when it cannot be read.
    virtual DriverStatus CopyComputerName(std::string* name);
    virtual void GetTimeOfDay(std::uint64_t* seconds, std::uint64_t* microseconds);
};
