// N-up composition: the grid, its direction, the cells shrunk to the page's shape, borders and page sets.
#include <driver/filter/pipeline/CPDFDocumentConvertNUp.h>

#include <driver/filter/pipeline/CPTEDataManager.h>

#include <driver/utility/CCFString.h>
#include <driver/utility/CCGPDFDocument.h>

namespace {
// 3 mm + 1.25 mm: a border without N-up runs inside the sheet margin and the cell inset.
constexpr float kBorderInset = 8.503937f + 3.543307f;
// How far the outer line of a double border lies outside the inner one, on each side.
constexpr float kDoubleLineGap = 2.1259842f;

} // namespace

// The outline of a rectangle, `width` thick and centred on its edges, as four filled bars.
DriverStatus CPDFDocumentConvertNUp::StrokeRect(const Rect& r, float width)
{
    // The horizontal bars include the corners and the vertical ones fit between them, so no corner
    // is painted twice. For a 100 by 50 rectangle at 0,0 and width 2, the horizontal bars run from
    // x -1 to 101 and the vertical ones from y 1 to 49.
    float h = width / 2;
    DriverStatus status = FillRect({r.x - h, r.y - h, r.width + width, width});
    if (status == kDriverNoErr)
        status = FillRect({r.x - h, r.y + r.height - h, r.width + width, width});
    if (status == kDriverNoErr)
        status = FillRect({r.x - h, r.y + h, width, r.height - width});
    return status == kDriverNoErr ? FillRect({r.x + r.width - h, r.y + h, width, r.height - width}) : status;
}

DriverStatus CPDFDocumentConvertNUp::GetPaperSize(Rect* paper) { return GetPaperAndPage()->GetPaperSize(paper); }

DriverStatus CPDFDocumentConvertNUp::GetRotateAngle(long* angle) { return m_layout->GetRotationAngle(angle); }

DriverStatus CPDFDocumentConvertNUp::GetDebugPDFDocumentName(CCFString* name)
{
    return name->Create("Debug_NUpCreatePDFDocument.pdf");
}

DriverStatus CPDFDocumentConvertNUp::DrawPDFDocument(const Rect& paper)
{
    bool border = m_layout->IsBorder();
    if (m_layout->IsNUpLayout())
        return DrawPDFDocumentForNupAndBorderLine(border);
    if (border)
        return DrawPDFDocumentWithBorderLine();
    // The paper is the single cell, one page to a sheet. Going through DrawPDFPages applies the
    // page set here too.
    return DrawPDFPages({paper}, 1, false);
}

DriverStatus CPDFDocumentConvertNUp::DrawBorderLine(const Rect& rect)
{
    long type = 0;
    m_layout->GetBorderType(&type);
    // Types 1 and 2 have the thin line, all others one twice as thick; types 2 and 4 add a second
    // outline. An unset border type is 0 and so gives a single thick line.
    float width = type == 1 || type == 2 ? 0.28346458f : 0.5669291f;
    DriverStatus status = StrokeRect(rect, width);
    if (status == kDriverNoErr && (type == 2 || type == 4)) {
        status = StrokeRect({rect.x - kDoubleLineGap, rect.y - kDoubleLineGap, rect.width + 2 * kDoubleLineGap,
            rect.height + 2 * kDoubleLineGap}, width);
    }
    return status;
}

DriverStatus CPDFDocumentConvertNUp::SelectAutoRotateNUpLayout(long* direction)
{
    long d = 1;
    m_layout->GetLayoutDirection(&d);
    // Without auto-rotation the stored direction is passed on unchecked; GetNupLayoutRect rejects
    // values outside 1 to 8.
    if (!m_layout->IsAutoRotate()) {
        *direction = d;
        return kDriverNoErr;
    }
    if (d < 1 || d > 8)
        return kDriverParamErr;
    // Pages turned by 90 degrees need another filling order on the sheet to read in the chosen
    // one. The tables are indexed by direction minus 1: direction 1 becomes 7 in landscape (up the
    // columns from the bottom left) and 6 in portrait (down the columns from the top right).
    static constexpr long kLandscape[8] = {7, 8, 5, 6, 2, 1, 4, 3};
    static constexpr long kPortrait[8] = {6, 5, 8, 7, 3, 4, 1, 2};
    long orientation = 0;
    DriverStatus status = m_layout->GetOrientation(&orientation);
    if (status != kDriverNoErr)
        return status;
    bool landscape = orientation == CPDFLayout::kLandscape || orientation == CPDFLayout::kLandscape180;
    *direction = (landscape ? kLandscape : kPortrait)[d - 1];
    return kDriverNoErr;
}

DriverStatus CPDFDocumentConvertNUp::GetPDFPrintPageCount(long cellsPerSheet, long* sheets)
{
    if (cellsPerSheet < 1)
        return kDriverParamErr;
    // Rounds up so that a partly filled last sheet counts: 10 pages at 4 cells make (10 + 3) / 4 =
    // 3 sheets, and an empty document makes none.
    long pages = m_document->GetNumberOfPages();
    *sheets = (pages + cellsPerSheet - 1) / cellsPerSheet;
    return kDriverNoErr;
}

