// A box of a page as read from the file (not normalised).
#pragma once

struct PDFRectangle {
    double x1 = 0;
    double y1 = 0;
    double x2 = 0;
    double y2 = 0;
};
