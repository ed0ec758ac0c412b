// The PDFs that the distribution's documentation and printing packages install, printed two pages per
// sheet through the filter program: the composition, the raster and the printer-command stage finish
// every job, one sheet for each two pages, with no sanitizer or leak report from the process.
#include "FilterSandbox.h"

#include <platform/graphics/DataProvider.h>
#include <platform/graphics/PdfDocument.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>

using namespace pipeline_test;

namespace {

// A bounded sample, so a machine with many documents still runs the test in a short time.
std::vector<fs::path> installedDocuments()
{
    constexpr std::size_t kMaxDocuments = 12;
    constexpr std::uintmax_t kMaxSize = 1u << 20;
    std::vector<fs::path> found;
    for (const char* folder : {"/usr/share/doc", "/usr/share/cups/data"}) {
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

std::string documentName(const testing::TestParamInfo<fs::path>& info)
{
    std::string name = std::to_string(info.index) + "_";
    for (char c : info.param.stem().string())
        name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return name;
}

class QuillrunRealDocuments : public testing::TestWithParam<fs::path> {};

} // namespace

GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(QuillrunRealDocuments);
INSTANTIATE_TEST_SUITE_P(Installed, QuillrunRealDocuments, testing::ValuesIn(installedDocuments()), documentName);

TEST_P(QuillrunRealDocuments, PrintsTwoPagesPerSheet)
{
    std::ifstream in(GetParam(), std::ios::binary);
    const std::vector<std::uint8_t> bytes {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    auto document = platform::graphics::PdfDocument::create(platform::graphics::DataProvider::withCopy(bytes));
    if (!document)
        return;
    FilterSandbox sandbox;
    const fs::path pdf = sandbox.writePdf(bytes);
    FilterRun run = sandbox.run({"42", "user", "title", "1",
        "com.apple.print.PrintSettings.PMLayoutRows=2 com.apple.print.PrintSettings.PMLayoutColumns=1", pdf.string()});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    const std::size_t sheets = ((*document)->pageCount() + 1) / 2;
    EXPECT_NE(run.err.find("PAGE: " + std::to_string(sheets) + " 1\n"), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find("PAGE: " + std::to_string(sheets + 1) + " 1\n"), std::string::npos) << run.err;
}
