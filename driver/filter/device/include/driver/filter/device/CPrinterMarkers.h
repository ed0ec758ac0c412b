// The printer's inks as CUPS markers, read from the ink information of its status reply: one marker per
// ink, and the inks of a multi-colour cartridge (ink code 0x40) as one marker, whose level is the lowest
// of its inks. The scheduler shows them as the queue's marker-names, marker-colors, marker-levels and
// marker-types.
#pragma once

#include <string>
#include <vector>

class CPrinterStatus;

struct SPrinterMarker {
    std::string name;
    // "#RRGGBB", several joined for a multi-colour cartridge, or "none" for an ink of unknown colour.
    std::string color;
    // Per cent; -2 where the printer gives no level (a value above 100).
    int level = -2;
};

class CPrinterMarkers {
public:
    // Empty for a reply without ink information.
    static std::vector<SPrinterMarker> FromStatus(const CPrinterStatus& status);
    // The four attributes as the text of an "ATTR:" line; empty for no markers.
    static std::string AttributeText(const std::vector<SPrinterMarker>& markers);
};
