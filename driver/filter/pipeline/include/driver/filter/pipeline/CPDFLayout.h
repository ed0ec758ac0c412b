// The job's orientation, automatic rotation of N-up pages, the N-up grid and its direction, borders and
// odd/even sheet selection, read from the print settings and the job options.
//
// CUPS's own job options for the same (number-up with its layout and border, orientation-requested or
// landscape, page-set) are applied by the scheduler's PDF filter before this one; where a job carries
// them, the filter's own words for that are left out, so that nothing is applied twice.
#pragma once

#include <driver/utility/DriverStatus.h>

#include <platform/graphics/Geometry.h>

class CPTEPrintSettings;

class CPDFLayout {
public:
    enum : long { kPortrait = 3, kLandscape = 4, kLandscape180 = 5, kPortrait180 = 6 };
    // 3 mm: the sheet margin around the N-up grid.
    static constexpr float kNUpSheetInset = 8.503937f;

    virtual ~CPDFLayout() = default;
    DriverStatus OnInitialize(CPTEPrintSettings* settings)
    {
        m_settings = settings;
        return kDriverNoErr;
    }
    // From "Landscape" and "Rotate180", both required; -50 without writing the output otherwise.
    DriverStatus GetOrientation(long* orientation) const;
    // Whether N-up pages must be turned to fit their cells; false when a value is missing.
    bool IsAutoRotate() const;
    // 0 without automatic rotation, -90 for the landscape orientations, 90 otherwise.
    DriverStatus GetRotationAngle(long* angle) const;
    DriverStatus GetPageSet(long* pageSet) const;
    DriverStatus GetBorderType(long* type) const;
    DriverStatus GetLayoutDirection(long* direction) const;
    // Grid values below 1 count as 1, so a grid never has an empty or negative side.
    DriverStatus GetLayoutRows(long* rows) const;
    DriverStatus GetLayoutColums(long* columns) const;
    bool IsBorder() const;
    bool IsNUpLayout() const;
    // One N-up cell: the paper inset by 3 mm, its width divided by the rows and its height by the columns.
    DriverStatus GetBasePageArea(const platform::graphics::Rect& paper, platform::graphics::Rect* cell) const;

private:
    // Whether the job's CUPS options asked the scheduler's PDF filter for pages per sheet, a turn, or odd
    // or even pages.
    bool IsNUpAppliedBefore() const;
    bool IsTurnAppliedBefore() const;
    bool IsPageSetAppliedBefore() const;

    CPTEPrintSettings* m_settings = nullptr;
};
