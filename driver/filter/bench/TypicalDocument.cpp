/*
 * Builds a PDF in memory out of generated text, vector drawings and JPEG pictures. For each page
 * number a layout function draws on a Page, which gathers PDF operators as text and keeps the
 * pictures beside them; typicalDocument() then turns both into PDF objects and links them into the
 * page tree. Random choices come from a generator seeded with the page number, so adding, removing
 * or reordering draws in a layout changes what follows on that page. Operators paint in the order
 * they are appended, so backgrounds must come before what lies on them.
 */
#include "TypicalDocument.h"

#include <testing/Landscape.h>
#include <testing/PdfFixture.h>

#include <jpeglib.h>

#include <algorithm>
#include <array>

namespace road_bench {

namespace {

using test_pictures::Colour;
using test_pictures::Random;
using test_pictures::landscape;

// A4 in PDF points, 72 to the inch. The MediaBox, the shading coordinates and some raw operators
// spell the same numbers out, so a change of size has to reach them too.
constexpr float kWidth = 595, kHeight = 842;

// Expects width * height * 3 bytes, rows packed without padding. The standard libjpeg error
// handler ends the process on a fatal error, so there is no failure result to check.
std::string jpeg(const std::vector<std::uint8_t>& rgb, int width, int height)
{
    jpeg_compress_struct compressor{};
    jpeg_error_mgr errors{};
    compressor.err = jpeg_std_error(&errors);
    jpeg_create_compress(&compressor);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // With a null buffer and size 0 the library allocates the memory itself and enlarges it as
    // needed. The pointer and size are final only after jpeg_finish_compress(), and the buffer is
    // then the caller's to free.
    jpeg_mem_dest(&compressor, &buffer, &size);
    compressor.image_width = JDIMENSION(width);
    compressor.image_height = JDIMENSION(height);
    compressor.input_components = 3;
    compressor.in_color_space = JCS_RGB;
    // The defaults depend on the input colour space, so that is set before; they also reset the
    // quality tables, so the quality is set after.
    jpeg_set_defaults(&compressor);
    jpeg_set_quality(&compressor, 85, TRUE);
    jpeg_start_compress(&compressor, TRUE);
    // jpeg_write_scanlines() moves next_scanline on, which is what ends this loop.
    while (compressor.next_scanline < compressor.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(rgb.data() + std::size_t(compressor.next_scanline) * std::size_t(width) * 3);
        jpeg_write_scanlines(&compressor, &row, 1);
    }
    jpeg_finish_compress(&compressor);
    jpeg_destroy_compress(&compressor);
    std::string bytes(reinterpret_cast<const char*>(buffer), size);
    std::free(buffer);
    return bytes;
}

// Words are lower-case ASCII because prose() capitalises by arithmetic on the first letter, and
// free of brackets and backslashes because they go straight into PDF strings. brochure() draws
// indexes below 64, so a shorter list needs a change there; unfilled entries would be null
// pointers.
constexpr std::array<const char*, 64> kWords = {"the", "printer", "colour", "of", "paper", "and", "a", "page",
    "light", "morning", "river", "across", "report", "quarter", "with", "results", "market", "growth", "in",
    "customers", "service", "to", "for", "is", "our", "team", "new", "design", "photo", "print", "quality",
    "results", "sales", "region", "north", "south", "plan", "budget", "meeting", "travel", "garden", "summer",
    "winter", "family", "holiday", "mountain", "village", "evening", "on", "by", "from", "that", "this", "was",
    "will", "have", "been", "more", "than", "each", "year", "office", "document", "project"};

// Content of one page: PDF operators and the images it draws.
class Page {
public:
    // The seed is kept beside the generator because photo() derives its picture seeds from it
    // without using up draws.
    explicit Page(std::uint32_t seed) : m_random(seed), m_seed(seed) {}

