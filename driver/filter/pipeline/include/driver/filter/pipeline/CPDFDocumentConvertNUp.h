// Composes several pages per sheet, with optional borders and odd/even sheet selection.
#pragma once

#include <driver/filter/pipeline/CPDFDocumentConverter.h>

class CPDFDocumentConvertNUp : public CPDFDocumentConverter {
public:
    // 1.25 mm between a cell and its page.
    static constexpr float kCellInset = 3.543307f;

    DriverStatus DrawPDFDocument(const Rect& paper) override;
    DriverStatus DrawBorderLine(const Rect& rect) override;
    DriverStatus GetPaperSize(Rect* paper) override;
    DriverStatus GetRotateAngle(long* angle) override;
    DriverStatus GetDebugPDFDocumentName(CCFString* name) override;

    // The layout direction, mapped for pages that are turned to fit their cells; -50 outside 1 to 8.
    DriverStatus SelectAutoRotateNUpLayout(long* direction);
    DriverStatus GetPDFPrintPageCount(long cellsPerSheet, long* sheets);
    // Cell (vertical a from the bottom, horizontal b from the left), inset and shrunk to the page's shape.
    DriverStatus CalcNUpOnePageArea(long a, long b, Rect* cell);
    // The cells in the order the pages fill them.
    DriverStatus GetNupLayoutRect(long columns, long rows, std::vector<Rect>* cells);
    DriverStatus DrawPDFPages(const std::vector<Rect>& cells, long count, bool border);
    DriverStatus DrawPDFDocumentWithBorderLine();
    DriverStatus DrawPDFDocumentForNupAndBorderLine(bool border);

private:
    DriverStatus StrokeRect(const Rect& rect, float width);
};
