// Orientation, N-up grid and border questions of the print settings.
#include <driver/filter/pipeline/CPDFLayout.h>

#include <driver/filter/pipeline/CPTEPrintSettings.h>

#include <driver/utility/CCFString.h>

#include <algorithm>

namespace {
constexpr const char* kBorderType = "com.apple.print.PrintSettings.PMBorderType";
constexpr const char* kLayoutDirection = "com.apple.print.PrintSettings.PMLayoutDirection";
constexpr const char* kLayoutRows = "com.apple.print.PrintSettings.PMLayoutRows";
constexpr const char* kLayoutColumns = "com.apple.print.PrintSettings.PMLayoutColumns";
constexpr const char* kBorder = "com.apple.print.PrintSettings.PMBorder";
} // namespace

// Tells whether the number-up option already asks for more than one page a sheet. The grid is then
// treated as 1 by 1 and the border as off, so neither is applied a second time.
bool CPDFLayout::IsNUpAppliedBefore() const
{
    long pages = 1;
    m_settings->GetOption("number-up", &pages, 1);
    return pages > 1;
}

// True for any requested orientation other than portrait, or when the landscape option is set.
// GetOrientation then ignores the Landscape and Rotate180 settings, so that the pages are not
// turned twice.
bool CPDFLayout::IsTurnAppliedBefore() const
{
    long orientation = kPortrait;
    m_settings->GetOption("orientation-requested", &orientation, kPortrait);
    return orientation == kLandscape || orientation == kLandscape180 || orientation == kPortrait180
        || m_settings->IsOption("landscape");
}

bool CPDFLayout::IsPageSetAppliedBefore() const
{
    CCFString pageSet;
    // A missing option counts as not applied, just like "all".
    return m_settings->GetOption("page-set", &pageSet) == kDriverNoErr && pageSet.GetUTF8() != "all";
}

DriverStatus CPDFLayout::GetOrientation(long* orientation) const
{
    long landscape = 0, rotate180 = 0;
    DriverStatus status = m_settings->GetSetting("Landscape", &landscape);
    if (status == kDriverNoErr)
        status = m_settings->GetSetting("Rotate180", &rotate180);
    if (status != kDriverNoErr)
        return status;
    if (IsTurnAppliedBefore())
        landscape = rotate180 = 0;
    if (landscape == 1)
        *orientation = rotate180 == 1 ? kLandscape180 : kLandscape;
    else
        *orientation = rotate180 == 1 ? kPortrait180 : kPortrait;
    return kDriverNoErr;
}

// True when NupedLandscape is 0 for a landscape job or 1 for a portrait one; the pages are then
// turned by 90 degrees in their cells. Unreadable settings mean no turn.
bool CPDFLayout::IsAutoRotate() const
{
    long orientation = 0, nuped = 0;
    if (GetOrientation(&orientation) != kDriverNoErr || m_settings->GetSetting("NupedLandscape", &nuped) != kDriverNoErr)
        return false;
    bool landscape = orientation == kLandscape || orientation == kLandscape180;
    return landscape ? nuped == 0 : nuped == 1;
}

DriverStatus CPDFLayout::GetRotationAngle(long* angle) const
{
    if (!IsAutoRotate()) {
        *angle = 0;
        return kDriverNoErr;
    }
    long orientation = 0;
    DriverStatus status = GetOrientation(&orientation);
    // Here auto-rotation is known to be on, so the angle is never 0: -90 for both landscape
    // orientations, 90 for both portrait ones.
    if (status == kDriverNoErr)
        *angle = orientation == kLandscape || orientation == kLandscape180 ? -90 : 90;
    return status;
}

DriverStatus CPDFLayout::GetPageSet(long* pageSet) const
{
    *pageSet = 0;
    // Where the page set was applied before, the result stays 0, for which DrawPDFPages prints
    // every sheet.
    if (!IsPageSetAppliedBefore())
        m_settings->GetSetting("PageSet", pageSet);
    return kDriverNoErr;
}

DriverStatus CPDFLayout::GetBorderType(long* type) const { return m_settings->GetOption(kBorderType, type, 0); }

DriverStatus CPDFLayout::GetLayoutDirection(long* direction) const
{
    return m_settings->GetOption(kLayoutDirection, direction, 1);
}

DriverStatus CPDFLayout::GetLayoutRows(long* rows) const
{
    // The value is raised to at least 1, as are the columns below, because GetBasePageArea divides
    // by both: a stored 0 becomes 1.
    m_settings->GetOption(kLayoutRows, rows, 1);
    *rows = IsNUpAppliedBefore() ? 1 : std::max(*rows, 1L);
    return kDriverNoErr;
}

DriverStatus CPDFLayout::GetLayoutColums(long* columns) const
{
    m_settings->GetOption(kLayoutColumns, columns, 1);
    *columns = IsNUpAppliedBefore() ? 1 : std::max(*columns, 1L);
    return kDriverNoErr;
}

bool CPDFLayout::IsBorder() const { return !IsNUpAppliedBefore() && m_settings->IsOption(kBorder); }

bool CPDFLayout::IsNUpLayout() const
{
    long rows = 1, columns = 1;
    if (GetLayoutRows(&rows) != kDriverNoErr || GetLayoutColums(&columns) != kDriverNoErr)
        return false;
    // A 1 by 1 grid is no N-up, so a job with number-up above 1 ends here with false.
    return rows * columns > 1;
}

// Gives the cell at the origin of the inset sheet; CalcNUpOnePageArea reaches the others by adding
// whole cell widths and heights. With 2 rows and 3 columns, an inset area of 600 by 900 gives
// cells of 300 by 300.
DriverStatus CPDFLayout::GetBasePageArea(const platform::graphics::Rect& paper, platform::graphics::Rect* cell) const
{
    long rows = 1, columns = 1;
    GetLayoutRows(&rows);
    GetLayoutColums(&columns);
    platform::graphics::Rect inset{paper.x + kNUpSheetInset, paper.y + kNUpSheetInset,
        paper.width - 2 * kNUpSheetInset, paper.height - 2 * kNUpSheetInset};
    // The rows divide the width and the columns the height, as the cell placement expects.
    *cell = {inset.x, inset.y, float(inset.width / double(rows)), float(inset.height / double(columns))};
    return kDriverNoErr;
}
