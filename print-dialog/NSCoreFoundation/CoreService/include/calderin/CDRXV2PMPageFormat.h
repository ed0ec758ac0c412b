// The wrapper of the host's page format (a ticket of values by key), attached and retained.
#pragma once

#include <calderin/CDRXV2Exception.h>

#include <platform/core/Object.h>
#include <platform/core/Value.h>

#include <cstdint>

class CDRXV2PMPageFormat : public platform::Object {
public:
    static constexpr const char* orientationKey = "com.apple.print.PageFormat.PMOrientation";

    // Anything but a dictionary fails and leaves the wrapper as it was.
    OSStatus attach(platform::Value pageFormat);
    // A fresh page format of our own, in portrait.
    OSStatus createPageFormat();
    const platform::Value& getPageFormat() const { return mPageFormat; }

    // 1 portrait, 2 landscape, 3 reverse portrait, 4 reverse landscape. A page format that cannot tell
    // reads as portrait; always 0.
    OSStatus getOrientation(std::uint16_t& outOrientation) const;
    OSStatus setOrientation(std::uint16_t orientation);

private:
    platform::Value mPageFormat;
};
