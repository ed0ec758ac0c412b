// The wrapper of the host's page format (a ticket of values by key), attached and retained.
//
// The adjusted rectangles are reckoned from the unadjusted ones, the orientation and the scale: the page
// rectangle starts at 0,0 and the paper rectangle lies around it, both turned with the orientation and
// divided by the scale. Margins below zero count as zero, as for papers, so the page never reaches past
// the paper.
#pragma once

#include <calderin/CDRXV2Exception.h>
#include <calderin/PMRect.h>

#include <platform/core/Object.h>
#include <platform/core/Value.h>

#include <cstdint>
#include <string>
#include <string_view>

class CDRXV2PMPaper;
class CDRXV2PMPrinter;

class CDRXV2PMPageFormat : public platform::Object {
public:
    static constexpr const char* orientationKey = "com.apple.print.PageFormat.PMOrientation";
    static constexpr const char* scalingKey = "com.apple.print.PageFormat.PMScaling";
    static constexpr const char* verticalScalingKey = "com.apple.print.PageFormat.PMVerticalScaling";
    static constexpr const char* customPaperKey = "com.apple.print.PaperInfo.PMCustomPaper";
    static constexpr const char* formattingPrinterKey = "com.apple.print.PageFormat.FormattingPrinter";

    // Anything but a dictionary fails and leaves the wrapper as it was.
    OSStatus attach(platform::Value pageFormat);
    // A fresh page format of our own, in portrait.
    OSStatus createPageFormat();
    // A fresh page format holding a copy of the source's values.
    OSStatus createPageFormat(const CDRXV2PMPageFormat& source);
    // A fresh page format for the paper: its name, custom flag and rectangles, portrait at 100 %.
    OSStatus createPageFormatWithPMPaper(const CDRXV2PMPaper& paper);
    // The same for the printer's paper of that ID; a printer without papers, or without that one, fails.
    OSStatus createPageFormatWithPMPaper(const CDRXV2PMPrinter& printer, std::string_view paperID);
    const platform::Value& getPageFormat() const { return mPageFormat; }

    // The page format's paper, made from its name and unadjusted rectangles, attached to the caller's
    // wrapper; a page format without them fails and leaves that wrapper as it was.
    OSStatus getPaper(CDRXV2PMPaper& outPaper) const;

    // 1 portrait, 2 landscape, 3 reverse portrait, 4 reverse landscape. A page format that cannot tell
    // reads as portrait; always 0.
    OSStatus getOrientation(std::uint16_t& outOrientation) const;
    OSStatus setOrientation(std::uint16_t orientation);
    // A percentage; 100 when the page format holds none.
    OSStatus getScale(double& outScale) const;
    // Only finite percentages above 0 are taken.
    OSStatus setScale(double scale);

    // Always 72 by 72 dots per inch.
    OSStatus getResolution(double& outHorizontal, double& outVertical) const
    {
        outHorizontal = outVertical = 72;
        return kDRXNoErr;
    }
    // Not supported: the resolution is fixed.
    OSStatus setResolution(double, double) { return kDRXParamErr; }
    // The paper and page rectangles before the printer's adjustments; -50 when either is missing.
    OSStatus getUnadjustedPaperRect(PMRect& outPaperRect, PMRect& outPageRect) const;
    // Either out value may be none. -50 without unadjusted rectangles, for an orientation other than the
    // four, or with a scale the page format cannot divide by.
    OSStatus getAdjustedPaperRect(PMRect* outPaperRect, PMRect* outPageRect) const;
    // The name of the page format's paper; -50 when there is none.
    OSStatus getPaperName(std::string& outName) const;
    // The queue the page format was laid out for; -50 when it names none.
    OSStatus getPrinterID(std::string& outPrinterID) const;

    // Orientation and scale of the source, written into the held page format; the source is not changed.
    OSStatus copyPageFormatSetting(const CDRXV2PMPageFormat& source);
    // A page format of the printer's first paper, with the orientation and scale of the held one.
    OSStatus setFormattingPrinterName(const CDRXV2PMPrinter& printer);
    // Resolution, orientation, scale, paper, formatting printer (left out when none) and the four
    // rectangles; the first value that cannot be read fails.
    OSStatus copyAsDictionary(platform::Value& outDictionary) const;
    void dumpPMPageFormat() const { }

    // The page format as an XML property list, and back. A document that is no property list, no
    // dictionary, or holds a known value of the wrong form (an orientation other than 1 to 4, a scale that
    // is no positive finite number, a rectangle that is no four finite numbers, a name that is no text) is
    // refused with -50 and leaves the held page format as it was.
    OSStatus createDataRepresentation(std::string& outData) const;
    OSStatus createWithDataRepresentation(std::string_view data);
    // The same through a file under the system root (replaced whole, or -50).
    OSStatus flattenPageFormat(std::string_view systemPath) const;
    OSStatus unflattenPageFormat(std::string_view systemPath);
    void dumpFlattenPageFormat() const { }

    // Reads the unadjusted rectangles of a paper-information ticket (the keys are the same).
    static OSStatus unadjustedRectsOf(const platform::Value& ticket, PMRect& outPaperRect, PMRect& outPageRect);

private:
    platform::Value mPageFormat;
};
