// Hostile CCITT fax data through the reader of streams: an image mask whose data is the input after its
// first four bytes, which choose the decode parameters (the kind of data, end-of-line codes, byte-aligned
// rows, the sense of black, the columns) and the mask's height (and whether the parameters give it).
#include <platform/graphics/DataProvider.h>
#include <platform/graphics/PdfDocument.h>
#include <platform/graphics/PdfPage.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

using namespace platform::graphics;

namespace {

// A one-page document whose page names the image mask M.
std::vector<std::uint8_t> document(const std::string& parameters, int height, const std::uint8_t* data, std::size_t size)
{
    const std::string objects[] = {"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] /Resources << /XObject << /M 4 0 R >> >> >>",
        "<< /Type /XObject /Subtype /Image /ImageMask true /Width 1 /Height " + std::to_string(height) + " /Filter /CCITTFaxDecode /DecodeParms << "
            + parameters + " >> /Length " + std::to_string(size) + " >>\nstream\n"
            + std::string(reinterpret_cast<const char*>(data), size) + "\nendstream"};
    std::string out = "%PDF-1.4\n";
    std::vector<std::size_t> offsets;
    for (std::size_t i = 0; i < std::size(objects); ++i) {
        offsets.push_back(out.size());
        out += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const std::size_t xref = out.size();
    out += "xref\n0 5\n0000000000 65535 f \n";
    for (std::size_t offset : offsets) {
        char line[32];
        std::snprintf(line, sizeof line, "%010zu 00000 n \n", offset);
        out += line;
    }
    out += "trailer\n<< /Size 5 /Root 1 0 R >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
    return {out.begin(), out.end()};
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 4)
        return 0;
    // Byte 0: the kind (Group 4, Group 3 one- or two-dimensional) and four switches; bytes 1 and 2 the
    // columns, byte 3 the rows.
    const int kinds[] = {-1, 0, 4};
    std::string parameters = "/K " + std::to_string(kinds[(data[0] & 0x03) % 3]);
    if (data[0] & 0x04)
        parameters += " /EndOfLine true";
    if (data[0] & 0x08)
        parameters += " /EncodedByteAlign true";
    if (data[0] & 0x10)
        parameters += " /BlackIs1 true";
    parameters += " /Columns " + std::to_string(1 + (data[1] << 8 | data[2]));
    const int rows = 1 + data[3];
    if (data[0] & 0x20)
        parameters += " /Rows " + std::to_string(rows);
    auto doc = PdfDocument::create(DataProvider::withCopy(document(parameters, rows, data + 4, size - 4)));
    if (!doc)
        return 0;
    auto page = (*doc)->page(1);
    const PdfObject* resources = page ? page->dictionary()->get("Resources") : nullptr;
    const PdfObject* forms = resources ? resources->get("XObject") : nullptr;
    if (const PdfObject* mask = forms ? forms->get("M") : nullptr)
        (void)mask->streamData();
    return 0;
}
