// Hostile PDFs through the whole rewrite, PDF in and PDF out, as a job hands them over: job data, pass
// modes with photo enhancement and red-eye correction, pass one and the photo passes through the
// photo-enhancement stand-in, and the PDF writer; the output is parsed again.
#include "interface/CNVPDFtoPDF.h"

#include <driver/utility/UPlatformRef.h>

#include <platform/core/SystemRoot.h>
#include <platform/core/Value.h>
#include <platform/graphics/DataProvider.h>
#include <platform/graphics/PdfDocument.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <optional>
#include <vector>

namespace fs = std::filesystem;

namespace {

// A system root with the queue's PPD and the stand-in laid out where the PPD names it; made once.
struct Sandbox {
    fs::path root;
    std::string ppdVariable;
    platform::Value settings;
    std::optional<platform::ScopedSystemRoot> systemRoot;

    Sandbox()
    {
        std::string pattern = (fs::temp_directory_path() / "lumisift-fuzz-XXXXXX").string();
        root = mkdtemp(pattern.data());
        systemRoot.emplace(root);
        fs::path framework = root / "Library/Printers/NORVO/Dropline2/Glint/Imagelift.framework/Contents";
        fs::create_directories(framework / "MacOS");
        std::ofstream(framework / "Info.plist") << "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict>"
                                                   "<key>CFBundleExecutable</key><string>Imagelift.so</string></dict></plist>";
        fs::copy_file(LUMISIFT_IMAGELIFT_CODE, framework / "MacOS/Imagelift.so", fs::copy_options::overwrite_existing);
        std::ofstream(root / "queue.ppd") << "*PPD-Adobe: \"4.3\"\n*NVIJGlintFrameworkName: \"Imagelift.framework\"\n"
                                             "*NVIJGlintVersion: \"14\"\n*NVIJQOTModuleName: \"FaceFinder.bundle\"\n";
        ppdVariable = "PPD=" + (root / "queue.ppd").string();
        settings = platform::Value::dictionary({{"ColorManagement", 1}, {"FixRedEye", 1}, {"ObjectDistinction", 1},
            {"GlintTone", 1}, {"GlintFilter", 1}, {"GlintGain", 1}, {"GlintDigitalCamera", 0},
            {"GlintBeautifulSkin", 0}, {"HalftoneGamma", 18}, {"MediaID", 1}, {"InputResolutionH", 72},
            {"InputResolutionV", 72}, {"NVRotate180", 1}, {"Nup", 0}});
    }
    ~Sandbox()
    {
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }
};

Sandbox& sandbox()
{
    static Sandbox shared;
    return shared;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0 || size > (1 << 20))
        return 0;
    Sandbox& box = sandbox();
    std::string queue = "Model_7", job = "1", user = "user", title = "title", copies = "1", options = "";
    char* argv[] = {queue.data(), job.data(), user.data(), title.data(), copies.data(), options.data(), nullptr};
    char* envp[] = {box.ppdVariable.data(), nullptr};
    CNVPDFtoPDF converter;
    if (converter.OnInitialize(6, argv, envp, nullptr, UPlatformRef::Borrow(box.settings), size, data) != kDriverNoErr)
        return 0;
    if (converter.PrintOut() != kDriverNoErr)
        return 0;
    const void* converted = nullptr;
    if (converter.GetPDFData(&converted) == kDriverNoErr && converted) {
        platform::Value bytes = platform::Value::retained(const_cast<platform::Object*>(static_cast<const platform::Object*>(converted)));
        if (bytes.isData() && !bytes.asData().empty())
            (void)platform::graphics::PdfDocument::create(platform::graphics::DataProvider::withCopy(bytes.asData()));
    }
    return 0;
}
