// Pages per second through the whole rewrite, with photo enhancement and red-eye correction on through
// the photo stand-in, as a job that asks for them runs; against poppler drawing the same pages at 72 dpi
// in the same run. The "ratio" counter is the rewrite's processor time over poppler's. Two documents: 10
// pages of mixed marks (embedded-font text, vector art, two photos a page), and 100 pages of a real text
// in three faces as a desktop program prints it.
//
// Each glyph of a font is written once, as a glyph of a font of the new document, and shown by its code
// wherever it stands; a photo drawn again is written once, the red-eye binding is made once a job, and
// 32-bit pixels are converted by whole rows. Glyph outlines written at every use made the long text's
// rewrite about a hundred times its size and took a quarter of a second a page.
#include "interface/CNVPDFtoPDF.h"

#include "../tests/LongTextDocument.h"

#include <driver/utility/UPlatformRef.h>

#include <platform/core/SystemRoot.h>
#include <platform/core/Value.h>
#include <platform/graphics/BitmapContext.h>
#include <platform/graphics/ColorSpace.h>
#include <platform/graphics/DataProvider.h>
#include <platform/graphics/PdfDocument.h>
#include <platform/graphics/PdfPage.h>
#include <platform/graphics/PixelFormat.h>

#include <testing/ThreadTime.h>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace fs = std::filesystem;
namespace pg = platform::graphics;

