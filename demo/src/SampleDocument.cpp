// A small PDF written by hand: the objects, their offsets and the cross-reference table.
#include <demo/SampleDocument.h>

#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace suite_demo {

namespace {

constexpr int kPictureWidth = 240;
constexpr int kPictureHeight = 180;

std::string deflated(const std::vector<std::uint8_t>& bytes)
{
    uLongf size = compressBound(static_cast<uLong>(bytes.size()));
    std::string out(size, '\0');
    if (compress2(reinterpret_cast<Bytef*>(out.data()), &size, bytes.data(), static_cast<uLong>(bytes.size()), 9) != Z_OK)
        return {};
    out.resize(size);
    return out;
}

std::string stream(const std::string& dictionary, const std::string& data)
{
    return "<< " + dictionary + " /Length " + std::to_string(data.size()) + " >>\nstream\n" + data + "\nendstream";
}

// A PDF of the objects, numbered from 1 (the first is the catalog), with its cross-reference table.
std::string documentOf(const std::vector<std::string>& objects)
{
    std::string pdf = "%PDF-1.4\n%\xe2\xe3\xcf\xd3\n";
    std::vector<std::size_t> offsets;
    for (std::size_t index = 0; index < objects.size(); ++index) {
        offsets.push_back(pdf.size());
        pdf += std::to_string(index + 1) + " 0 obj\n" + objects[index] + "\nendobj\n";
    }
    const std::size_t table = pdf.size();
    pdf += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (std::size_t offset : offsets) {
        char entry[24];
        std::snprintf(entry, sizeof entry, "%010zu 00000 n \n", offset);
        pdf += entry;
    }
    pdf += "trailer\n<< /Size " + std::to_string(objects.size() + 1) + " /Root 1 0 R >>\nstartxref\n"
        + std::to_string(table) + "\n%%EOF\n";
    return pdf;
}

std::string textPage()
{
    std::string content = "BT /F1 22 Tf 24 380 Td (Printing end to end) Tj ET\n";
    const char* lines[] = {"A page sent from an application", "goes through the scheduler, the", "filter, the halftoning and the",
        "command stream to the printer.", "", "Each page comes out as dots of", "ink, band after band, in order."};
    double y = 330;
    for (const char* line : lines) {
        content += "BT /F1 13 Tf 24 " + std::to_string(y) + " Td (" + line + ") Tj ET\n";
        y -= 20;
    }
    content += "0 0 0 rg 24 60 240 6 re f\n";
    return content;
}

std::string gradientPage()
{
    // A grey ramp from white to black and a colour ramp below it, each as an axial shading.
    return "q 24 250 240 140 re W n /Grey sh Q\nq 24 60 240 140 re W n /Colour sh Q\n";
}

std::string picturePage()
{
    return "q 240 0 0 180 24 96 cm /Photo Do Q\n";
}

} // namespace

std::vector<std::uint8_t> samplePicture(int width, int height)
{
    std::vector<std::uint8_t> pixels;
    pixels.reserve(static_cast<std::size_t>(width) * height * 3);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const double u = double(x) / width, v = double(y) / height;
            // Sky, a sun, two hills and a lake: smooth areas, edges and a highlight.
            double r = 90 + 120 * v, g = 150 + 80 * v, b = 235;
            if (std::hypot(u - 0.75, v - 0.25) < 0.09)
                r = 255, g = 230, b = 120;
            const double hill = 0.55 + 0.08 * std::sin(u * 7.0) - 0.1 * u;
            if (v > hill)
                r = 40 + 40 * u, g = 110 + 60 * (v - hill), b = 40;
            if (v > 0.82)
                r = 30, g = 70 + 40 * std::sin(u * 40.0 + v * 20.0), b = 120;
            pixels.push_back(static_cast<std::uint8_t>(std::clamp(r, 0.0, 255.0)));
            pixels.push_back(static_cast<std::uint8_t>(std::clamp(g, 0.0, 255.0)));
            pixels.push_back(static_cast<std::uint8_t>(std::clamp(b, 0.0, 255.0)));
        }
    return pixels;
}

