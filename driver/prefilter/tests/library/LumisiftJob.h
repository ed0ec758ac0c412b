// A prefilter job as the filter runs it: a sandbox system root with the queue's PPD and, when asked, the
// photo-enhancement stand-in laid out where the PPD names it; the real Lumisift.framework loaded from the
// build and driven through its four exported functions.
#pragma once

#include <testing/driver/TestSupport.h>

#include <lumisift/SLumisiftParameter.h>

#include <platform/core/DynamicLibrary.h>
#include <platform/core/PropertyList.h>
#include <platform/core/Value.h>
#include <platform/graphics/DataProvider.h>
#include <platform/graphics/PdfDocument.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace lumisift_test {

namespace fs = std::filesystem;

inline const std::string kImageliftFolder = "/Library/Printers/NORVO/Dropline2/Glint/Imagelift.framework";

inline std::string ppdText(const std::string& extra = "", const std::string& glintVersion = "14")
{
    return "*PPD-Adobe: \"4.3\"\n*FormatVersion: \"4.3\"\n*FileVersion: \"1.0\"\n*LanguageVersion: English\n"
           "*LanguageEncoding: ISOLatin1\n*PCFileName: \"MODEL7.PPD\"\n*Manufacturer: \"NORVO\"\n"
           "*Product: \"(NORVO Model 7)\"\n*ModelName: \"NORVO Model 7\"\n*NickName: \"NORVO Model 7\"\n"
           "*NVIJDriverBasePath: \"/Library/Printers/NORVO/Dropline2\"\n"
           "*NVIJGlintFrameworkName: \"Imagelift.framework\"\n*NVIJGlintVersion: \"" + glintVersion + "\"\n"
           "*NVIJQOTModuleName: \"FaceFinder.bundle\"\n*NVIJGlintResourceName: \"GlintResource\"\n"
        + extra;
}

// Settings that switch on enhancement and red-eye correction, everything the photo passes read given.
inline platform::Value photoSettings()
{
    return platform::Value::dictionary({{"ColorManagement", 1}, {"FixRedEye", 1}, {"ObjectDistinction", 0},
        {"GlintTone", 1}, {"GlintFilter", 1}, {"GlintGain", 1}, {"GlintDigitalCamera", 0}, {"GlintBeautifulSkin", 0},
        {"HalftoneGamma", 18}, {"MediaID", 1}, {"InputResolutionH", 72}, {"InputResolutionV", 72}, {"NVRotate180", 0},
        {"Nup", 0}});
}

inline void installFramework(const test_support::Sandbox& sandbox, const std::string& folder, const std::string& name,
    const std::string& identifier, const fs::path& code)
{
    sandbox.writeFile(folder + "/Contents/Info.plist",
        "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>CFBundleIdentifier</key><string>" + identifier
            + "</string><key>CFBundleExecutable</key><string>" + name + ".so</string></dict></plist>");
    sandbox.makeFolder(folder + "/Contents/MacOS");
    fs::copy_file(code, sandbox.host(folder + "/Contents/MacOS/" + name + ".so"), fs::copy_options::overwrite_existing);
}

// The four functions of the built library; loaded once and kept for the process.
struct LumisiftLibrary {
    LumisiftInitializeProc initialize = nullptr;
    LumisiftConvertProc convert = nullptr;
    LumisiftGetPDFDataProc getPDFData = nullptr;
    LumisiftTerminateProc terminate = nullptr;

    static LumisiftLibrary& shared()
    {
        static LumisiftLibrary library = [] {
            LumisiftLibrary loaded;
            auto code = platform::DynamicLibrary::open(std::string(LUMISIFT_FRAMEWORK) + "/Contents/MacOS/Lumisift.so");
            EXPECT_TRUE(code.isLoaded()) << code.error();
            loaded.initialize = code.function<LumisiftInitializeProc>("Lumisift_Initialize");
            loaded.convert = code.function<LumisiftConvertProc>("Lumisift_Convert");
            loaded.getPDFData = code.function<LumisiftGetPDFDataProc>("Lumisift_GetPDFData");
            loaded.terminate = code.function<LumisiftTerminateProc>("Lumisift_Terminate");
            code.release();
            return loaded;
        }();
        return library;
    }
};

