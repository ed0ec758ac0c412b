// The paper-path command "PP": parameters 0, m1 (paper kind), m2 (paper ID).
#pragma once

#include <driver/filter/device/CCommand.h>

class CRemotePP : public CCommand {
public:
    CRemotePP();
    // m1 and m2 of the paper-path index, m1 first in memory; -50 for an index outside the table.
    static DriverStatus GetParam(long paperPathIndex, unsigned short* parameter);
    // Appends m1 and m2 to the log "PP.xls" in the folder, after the print-setting cells when a
    // dictionary is given.
    DriverStatus WriteCommandParam(const CCFURL* folder, const CCFDictionary* printSettings, std::uint8_t endLine) override;
};