namespace {

constexpr int kPages = 10;

std::string stream(const std::string& data, const std::string& entries = "")
{
    return "<< /Length " + std::to_string(data.size()) + " " + entries + " >>\nstream\n" + data + "\nendstream";
}

std::string document()
{
    std::ifstream in(std::string(SUITE_SOURCE_DIR) + "/platform/graphics/tests/data/fonts/tiny.ttf", std::ios::binary);
    const std::string font {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::string photo;
    for (int i = 0; i < 120 * 80; ++i)
        photo += {char(i % 251), char((i / 7) % 253), char((i / 13) % 255)};
    std::map<int, std::string> objects;
    std::string kids;
    for (int p = 0; p < kPages; ++p)
        kids += std::to_string(10 + 2 * p) + " 0 R ";
    objects[1] = "<< /Type /Catalog /Pages 2 0 R >>";
    objects[2] = "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(kPages)
        + " /MediaBox [0 0 595 842] /Resources << /Font << /F1 3 0 R >> /XObject << /P 5 0 R >> >> >>";
    objects[3] = "<< /Type /Font /Subtype /TrueType /BaseFont /ABCDEF+Tiny /FirstChar 65 /LastChar 66 /Widths [600 600] "
                 "/FontDescriptor << /Type /FontDescriptor /FontName /ABCDEF+Tiny /Flags 32 /FontFile2 4 0 R >> >>";
    objects[4] = stream(font);
    objects[5] = stream(photo, "/Type /XObject /Subtype /Image /Width 120 /Height 80 /ColorSpace /DeviceRGB /BitsPerComponent 8");
    std::string content = "BT /F1 12 Tf 40 800 Td 14 TL";
    for (int line = 0; line < 40; ++line)
        content += " (ABABBABAABABABBBAABA) '";
    content += " ET 0 0 1 RG 2 w";
    for (int i = 0; i < 30; ++i)
        content += " " + std::to_string(40 + 15 * i) + " 100 m " + std::to_string(60 + 15 * i) + " 200 " + std::to_string(80 + 15 * i)
            + " 50 " + std::to_string(100 + 15 * i) + " 150 c S";
    content += " 1 0 0 rg 300 300 200 100 re f q 240 0 0 160 40 250 cm /P Do Q q 160 0 0 100 320 450 cm /P Do Q";
    for (int p = 0; p < kPages; ++p) {
        objects[10 + 2 * p] = "<< /Type /Page /Parent 2 0 R /Contents " + std::to_string(11 + 2 * p) + " 0 R >>";
        objects[11 + 2 * p] = stream(content);
    }
    std::string out = "%PDF-1.4\n";
    const int last = objects.rbegin()->first;
    std::vector<std::size_t> offsets(std::size_t(last) + 1, 0);
    for (const auto& [number, body] : objects) {
        offsets[std::size_t(number)] = out.size();
        out += std::to_string(number) + " 0 obj\n" + body + "\nendobj\n";
    }
    const std::size_t xref = out.size();
    out += "xref\n0 " + std::to_string(last + 1) + "\n0000000000 65535 f \n";
    for (int i = 1; i <= last; ++i) {
        char line[32];
        std::snprintf(line, sizeof line, "%010zu 00000 %c \n", offsets[std::size_t(i)], offsets[std::size_t(i)] ? 'n' : 'f');
        out += line;
    }
    out += "trailer\n<< /Size " + std::to_string(last + 1) + " /Root 1 0 R >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
    return out;
}

// A system root with the queue's PPD and the photo stand-in where it names it, as the library's job data
// reads them.
struct Job {
    fs::path root;
    std::string ppd;
    std::optional<platform::ScopedSystemRoot> systemRoot;
    platform::Value settings = platform::Value::dictionary({{"ColorManagement", 1}, {"FixRedEye", 1},
        {"ObjectDistinction", 0}, {"GlintTone", 1}, {"GlintFilter", 1}, {"GlintGain", 1}, {"GlintDigitalCamera", 0},
        {"GlintBeautifulSkin", 0}, {"HalftoneGamma", 18}, {"MediaID", 1}, {"InputResolutionH", 720},
        {"InputResolutionV", 720}, {"NVRotate180", 0}, {"Nup", 0}});
    Job()
    {
        std::string pattern = (fs::temp_directory_path() / "lumisift-bench-XXXXXX").string();
        root = mkdtemp(pattern.data());
        systemRoot.emplace(root);
        const fs::path framework = root / "Library/Printers/NORVO/Dropline2/Glint/Imagelift.framework/Contents";
        fs::create_directories(framework / "MacOS");
        std::ofstream(framework / "Info.plist") << "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict>"
                                                   "<key>CFBundleExecutable</key><string>Imagelift.so</string></dict></plist>";
        fs::copy_file(LUMISIFT_IMAGELIFT_CODE, framework / "MacOS/Imagelift.so", fs::copy_options::overwrite_existing);
        std::ofstream(root / "queue.ppd") << "*PPD-Adobe: \"4.3\"\n*NVIJGlintFrameworkName: \"Imagelift.framework\"\n"
                                             "*NVIJGlintVersion: \"14\"\n*NVIJQOTModuleName: \"FaceFinder.bundle\"\n";
        ppd = "PPD=" + (root / "queue.ppd").string();
    }
    ~Job()
    {
        systemRoot.reset();
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }
    bool rewrite(const std::string& pdf)
    {
        std::string queue = "Model_7", id = "1", user = "user", title = "title", copies = "1", options = "";
        char* argv[] = {queue.data(), id.data(), user.data(), title.data(), copies.data(), options.data(), nullptr};
        char* envp[] = {ppd.data(), nullptr};
        CNVPDFtoPDF converter;
        return converter.OnInitialize(6, argv, envp, nullptr, UPlatformRef::Borrow(settings), pdf.size(),
                   reinterpret_cast<const unsigned char*>(pdf.data()))
                == kDriverNoErr
            && converter.PrintOut() == kDriverNoErr;
    }
};

double popplerSeconds(const pg::PdfDocument& pdf)
{
    const double start = threadSeconds();
    for (std::size_t number = 1; number <= pdf.pageCount(); ++number) {
        auto page = pdf.page(number);
        pg::Rect box = page->box(pg::PdfBox::Media);
        std::vector<std::uint8_t> pixels(std::size_t(box.width) * std::size_t(box.height) * 4, 0xFF);
        auto bitmap = pg::BitmapContext::create(pixels.data(), std::uint32_t(box.width), std::uint32_t(box.height), 8,
            std::uint32_t(box.width) * 4, pg::ColorSpace::deviceRGB(),
            std::uint32_t(pg::AlphaInfo::PremultipliedFirst) | pg::ByteOrder::Little32);
        if (bitmap)
            (*bitmap)->drawPdfPage(*page);
        benchmark::DoNotOptimize(pixels.data());
    }
    return threadSeconds() - start;
}

void rewriteAgainstPoppler(benchmark::State& state, const std::string& pdf)
{
    auto parsed = pg::PdfDocument::create(pg::DataProvider::withCopy(
        std::vector<std::uint8_t>(pdf.begin(), pdf.end())));
    if (!parsed) {
        state.SkipWithError("the benchmark's document does not parse");
        return;
    }
    const double pages = double((*parsed)->pageCount());
    Job job;
    double rewriteTime = 0, popplerTime = 0;
    for (auto _ : state) {
        const double start = threadSeconds();
        if (!job.rewrite(pdf)) {
            state.SkipWithError("the rewrite failed");
            return;
        }
        rewriteTime += threadSeconds() - start;
        popplerTime += popplerSeconds(**parsed);
    }
    state.counters["pages_per_second"] = rewriteTime > 0 ? double(state.iterations()) * pages / rewriteTime : 0;
    state.counters["poppler_pages_per_second"] = popplerTime > 0 ? double(state.iterations()) * pages / popplerTime : 0;
    state.counters["ratio"] = popplerTime > 0 ? rewriteTime / popplerTime : 0;
}

void BM_RewriteAgainstPoppler(benchmark::State& state) { rewriteAgainstPoppler(state, document()); }

void BM_LongTextRewriteAgainstPoppler(benchmark::State& state)
{
    const auto text = long_text::document(100);
    if (!text) {
        state.SkipWithError("the text or its faces are not installed");
        return;
    }
    rewriteAgainstPoppler(state, std::string(text->begin(), text->end()));
}

} // namespace

BENCHMARK(BM_RewriteAgainstPoppler)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LongTextRewriteAgainstPoppler)->Unit(benchmark::kMillisecond);
