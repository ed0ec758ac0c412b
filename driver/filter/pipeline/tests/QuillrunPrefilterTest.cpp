// The filter program as CUPS starts it, with the real prefilter library laid out in the driver folder
// (in place of the test module) and the photo-enhancement stand-in where the queue's PPD names it.
#include "FilterSandbox.h"

#include <testing/PdfFixture.h>

using namespace pipeline_test;

namespace {

const std::string kGlint = "/Library/Printers/NORVO/Dropline2/Glint/Imagelift.framework";

// The sandbox of the process tests with the real Lumisift and the settings that ask for its photo passes.
class PrefilterSandbox : public FilterSandbox {
public:
    PrefilterSandbox()
    {
        fs::copy_file(QUILLRUN_LUMISIFT_CODE, sandbox().host(kBase + "/Libraries/Lumisift.framework/Contents/MacOS/Lumisift.so"),
            fs::copy_options::overwrite_existing);
        sandbox().writeFile(kGlint + "/Contents/Info.plist",
            "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>CFBundleExecutable</key>"
            "<string>Imagelift.so</string></dict></plist>");
        sandbox().makeFolder(kGlint + "/Contents/MacOS");
        fs::copy_file(QUILLRUN_IMAGELIFT_CODE, sandbox().host(kGlint + "/Contents/MacOS/Imagelift.so"));
        std::string ppd = test_support::readFile(kData / "queue.ppd");
        ppd += "*NVIJGlintFrameworkName: \"Imagelift.framework\"\n*NVIJGlintVersion: \"14\"\n"
               "*NVIJQOTModuleName: \"FaceFinder.bundle\"\n";
        std::ofstream(root() / "queue.ppd", std::ios::binary | std::ios::trunc) << ppd;
        std::string plist = test_support::readFile(kData / "Morphane.plist");
        const std::string settings = "<key>FilterParameter</key>\n\t<dict>";
        plist.replace(plist.find(settings), settings.size(),
            settings
                + "<key>ColorManagement</key><integer>1</integer><key>FixRedEye</key><integer>1</integer>"
                  "<key>GlintTone</key><integer>1</integer><key>GlintFilter</key><integer>1</integer>"
                  "<key>GlintGain</key><integer>1</integer><key>GlintDigitalCamera</key><integer>0</integer>"
                  "<key>GlintBeautifulSkin</key><integer>0</integer><key>HalftoneGamma</key><integer>18</integer>"
                  "<key>MediaID</key><integer>1</integer>");
        setConvertManagerFixture(plist);
    }
};

std::string image(int w, int h, int bits, const std::string& space, const std::string& samples)
{
    return PdfFixture::stream(samples, "/Type /XObject /Subtype /Image /Width " + std::to_string(w) + " /Height "
            + std::to_string(h) + " /ColorSpace " + space + " /BitsPerComponent " + std::to_string(bits));
}

// A 40 x 40 page with a dark grey (120) 20 x 10 photo placed 1:1 at (10, 20) and, when asked, a black 1-bit
// 20 x 10 image at (10, 10), which the prefilter cannot take apart.
std::vector<std::uint8_t> whitePhotoPage(bool withOneBitImage)
{
    PdfFixture fixture;
    fixture.set(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    fixture.set(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 40 40] /Contents 4 0 R "
                   "/Resources << /XObject << /P 5 0 R /M 6 0 R >> >> >>");
    std::string content = "q 20 0 0 10 10 20 cm /P Do Q";
    if (withOneBitImage)
        content += " q 20 0 0 10 10 10 cm /M Do Q";
    fixture.set(4, PdfFixture::stream(content));
    fixture.set(5, image(20, 10, 8, "/DeviceRGB", std::string(20 * 10 * 3, '\x78')));
    fixture.set(6, image(20, 10, 1, "/DeviceGray", std::string(3 * 10, '\0')));
    return fixture.bytes();
}

} // namespace

TEST(QuillrunPrefilterTest, PrintsThePhotoEnhancedByTheRealPrefilter)
{
    PrefilterSandbox sandbox;
    fs::path pdf = sandbox.writePdf(whitePhotoPage(false));
    FilterRun run = sandbox.run({"42", "user", "title", "1", "", pdf.string()});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    // The stand-in's curve lifted the photo's grey to 133, which carries no ink: the printed page is the
    // rewritten one.
    EXPECT_EQ(run.trace, "JOB\nPAGE 1\nENDPAGE 1 rows=40 ink=0\nENDJOB\n") << run.err;
    EXPECT_EQ(printedStream(run.out, 40, 40).dotsPerSheet.size(), 1u);
}

TEST(QuillrunPrefilterTest, APDFThePrefilterCannotRewritePrintsUnconverted)
{
    PrefilterSandbox sandbox;
    fs::path pdf = sandbox.writePdf(whitePhotoPage(true));
    FilterRun run = sandbox.run({"42", "user", "title", "1", "", pdf.string()});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    // The photo's grey still carries ink beside the black image: the page printed is the job's own.
    EXPECT_EQ(run.trace, "JOB\nPAGE 1\nENDPAGE 1 rows=40 ink=400\nENDJOB\n") << run.err;
    EXPECT_EQ(printedStream(run.out, 40, 40).dotsPerSheet.size(), 1u);
}