    // Coordinates are in points from the bottom left corner of the page, y upwards. Colours
    // persist in the PDF graphics state, so each drawing helper sets its own and does not rely on
    // the one before.
    void fill(float x, float y, float w, float h, Colour c)
    {
        append("%.3f %.3f %.3f rg %.2f %.2f %.2f %.2f re f\n", c.r, c.g, c.b, x, y, w, h);
    }
    void line(float x0, float y0, float x1, float y1, float width, Colour c)
    {
        append("%.3f %.3f %.3f RG %.2f w %.2f %.2f m %.2f %.2f l S\n", c.r, c.g, c.b, width, x0, y0, x1, y1);
    }
    void frame(float x, float y, float w, float h, float width, Colour c)
    {
        append("%.3f %.3f %.3f RG %.2f w %.2f %.2f %.2f %.2f re S\n", c.r, c.g, c.b, width, x, y, w, h);
    }
    // A disc as four Bezier arcs.
    void disc(float cx, float cy, float r, Colour c)
    {
        // Distance of the control points at which a Bezier curve comes close to a quarter circle;
        // a radius of 16 gives about 8.84.
        const float k = 0.5523f * r;
        append("%.3f %.3f %.3f rg %.2f %.2f m %.2f %.2f %.2f %.2f %.2f %.2f c %.2f %.2f %.2f %.2f %.2f %.2f c "
               "%.2f %.2f %.2f %.2f %.2f %.2f c %.2f %.2f %.2f %.2f %.2f %.2f c f\n",
            c.r, c.g, c.b, cx + r, cy, cx + r, cy + k, cx + k, cy + r, cx, cy + r, cx - k, cy + r, cx - r, cy + k, cx - r, cy,
            cx - r, cy - k, cx - k, cy - r, cx, cy - r, cx + k, cy - r, cx + r, cy - k, cx + r, cy);
    }
    // A wedge of a pie chart from angle a to b (radians, under a quarter turn each arc).
    void wedge(float cx, float cy, float r, float a, float b, Colour c)
    {
        append("%.3f %.3f %.3f rg %.2f %.2f m %.2f %.2f l ", c.r, c.g, c.b, cx, cy, cx + r * std::cos(a), cy + r * std::sin(a));
        // Splits the angle into arcs of at most 1.5 radians, since one Bezier curve fits a long
        // arc badly: 2 radians become 1.5 and 0.5. Taking the smaller value makes the last arc end
        // exactly on b, which also ends the loop.
        for (float from = a; from < b;) {
            const float to = std::min(b, from + 1.5f);
            // The general form of the factor in disc(), for an arc of any length: 1.5 radians give
            // about 0.525. The control points lie this far along the tangents at both ends.
            const float k = 4.0f / 3.0f * std::tan((to - from) / 4);
            append("%.2f %.2f %.2f %.2f %.2f %.2f c ", cx + r * (std::cos(from) - k * std::sin(from)),
                cy + r * (std::sin(from) + k * std::cos(from)), cx + r * (std::cos(to) + k * std::sin(to)),
                cy + r * (std::sin(to) - k * std::cos(to)), cx + r * std::cos(to), cy + r * std::sin(to));
            from = to;
        }
        // Closes the path back to the centre and fills it, then strokes a white line along the
        // starting edge, which parts the wedge from the one drawn before it.
        append("h f 1 1 1 RG 1 w %.2f %.2f m %.2f %.2f l S\n", cx, cy, cx + r * std::cos(a), cy + r * std::sin(a));
    }
    // The words go into a PDF string as they are, so they must hold no backslash or unpaired
    // bracket. The font has to be one of the names F1 to F6 that typicalDocument() defines, and y
    // is the baseline.
    void text(float x, float y, const char* font, float size, Colour c, const std::string& words)
    {
        append("BT /%s %.1f Tf %.3f %.3f %.3f rg %.2f %.2f Td (%s) Tj ET\n", font, size, c.r, c.g, c.b, x, y, words.c_str());
    }
    // Lines of made-up prose filling `width` points, paragraphs of 4 to 9 lines apart by a blank line,
    // down to `bottom`; the height used.
    float prose(float x, float top, float width, float bottom, const char* font, float size, float leading)
    {
        // TL sets the line distance that each T* moves down by; y follows the same steps so that
        // the loop knows where the text stands.
        append("BT /%s %.1f Tf 0.1 0.1 0.1 rg %.2f TL %.2f %.2f Td\n", font, size, leading, x, top);
        // An estimate of the average character width instead of real font metrics. At size 9.5 it
        // is 4.56 points, so a column of 250 points takes rows of up to 54 characters.
        const float perChar = size * 0.48f;
        float y = top;
        int left = 4 + m_random.below(6);
        bool sentence = true;
        while (y > bottom) {
            std::string row;
            for (;;) {
                std::string word = kWords[std::size_t(m_random.below(int(kWords.size())))];
                if (sentence)
                    word[0] = char(word[0] - 'a' + 'A');
                sentence = m_random.below(9) == 0;
                if (sentence)
                    word += '.';
                else if (m_random.below(14) == 0)
                    word += ',';
                // The word that does not fit is dropped, not carried to the next row, but its
                // random draws are spent. Another width or size therefore changes all the prose
                // after it.
                if (float(row.size() + word.size() + 1) * perChar > width)
                    break;
                row += row.empty() ? word : " " + word;
            }
            append("(%s) Tj T*\n", row.c_str());
            y -= leading;
            if (--left == 0) {
                append("T*\n");
                y -= leading;
                left = 4 + m_random.below(6);
                sentence = true;
            }
        }
        append("ET\n");
        // Can exceed top - bottom, because a row that starts just above the bottom still counts in
        // full, as does a blank line after it.
        return top - y;
    }
    // A photograph of `pixels` wide, drawn into the rectangle with the image's own proportions.
    void photo(float x, float y, float w, float h, int pixels)
    {
        // 2000 pixels for a rectangle of 515 by 290 points give a height of 1126. At least one row
        // is kept for very flat rectangles.
        const int width = pixels, height = std::max(1, int(float(pixels) * h / w));
        const std::string name = "Im" + std::to_string(m_images.size());
        // Multiplying by 31 keeps the seeds of different pages apart as long as a page has no more
        // than 31 pictures: page 1 starts at 31, page 2 at 62.
        m_images.push_back({name, width, height, jpeg(landscape(width, height, m_seed * 31 + std::uint32_t(m_images.size())), width, height)});
        // An image fills the unit square, so the matrix scales it to w by h and moves it to x, y.
        // The q and Q around it keep that matrix from the operators that follow.
        append("q %.2f 0 0 %.2f %.2f %.2f cm /%s Do Q\n", w, h, x, y, name.c_str());
    }
    // Adds finished operators without formatting, so the length limit of append() does not apply.
    // Whatever sets a clip must restore it itself with q and Q.
    void raw(const std::string& operators) { m_content += operators; }
    Random& random() { return m_random; }

