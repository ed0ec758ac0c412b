// The rewrite over the PDFs that the distribution's documentation and printing packages install, found
// when the tests are listed, one test each: no crash or sanitizer report, and every page comes out with
// its box and turn as the platform's reader (qpdf) sees them in the input. None where none are installed.
#include "LumisiftJob.h"
#include "../RenderedPage.h"

#include <platform/graphics/PdfPage.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>

using namespace lumisift_test;

namespace {

namespace pg = platform::graphics;

// A bounded sample, so a machine with many documents still runs the test in a short time.
std::vector<fs::path> installedDocuments()
{
    constexpr std::size_t kMaxDocuments = 24;
    constexpr std::uintmax_t kMaxSize = 4u << 20;
    std::vector<fs::path> found;
    for (const char* folder : {"/usr/share/doc", "/usr/share/cups/data", "/usr/share/ghostscript"}) {
        std::error_code ec;
        for (auto it = fs::recursive_directory_iterator(folder, fs::directory_options::skip_permission_denied, ec);
             !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
            if (it->is_regular_file(ec) && it->path().extension() == ".pdf" && it->file_size(ec) <= kMaxSize)
                found.push_back(it->path());
        }
    }
    std::sort(found.begin(), found.end());
    if (found.size() > kMaxDocuments)
        found.resize(kMaxDocuments);
    return found;
}

std::vector<std::uint8_t> readBytes(const fs::path& path)
{
    std::string text = test_support::readFile(path);
    return {text.begin(), text.end()};
}

// A test's name from its document's place in the sample and its file name.
std::string documentName(const testing::TestParamInfo<fs::path>& info)
{
    std::string name = std::to_string(info.index) + "_";
    for (char c : info.param.stem().string())
        name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return name;
}

class RealDocuments : public testing::TestWithParam<fs::path> {};

} // namespace

GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(RealDocuments);
INSTANTIATE_TEST_SUITE_P(Installed, RealDocuments, testing::ValuesIn(installedDocuments()), documentName);

TEST_P(RealDocuments, RewriteKeepsEveryPageBoxAndTurn)
{
    const fs::path& path = GetParam();
    LumisiftJob job;
    platform::Value settings = photoSettings();
    const std::vector<std::uint8_t> bytes = readBytes(path);
    auto input = pg::PdfDocument::create(pg::DataProvider::withCopy(bytes));
    if (!input)
        return;
    Conversion result = job.convert(bytes, settings);
    if (result.initialized != 0)
        return;
    // A document the prefilter refuses prints from its own bytes; that is a valid outcome here.
    if (result.converted != 0)
        return;
    auto output = result.document();
    ASSERT_TRUE(output);
    ASSERT_EQ(output->pageCount(), (*input)->pageCount());
    for (std::size_t number = 1; number <= output->pageCount(); ++number) {
        SCOPED_TRACE(number);
        auto in = (*input)->page(number);
        auto out = output->page(number);
        pg::Rect box = in->box(pg::PdfBox::Media);
        const bool turned = in->rotation() % 180 != 0;
        pg::Rect written = out->box(pg::PdfBox::Media);
        EXPECT_NEAR(written.width, turned ? box.height : box.width, 1);
        EXPECT_NEAR(written.height, turned ? box.width : box.height, 1);
        EXPECT_EQ(out->rotation(), 0);
    }
    // The first page still carries about the ink of the input (text and art intact), drawn by poppler.
    const auto ink = [](const RenderedPage& page) {
        std::size_t dark = 0;
        for (std::uint32_t y = 0; y < page.height; ++y)
            for (std::uint32_t x = 0; x < page.width; ++x) {
                RenderedPage::Rgb c = page.at(x, y);
                dark += c.r + c.g + c.b < 384 ? 1 : 0;
            }
        return dark;
    };
    const std::size_t before = ink(RenderedPage::of(*(*input)->page(1)));
    const std::size_t after = ink(RenderedPage::of(*output->page(1)));
    EXPECT_GE(double(after), 0.5 * double(before));
    EXPECT_LE(double(after), 1.5 * double(before) + 50);
}
