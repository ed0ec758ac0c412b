// Hostile content streams through the interpreter into the recording device: one page whose resources
// hold a form that draws itself, an image with a soft mask, tiling and shading patterns, shadings, an
// ExtGState and colour spaces, so that every operator family has something to reach.
#include "../tests/RecordingDevice.h"

#include "interpreter/Gfx.h"
#include "pdf/PDFCatalog.h"
#include "pdf/PDFPage.h"
#include "pdf/PDFReference.h"
#include "pdf/PrefilterError.h"

#include <platform/graphics/DataProvider.h>
#include <platform/graphics/PdfDocument.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// The dictionary's Length is the exact byte count of the data, so "abcd" gives /Length 4 and the
// newline before endstream is not counted. Because std::string carries its own size, zero bytes
// and the word "endstream" inside fuzz input are passed through unchanged.
std::string stream(const std::string& data, const std::string& entries)
{
    return "<< /Length " + std::to_string(data.size()) + " " + entries + " >>\nstream\n" + data + "\nendstream";
}

// Builds the whole PDF as text: the object bodies first, then a cross-reference table from the
// offsets noted while writing them, then the trailer. The fuzz bytes become object 4, the page's
// content stream; all else is fixed, so resource names such as /Fm, /Im and /P1 can be reached
// from any input.
std::string document(const std::uint8_t* data, std::size_t size)
{
    const std::string ramp = "<< /FunctionType 2 /Domain [0 1] /C0 [0] /C1 [1] /N 1 >>";
    // Position decides the object number: entry i is written as object i + 1, and the references
    // in the text rely on that. The form at index 4 is therefore "5 0 R", which its own resources
    // name again to make it recursive. Inserting an entry anywhere but at the end means
    // renumbering the references after it.
    std::vector<std::string> objects = {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /MediaBox [0 0 200 200] /CropBox [0 0 150 150] /Contents 4 0 R /Resources"
        " << /XObject << /Fm 5 0 R /Im 6 0 R /Ps 8 0 R >> /Pattern << /P1 9 0 R /P2 10 0 R >>"
        " /Shading << /Ax 11 0 R /Ra 12 0 R /Fn 13 0 R >> /ExtGState << /G << /BM /Multiply /ca 0.5 >> >>"
        " /ColorSpace << /PU [/Pattern /DeviceRGB] /Ix [/Indexed /DeviceRGB 1 <000000FFFFFF>] >> >> >>",
        stream(std::string(reinterpret_cast<const char*>(data), size), ""),
        stream("q 0.5 0 0 0.5 10 10 cm 0 0 10 10 re f /Fm Do Q",
            "/Type /XObject /Subtype /Form /FormType 1 /BBox [0 0 10 10] /Group << /S /Transparency >>"
            " /Resources << /XObject << /Fm 5 0 R >> >>"),
        stream("abcd", "/Type /XObject /Subtype /Image /Width 2 /Height 2 /BitsPerComponent 8 /ColorSpace /DeviceGray"
                       " /SMask 7 0 R /Mask [0 10]"),
        stream("wxyz", "/Type /XObject /Subtype /Image /Width 2 /Height 2 /BitsPerComponent 8 /ColorSpace /DeviceGray"),
        stream("", "/Type /XObject /Subtype /PS"),
        stream("0 0 4 4 re f /P1 scn", "/PatternType 1 /PaintType 2 /TilingType 1 /BBox [0 0 8 8] /XStep 8 /YStep 8"
                                       " /Resources << /Pattern << /P1 9 0 R >> >>"),
        "<< /PatternType 2 /Shading 11 0 R /Matrix [1 0 0 1 5 5] >>",
        "<< /ShadingType 2 /ColorSpace /DeviceGray /Coords [0 0 100 0] /Extend [true true] /Background [0.5]"
        " /Function " + ramp + " >>",
        "<< /ShadingType 3 /ColorSpace /DeviceGray /Coords [50 50 5 60 60 40] /Extend [true true] /Function " + ramp
            + " >>",
        "<< /ShadingType 1 /ColorSpace /DeviceGray /Domain [0 1 0 1] /Matrix [100 0 0 100 0 0] /Function"
        " << /FunctionType 2 /Domain [0 1] /C0 [0] /C1 [1] /N 2 >> >>",
    };
    std::string out = "%PDF-1.4\n";
    std::vector<std::size_t> offsets;
    for (std::size_t i = 0; i < objects.size(); ++i) {
        // Taken before the append, so it points at the first digit of the object number; the first
        // object starts at 9, the length of the header line.
        offsets.push_back(out.size());
        out += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    std::size_t xref = out.size();
    // One more than the number of objects, since entry 0 is the head of the free list: 13 objects
    // give a count of 14, and the trailer's Size must agree.
    out += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (std::size_t offset : offsets) {
        char line[32];
        // A cross-reference entry is exactly 20 bytes: ten digits, a space, five digits, a space,
        // the letter n, a space and a newline. Readers may seek by that width, so the space before
        // the newline has to stay.
        std::snprintf(line, sizeof line, "%010zu 00000 n \n", offset);
        out += line;
    }
    out += "trailer\n<< /Size " + std::to_string(objects.size() + 1) + " /Root 1 0 R >>\nstartxref\n"
        + std::to_string(xref) + "\n%%EOF\n";
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Longer inputs are dropped before the document is built, which bounds the content stream to
    // be parsed.
    if (size > 4096)
        return 0;
    std::string bytes = document(data, size);
    auto opened = platform::graphics::PdfDocument::create(platform::graphics::DataProvider::withCopy(
        {reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()}));
    if (!opened)
        return 0;
    try {
        PDFReference reference(nullptr, opened->get());
        PDFPage* page = reference.GetCatalog()->GetPage(1);
        RecordingDevice device;
        // The input's length picks the device mode, so no content byte is spent on it: 5 bytes
        // turn drawChars on, 4 turn it off.
        device.drawChars = size % 2 == 1;
        Gfx gfx(&device, page, nullptr, 1, nullptr);
        // Enough for every operator family, small enough that a replay stays quick.
        gfx.setOperatorBudget(20000);
        // Errors raised while drawing end here, with gfx, device and reference still alive, so
        // these are then destroyed by leaving their scope in the normal way. The outer handler
        // covers opening the catalog and page and setting up the interpreter.
        try {
            gfx.display(page->GetContents(), 0);
        } catch (const PrefilterError&) {
        }
    } catch (const PrefilterError&) {
    }
    return 0;
}