    // The size is in pixels and is written into the image dictionary, so it must match the encoded
    // data.
    struct Picture {
        std::string name;
        int width, height;
        std::string jpeg;
    };
    const std::string& content() const { return m_content; }
    const std::vector<Picture>& images() const { return m_images; }

private:
    template <class... Arguments>
    void append(const char* format, Arguments... arguments)
    {
        char line[1024];
        // snprintf() returns the length the full text would have had, or a negative number on
        // error. The clamp turns 1500 into the 1023 characters really stored and an error into
        // nothing.
        const int n = std::snprintf(line, sizeof line, format, arguments...);
        m_content.append(line, std::size_t(std::clamp(n, 0, int(sizeof line) - 1)));
    }

    Random m_random;
    std::uint32_t m_seed;
    std::string m_content;
    std::vector<Picture> m_images;
};

const Colour kInk{0.1f, 0.1f, 0.1f}, kRule{0.6f, 0.6f, 0.6f}, kWhite{1, 1, 1};
// The pie chart in report() uses one entry for each of its six slices, so the size is tied to that
// loop.
const std::array<Colour, 6> kPalette = {{{0.12f, 0.3f, 0.6f}, {0.85f, 0.35f, 0.1f}, {0.2f, 0.6f, 0.3f},
    {0.9f, 0.75f, 0.1f}, {0.55f, 0.25f, 0.6f}, {0.3f, 0.65f, 0.8f}}};

void footer(Page& page, int number)
{
    page.line(40, 45, kWidth - 40, 45, 0.5f, kRule);
    page.text(40, 32, "F3", 8, kRule, "Quarterly newsletter");
    page.text(kWidth - 60, 32, "F3", 8, kRule, "Page " + std::to_string(number));
}

// The masthead has to be painted before its white headline. The two prose columns draw on from the
// same generator, so their texts differ.
void article(Page& page, int number)
{
    // The masthead: a bar shaded from dark to light blue.
    page.raw("q 0 782 595 60 re W n /Sh1 sh Q\n");
    page.text(40, 805, "F4", 22, kWhite, "A summer of new colours across the north");
    page.photo(40, 470, 515, 290, 2000);
    page.text(40, 458, "F5", 8, kInk, "The river valley in the morning light, seen from the village.");
    page.prose(40, 438, 250, 60, "F1", 9.5f, 11.5f);
    page.prose(305, 438, 250, 60, "F1", 9.5f, 11.5f);
    footer(page, number);
}

void report(Page& page, int number)
{
    page.text(40, 790, "F4", 18, kInk, "Results of the year by region");
    page.prose(40, 770, 515, 712, "F3", 9, 11);
    // Bar chart with its grid.
    page.frame(40, 470, 250, 220, 0.5f, kRule);
    for (int i = 1; i < 5; ++i)
        page.line(40, 470 + 44.0f * float(i), 290, 470 + 44.0f * float(i), 0.3f, kRule);
    // Bars are 30 to 209 points high, which keeps them inside the frame of 220. The last one runs
    // from x 266 to 282, short of the frame's edge at 290.
    for (int i = 0; i < 10; ++i) {
        const float h = float(30 + page.random().below(180));
        page.fill(50 + 24.0f * float(i), 470, 16, h, kPalette[std::size_t(i % 3)]);
        page.text(52 + 24.0f * float(i), 460, "F3", 6, kInk, "Q" + std::to_string(i % 4 + 1));
    }
    // Two series of sixty points with markers.
    page.frame(305, 470, 250, 220, 0.5f, kRule);
    for (int series = 0; series < 2; ++series) {
        std::string path = series == 0 ? "0.85 0.35 0.1 RG 1.2 w " : "0.12 0.3 0.6 RG 1.2 w ";
        float y = 560 + 40 * float(series);
        for (int i = 0; i < 60; ++i) {
            // A random walk in steps of -10 to 10; the clamp holds it 10 points inside the frame,
            // which spans 470 to 690.
            y = std::clamp(y + float(page.random().below(21) - 10), 480.0f, 680.0f);
            char point[64];
            std::snprintf(point, sizeof point, "%.2f %.2f %s ", 310 + 4.0f * float(i), y, i == 0 ? "m" : "l");
            path += point;
        }
        page.raw(path + "S\n");
    }
    // Pie chart with its legend.
    float angle = 0;
    for (int i = 0; i < 6; ++i) {
        // The last slice takes what is left of the full circle, so the pie closes whatever was
        // drawn. With unit() between 0 and 1 the first five take 2 to 6 radians, which leaves at
        // least 0.28.
        const float share = i == 5 ? 6.2832f - angle : float(0.4 + 0.8 * page.random().unit());
        page.wedge(150, 330, 95, angle, angle + share, kPalette[std::size_t(i)]);
        page.fill(40, 210 - 12.0f * float(i), 8, 8, kPalette[std::size_t(i)]);
        page.text(52, 211 - 12.0f * float(i), "F3", 8, kInk, std::string("Region ") + char('A' + i));
        angle += share;
    }
    // A table with banded rows.
    for (int row = 0; row < 14; ++row) {
        const float y = 420 - 14.0f * float(row);
        if (row % 2 == 0)
            page.fill(305, y - 3, 250, 14, {0.92f, 0.94f, 0.97f});
        for (int column = 0; column < 4; ++column)
            page.text(310 + 62.0f * float(column), y, row == 0 ? "F4" : "F3", 8, kInk,
                row == 0 ? std::string("Col ") + char('A' + column) : std::to_string(1000 + page.random().below(9000)));
    }
    page.prose(40, 128, 515, 60, "F1", 10, 12);
    footer(page, number);
}

void photoSheet(Page& page, int number)
{
    page.text(40, 790, "F4", 18, kInk, "Holiday photographs");
    for (int i = 0; i < 6; ++i) {
        // Two columns and three rows: picture 3 is in the right column of the middle row, at x 305
        // and y 320.
        const float x = 40 + 265.0f * float(i % 2), y = 560 - 240.0f * float(i / 2);
        page.fill(x - 4, y - 4, 258, 188, {0.93f, 0.93f, 0.93f});
        // Drawn over the grey panel, which shows as a border of 4 points around it. 1100 pixels
        // across 250 points are about 317 dpi.
        page.photo(x, y, 250, 180, 1100);
        page.text(x, y - 16, "F5", 9, kInk, "Evening by the mountain, day " + std::to_string(i + 1));
    }
    footer(page, number);
}

void letter(Page& page, int number)
{
    page.disc(62, 790, 16, kPalette[0]);
    page.disc(80, 790, 16, kPalette[1]);
    page.disc(71, 775, 16, kPalette[2]);
    page.text(104, 786, "F4", 14, kInk, "Riverside Garden Society");
    page.text(400, 800, "F3", 8, kInk, "12 Mill Lane, Northbridge");
    page.text(400, 790, "F3", 8, kInk, "office@example.org");
    page.text(60, 720, "F1", 11, kInk, "Dear members,");
    page.prose(60, 700, 475, 150, "F1", 11, 14);
    // A signature made of two joined Bezier curves. Its control points reach no higher than 150,
    // where the prose above stops.
    page.raw("0.1 0.1 0.4 RG 1 w 60 120 m 80 140 95 100 110 125 c 125 150 140 105 170 122 c S\n");
    page.text(60, 100, "F1", 11, kInk, "With kind regards, the committee");
    footer(page, number);
}

void brochure(Page& page, int number)
{
    // Covers the upper half of the page to its edges and is painted first, because the caption
    // panel lies on it. It comes to 2100 by 1485 pixels.
    page.photo(0, 421, kWidth, 421, 2100);
    // A caption panel over the photograph.
    page.fill(40, 470, 300, 110, kWhite);
    page.frame(40, 470, 300, 110, 0.5f, kRule);
    page.text(55, 545, "F4", 20, kInk, "Walks in the valley");
    page.text(55, 520, "F3", 10, kInk, "Guided tours every weekend of the summer");
    // The sh operator paints the whole clipping area, so the clip limits it to a strip 80 points
    // high. Without the closing Q the clip would hide the columns drawn next; the footer comes
    // later, on top of the strip.
    page.raw("q 0 0 595 80 re W n /Sh0 sh Q\n");
    for (int column = 0; column < 3; ++column) {
        const float x = 40 + 180.0f * float(column);
        page.text(x, 390, "F4", 12, kPalette[std::size_t(column)], std::string("Route ") + char('A' + column));
        for (int item = 0; item < 8; ++item) {
            const float y = 365 - 22.0f * float(item);
            page.disc(x + 4, y + 3, 3, kPalette[std::size_t(column)]);
            page.text(x + 12, y, "F3", 9, kInk, std::string(kWords[std::size_t(page.random().below(64))]) + " and "
                + kWords[std::size_t(page.random().below(64))]);
        }
    }
    page.text(40, 100, "F6", 13, kInk, "The best way to see the country is on foot.");
    footer(page, number);
}

} // namespace

// Objects 2 to 5 have fixed numbers, because each page refers to its parent, the fonts and the
// shadings by number. Zero pages give an empty page tree.
std::vector<std::uint8_t> typicalDocument(int pages)
{
    PdfFixture pdf;
    pdf.set(3, "<< /F1 << /Type /Font /Subtype /Type1 /BaseFont /Times-Roman /Encoding /WinAnsiEncoding >>"
               " /F2 << /Type /Font /Subtype /Type1 /BaseFont /Times-Bold /Encoding /WinAnsiEncoding >>"
               " /F3 << /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>"
               " /F4 << /Type /Font /Subtype /Type1 /BaseFont /Helvetica-Bold /Encoding /WinAnsiEncoding >>"
               " /F5 << /Type /Font /Subtype /Type1 /BaseFont /Times-Italic /Encoding /WinAnsiEncoding >>"
               " /F6 << /Type /Font /Subtype /Type1 /BaseFont /Helvetica-Oblique /Encoding /WinAnsiEncoding >> >>");
    // The axis runs along x from 0 to 595, so the colour changes from left to right. Exponent 1
    // makes it linear: halfway, red is 0.90, between 0.85 and 0.95.
    pdf.set(4, "<< /ShadingType 2 /ColorSpace /DeviceRGB /Coords [0 0 595 0] /Function << /FunctionType 2"
               " /Domain [0 1] /C0 [0.85 0.92 0.97] /C1 [0.95 0.97 0.9] /N 1 >> >>");
    pdf.set(5, "<< /ShadingType 2 /ColorSpace /DeviceRGB /Coords [0 0 595 0] /Function << /FunctionType 2"
               " /Domain [0 1] /C0 [0.08 0.22 0.5] /C1 [0.3 0.6 0.85] /N 1 >> >>");
    std::string kids;
    for (int number = 1; number <= pages; ++number) {
        Page page{std::uint32_t(number)};
        void (*const layouts[])(Page&, int) = {article, report, photoSheet, letter, brochure};
        // Page 1 is an article and page 5 a brochure; page 6 starts the round again, with a
        // different seed and so with other text and pictures.
        layouts[(number - 1) % 5](page, number);
        std::string images;
        for (const auto& picture : page.images()) {
            // Pictures and content are added before the page object, since its dictionary needs
            // their object numbers. The JPEG bytes are stored unchanged, as DCTDecode is the PDF
            // filter for them.
            const int object = pdf.add(PdfFixture::stream(picture.jpeg,
                "/Type /XObject /Subtype /Image /Width " + std::to_string(picture.width) + " /Height "
                    + std::to_string(picture.height) + " /ColorSpace /DeviceRGB /BitsPerComponent 8 /Filter /DCTDecode"));
            images += "/" + picture.name + " " + std::to_string(object) + " 0 R ";
        }
        const int content = pdf.add(PdfFixture::stream(page.content()));
        const int object = pdf.add("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Contents " + std::to_string(content)
            + " 0 R /Resources << /Font 3 0 R /Shading << /Sh0 4 0 R /Sh1 5 0 R >>"
              " /XObject << " + images + ">> >> >>");
        kids += std::to_string(object) + " 0 R ";
    }
    // Written last, because the list of page references is complete only after the loop.
    pdf.set(2, "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(pages) + " >>");
    return pdf.bytes();
}

} // namespace road_bench
