// The wrapper of the host's page format (a ticket of values by key), attached and retained.
#pragma once

#include <calderin/CDRXV2Exception.h>
#include <calderin/PMRect.h>

#include <platform/core/Object.h>
#include <platform/core/Value.h>

#include <cstdint>
#include <string>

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

    // Always 72 by 72 dots per inch.
    OSStatus getResolution(double& outHorizontal, double& outVertical) const
    {
        outHorizontal = outVertical = 72;
        return kDRXNoErr;
    }
    // The paper and page rectangles before the printer's adjustments; -50 when either is missing.
    OSStatus getUnadjustedPaperRect(PMRect& outPaperRect, PMRect& outPageRect) const;
    // The name of the page format's paper; -50 when there is none.
    OSStatus getPaperName(std::string& outName) const;

    // Reads the unadjusted rectangles of a paper-information ticket (the keys are the same).
    static OSStatus unadjustedRectsOf(const platform::Value& ticket, PMRect& outPaperRect, PMRect& outPageRect);

private:
    platform::Value mPageFormat;
};