std::string sampleDocument()
{
    const std::string size = "[0 0 " + std::to_string(int(kSamplePageWidth)) + " " + std::to_string(int(kSamplePageHeight)) + "]";
    std::vector<std::string> objects = {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R 4 0 R 5 0 R] /Count 3 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox " + size + " /Resources << /Font << /F1 9 0 R >> >> /Contents 6 0 R >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox " + size + " /Resources << /Shading << /Grey 10 0 R /Colour 11 0 R >> >>"
            " /Contents 7 0 R >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox " + size + " /Resources << /XObject << /Photo 12 0 R >> >> /Contents 8 0 R >>",
        stream("", textPage()),
        stream("", gradientPage()),
        stream("", picturePage()),
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
        "<< /ShadingType 2 /ColorSpace /DeviceGray /Coords [24 0 264 0] /Extend [true true]"
            " /Function << /FunctionType 2 /Domain [0 1] /C0 [1] /C1 [0] /N 1 >> >>",
        "<< /ShadingType 2 /ColorSpace /DeviceRGB /Coords [24 0 264 0] /Extend [true true]"
            " /Function << /FunctionType 2 /Domain [0 1] /C0 [0 1 1] /C1 [1 0 0.4] /N 1 >> >>",
        stream("/Type /XObject /Subtype /Image /Width " + std::to_string(kPictureWidth) + " /Height "
                + std::to_string(kPictureHeight) + " /ColorSpace /DeviceRGB /BitsPerComponent 8 /Filter /FlateDecode",
            deflated(samplePicture(kPictureWidth, kPictureHeight))),
    };
    return documentOf(objects);
}

} // namespace suite_demo

namespace suite_demo {

namespace {

bool insideEllipse(double x, double y, double cx, double cy, double rx, double ry)
{
    const double dx = (x - cx) / rx, dy = (y - cy) / ry;
    return dx * dx + dy * dy <= 1;
}

} // namespace

std::vector<std::uint8_t> portraitPicture()
{
    std::vector<std::uint8_t> pixels;
    pixels.reserve(std::size_t(kPortraitWidth) * kPortraitHeight * 3);
    for (int y = 0; y < kPortraitHeight; ++y)
        for (int x = 0; x < kPortraitWidth; ++x) {
            const double px = x + 0.5, py = y + 0.5;
            // A soft background, a face with two eyes whose pupils the flash lit red, a mouth, and a red
            // scarf: the scarf is red as well, but no eye.
            double r = 70 + 40 * py / kPortraitHeight, g = 110 + 50 * px / kPortraitWidth, b = 150;
            if (insideEllipse(px, py, 150, 105, 68, 88))
                r = 215, g = 165, b = 130;
            for (const PictureBox& eye : {kLeftEye, kRightEye}) {
                const double cx = eye.x + eye.width / 2, cy = eye.y + eye.height / 2;
                if (insideEllipse(px, py, cx, cy, 16, 10))
                    r = 240, g = 240, b = 235;
                if (insideEllipse(px, py, cx, cy, eye.width / 2, eye.height / 2))
                    r = 225, g = 35, b = 40;
            }
            if (insideEllipse(px, py, 150, 155, 22, 7))
                r = 160, g = 90, b = 90;
            if (py >= kScarf.y && py < kScarf.y + kScarf.height)
                r = 210, g = 30 + 10 * std::sin(px / 9), b = 45;
            pixels.push_back(std::uint8_t(std::clamp(r, 0.0, 255.0)));
            pixels.push_back(std::uint8_t(std::clamp(g, 0.0, 255.0)));
            pixels.push_back(std::uint8_t(std::clamp(b, 0.0, 255.0)));
        }
    return pixels;
}

std::string photoDocument()
{
    const std::string size = "[0 0 " + std::to_string(int(kSamplePageWidth)) + " " + std::to_string(int(kSamplePageHeight)) + "]";
    const std::string place = std::to_string(kPortraitPlace.width) + " 0 0 " + std::to_string(kPortraitPlace.height) + " "
        + std::to_string(kPortraitPlace.x) + " " + std::to_string(kSamplePageHeight - kPortraitPlace.y - kPortraitPlace.height);
    const std::vector<std::string> objects = {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox " + size + " /Resources << /XObject << /Portrait 5 0 R >> >> /Contents 4 0 R >>",
        // A frame around the photo and a grey strip below it: the vector art the passes leave alone.
        stream("", "0.2 0.2 0.2 RG 2 w 20 " + std::to_string(kSamplePageHeight - kPortraitPlace.y - kPortraitPlace.height - 4)
                + " 248 188 re S\n0.5 g 24 60 240 30 re f\nq " + place + " cm /Portrait Do Q\n"),
        stream("/Type /XObject /Subtype /Image /Width " + std::to_string(kPortraitWidth) + " /Height "
                + std::to_string(kPortraitHeight) + " /ColorSpace /DeviceRGB /BitsPerComponent 8 /Filter /FlateDecode",
            deflated(portraitPicture())),
    };
    return documentOf(objects);
}

} // namespace suite_demo