// Cell a counts upwards from the bottom and b from the left, both from 0. The base cell is moved
// there, inset on all sides and then shrunk around its centre to the proportions of the page.
DriverStatus CPDFDocumentConvertNUp::CalcNUpOnePageArea(long a, long b, Rect* cell)
{
    Rect paper, base;
    DriverStatus status = GetPaperSize(&paper);
    if (status == kDriverNoErr)
        status = m_layout->GetBasePageArea(paper, &base);
    if (status != kDriverNoErr)
        return status;
    float W = paper.width, H = paper.height;
    Rect r{base.x + float(b) * base.width, base.y + float(a) * base.height, base.width, base.height};
    r = {r.x + kCellInset, r.y + kCellInset, r.width - 2 * kCellInset, r.height - 2 * kCellInset};
    float w = r.width, h = r.height;
    // A page turned by 90 degrees fills the cell with its sides exchanged.
    bool turned = m_layout->IsAutoRotate();
    float pageW = turned ? H : W, pageH = turned ? W : H;
    // The page is relatively taller than the cell, so height limits it. A 595 by 842 page in a 300
    // by 200 cell gets the width 595 * 200 / 842 = 141.3 and moves right by (300 - 141.3) / 2 =
    // 79.3. Otherwise the full width is kept and the height is centred.
    if (pageH / pageW > h / w) {
        float width = pageW * h / pageH;
        r.x = float(double(r.x) + (double(w) - double(width)) / 2);
        r.width = width;
    } else {
        float height = pageH * w / pageW;
        r.y = float(double(r.y) + (double(h) - double(height)) / 2);
        r.height = height;
    }
    *cell = r;
    return kDriverNoErr;
}

// The order of the cells is the order in which pages fill the sheet, since DrawPDFPage walks the
// list from its start. With columns 2, rows 3 and direction 1, the (a, b) pairs are (1,0), (1,1),
// (1,2), (0,0), (0,1), (0,2): the upper line from left to right, then the lower.
DriverStatus CPDFDocumentConvertNUp::GetNupLayoutRect(long columns, long rows, std::vector<Rect>* cells)
{
    long d = 1;
    DriverStatus status = SelectAutoRotateNUpLayout(&d);
    if (status != kDriverNoErr)
        return status;
    if (d < 1 || d > 8)
        return kDriverParamErr;
    long C = columns, R = rows;
    cells->clear();
    auto add = [&](long a, long b) {
        Rect cell;
        // After the first failure no further cell is calculated, though the list still grows; the
        // cells are meaningful only when the returned status is good.
        if (status == kDriverNoErr)
            status = CalcNUpOnePageArea(a, b, &cell);
        cells->push_back(cell);
    };
    // Rows run across (b), columns down (a, 0 at the bottom).
    bool byRows = d <= 4;
    // Directions 1 to 4 fill line by line and 5 to 8 column by column; these two flags choose the
    // starting corner.
    bool fromTop = d == 1 || d == 3 || d == 5 || d == 6;
    bool fromLeft = d == 1 || d == 2 || d == 5 || d == 7;
    if (byRows) {
        for (long i = 0; i < C; ++i) {
            long a = fromTop ? C - 1 - i : i;
            for (long j = 0; j < R; ++j)
                add(a, fromLeft ? j : R - 1 - j);
        }
    } else {
        for (long j = 0; j < R; ++j) {
            long b = fromLeft ? j : R - 1 - j;
            for (long i = 0; i < C; ++i)
                add(fromTop ? C - 1 - i : i, b);
        }
    }
    return status;
}

DriverStatus CPDFDocumentConvertNUp::DrawPDFPages(const std::vector<Rect>& cells, long count, bool border)
{
    long sheets = 0;
    DriverStatus status = GetPDFPrintPageCount(count, &sheets);
    if (status != kDriverNoErr)
        return status;
    long pageSet = 0;
    m_layout->GetPageSet(&pageSet);
    long next = 1;
    for (long sheet = 1; sheet <= sheets; ++sheet) {
        // Page set 1 keeps the odd sheets and 2 the even ones. A skipped sheet must still use up
        // its pages: at two pages a sheet with set 1, skipping sheet 2 moves next from 3 to 5, so
        // sheet 3 starts with the right page.
        if ((pageSet == 1 && sheet % 2 == 0) || (pageSet == 2 && sheet % 2 == 1)) {
            next += count;
            continue;
        }
        status = DrawPDFPage(cells, count, &next, border);
        if (status != kDriverNoErr)
            return status;
    }
    return kDriverNoErr;
}

DriverStatus CPDFDocumentConvertNUp::DrawPDFDocumentWithBorderLine()
{
    Rect paper;
    DriverStatus status = GetPaperSize(&paper);
    if (status != kDriverNoErr)
        return status;
    Rect border{paper.x + kBorderInset, paper.y + kBorderInset, paper.width - 2 * kBorderInset,
        paper.height - 2 * kBorderInset};
    // The page covers the whole paper and is not shrunk to the border. The border comes after it,
    // so that page content cannot paint over the line.
    for (long page = 1, pages = m_document->GetNumberOfPages(); page <= pages; ++page) {
        status = BeginSheet();
        if (status == kDriverNoErr)
            status = DrawPage(paper, static_cast<unsigned long>(page));
        if (status == kDriverNoErr)
            status = DrawBorderLine(border);
        if (status == kDriverNoErr)
            status = EndSheet();
        if (status != kDriverNoErr)
            return status;
    }
    return kDriverNoErr;
}

DriverStatus CPDFDocumentConvertNUp::DrawPDFDocumentForNupAndBorderLine(bool border)
{
    long columns = 1, rows = 1;
    m_layout->GetLayoutColums(&columns);
    m_layout->GetLayoutRows(&rows);
    std::vector<Rect> cells;
    DriverStatus status = GetNupLayoutRect(columns, rows, &cells);
    // GetNupLayoutRect makes columns * rows cells, so the count passed on matches the list.
    return status == kDriverNoErr ? DrawPDFPages(cells, columns * rows, border) : status;
}