struct Conversion {
    int initialized = -1, converted = -1, fetched = -1;
    std::vector<std::uint8_t> pdf;
    // A rewritten page draws its text as outlines; a page printed as it stands keeps its fonts.
    bool keepsFonts() const
    {
        const std::string bytes(pdf.begin(), pdf.end());
        return bytes.find("/BaseFont") != std::string::npos;
    }
    platform::Ref<platform::graphics::PdfDocument> document() const
    {
        auto opened = platform::graphics::PdfDocument::create(platform::graphics::DataProvider::withCopy(pdf));
        return opened ? *opened : platform::Ref<platform::graphics::PdfDocument>();
    }
};

class LumisiftJob {
public:
    explicit LumisiftJob(bool withImagelift = true, const std::string& ppdExtra = "", const std::string& glintVersion = "14")
    {
        m_sandbox.writeFile("/queue.ppd", ppdText(ppdExtra, glintVersion));
        if (withImagelift)
            installFramework(m_sandbox, kImageliftFolder, "Imagelift", "com.norvo.print.Imagelift", LUMISIFT_IMAGELIFT_CODE);
        m_environment = {"PPD=" + m_sandbox.host("/queue.ppd").string()};
    }
    const test_support::Sandbox& sandbox() const { return m_sandbox; }
    // The photo framework of this code in place of the stand-in, with its "Imagelift.plist" when given.
    void installImagelift(const fs::path& code, const std::string& plist = "")
    {
        installFramework(m_sandbox, kImageliftFolder, "Imagelift", "com.norvo.print.Imagelift", code);
        if (!plist.empty())
            m_sandbox.writeFile(kImageliftFolder + "/Contents/Resources/Imagelift.plist", plist);
    }
    // The convert-manager stand-in in the driver's libraries folder, answering with these settings. Its
    // code is copied once: a loaded library's file is never overwritten.
    void installConvertManager(const platform::Value& filterParameter)
    {
        auto plist = platform::PropertyList::write(platform::Value::dictionary({{"FilterParameter", filterParameter}}),
            platform::PropertyListFormat::Xml);
        installConvertManagerFile(plist ? *plist : std::string());
    }
    // The same with the stand-in's whole property list.
    void installConvertManagerFile(const std::string& plist)
    {
        const std::string folder = "/Library/Printers/NORVO/Dropline2/Libraries/Morphane.framework";
        if (!fs::exists(m_sandbox.host(folder + "/Contents/MacOS/Morphane.so")))
            installFramework(m_sandbox, folder, "Morphane", "com.norvo.print.framework.Morphane", LUMISIFT_CONVERT_MANAGER_CODE);
        m_sandbox.writeFile(folder + "/Contents/Resources/Morphane.plist", plist);
    }

    // In-memory mode, as the filter calls it (an empty PDF is handed over as bytes of length 0), with the
    // job's options argument.
    Conversion convert(const std::vector<std::uint8_t>& pdf, const platform::Value& settings = photoSettings(),
        const std::string& options = "")
    {
        LumisiftLibrary& library = LumisiftLibrary::shared();
        std::vector<std::string> arguments = {"Model_7", "12", "user", "title", "1", options};
        std::vector<char*> argv, envp;
        for (auto& a : arguments)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        for (auto& e : m_environment)
            envp.push_back(e.data());
        envp.push_back(nullptr);
        SLumisiftParameter parameter {};
        parameter.argumentCount = std::uint32_t(arguments.size());
        parameter.argumentVector = argv.data();
        parameter.environmentVector = envp.data();
        parameter.pdfLength = pdf.size();
        static const std::uint8_t none = 0;
        parameter.pdfBytes = pdf.empty() ? &none : pdf.data();
        parameter.printSetting = settings.isNull() ? nullptr : settings.object();
        Conversion result;
        void* handle = nullptr;
        result.initialized = library.initialize(&parameter, &handle);
        if (result.initialized != 0)
            return result;
        result.converted = library.convert(handle);
        const void* data = nullptr;
        result.fetched = library.getPDFData(handle, &data);
        if (result.fetched == 0 && data) {
            platform::Value value = platform::Value::retained(const_cast<platform::Object*>(static_cast<const platform::Object*>(data)));
            if (value.isData()) {
                auto bytes = value.asData();
                result.pdf.assign(bytes.begin(), bytes.end());
            }
        }
        EXPECT_EQ(library.terminate(handle), 0);
        return result;
    }

private:
    test_support::Sandbox m_sandbox;
    std::vector<std::string> m_environment;
};

} // namespace lumisift_test
