// The output colour space read from a received PDF's output intent. Input starting with "%PDF" is the
// whole received document; anything else is the embedded printer profile of a fixed document.
#include <driver/filter/pipeline/CPTEDataManager.h>
#include <driver/filter/raster/CPTEColorSpace.h>

#include <driver/utility/CCGDataProvider.h>
#include <driver/utility/CCGPDFDocument.h>
#include <driver/utility/UPlatformRef.h>

#include <platform/core/Value.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Builds a one-page PDF whose catalog leads through the output intent, object 4, to the profile
// stream, object 5. Arbitrary profile bytes thus reach the colour code inside a file whose
// structure and offsets are right.
std::vector<std::uint8_t> documentAround(const std::uint8_t* profile, std::size_t size)
{
    std::string stream = size ? std::string(reinterpret_cast<const char*>(profile), size) : std::string();
    // Position decides the object number: entry i is written as object i + 1, so reordering these
    // strings would break the references between them.
    const std::string objects[] = {
        "<< /Type /Catalog /Pages 2 0 R /OutputIntents [4 0 R] >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 20 10] >>",
        "<< /Type /OutputIntent /S /GTS_PDFX /DestOutputProfile 5 0 R >>",
        "<< /N 3 /Length " + std::to_string(size) + " >>\nstream\n" + stream + "\nendstream",
    };
    std::string pdf = "%PDF-1.4\n";
    std::string xref = "xref\n0 6\n0000000000 65535 f \n";
    for (int i = 0; i < 5; ++i) {
        char line[32];
        // The offset is taken before the object is appended, so object 1 gets 9, the length of the
        // header line. Each entry must be exactly 20 bytes, hence the space before the line break.
        std::snprintf(line, sizeof line, "%010zu 00000 n \n", pdf.size());
        xref += line;
        pdf += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    std::size_t start = pdf.size();
    pdf += xref + "trailer\n<< /Size 6 /Root 1 0 R >>\nstartxref\n" + std::to_string(start) + "\n%%EOF\n";
    return std::vector<std::uint8_t>(pdf.begin(), pdf.end());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The size test comes first, as comparing four bytes of a shorter input would read past its
    // end.
    const bool whole = size >= 4 && std::memcmp(data, "%PDF", 4) == 0;
    std::vector<std::uint8_t> bytes = whole ? std::vector<std::uint8_t>(data, data + size) : documentAround(data, size);
    CCGDataProvider provider;
    CCGPDFDocument received;
    // Input that does not open as a PDF ends here, before any job is set up.
    if (provider.CreateWithData(bytes.data(), bytes.size()) != kDriverNoErr || received.Create(provider) != kDriverNoErr)
        return 0;

    // The job: device RGB asked for, no emulation; its paper comes from a well-formed document.
    static std::vector<std::uint8_t> paper = documentAround(nullptr, 0);
    CCGDataProvider paperProvider;
    CCGPDFDocument paperDocument;
    paperProvider.CreateWithData(paper.data(), paper.size());
    if (paperDocument.Create(paperProvider) != kDriverNoErr)
        return 0;
    char queue[] = "Q", job[] = "1", user[] = "u", title[] = "t", copies[] = "1", options[] = "";
    char* argv[] = {queue, job, user, title, copies, options, nullptr};
    char* envp[] = {nullptr};
    CPTEDataManager manager;
    manager.InitializeJobArguments(6, argv, envp);
    // With emulation at 0 the colour space is taken from the received PDF's output intent, not
    // from a target printer profile named in the settings.
    platform::Value settings = platform::Value::dictionary({{"ColorEmulation", 0}, {"Landscape", 0}, {"Rotate180", 0}});
    platform::Value empty = platform::Value::dictionary({});
    CCFDictionary printSettings(UPlatformRef::Borrow(settings), 1), convertOptions(UPlatformRef::Borrow(empty), 1);
    platform::print::RasterPageHeader header{};
    if (manager.InitializePrintSetting(printSettings, convertOptions, &paperDocument, header) != kDriverNoErr)
        return 0;
    CPTEColorSpace space;
    // The colour space keeps a pointer to the manager, so this has to come before
    // InitializeColorSpace, and the manager must outlive it.
    space.OnInitialize(&manager);
    // The status is ignored because a profile that does not open is an ordinary result for such
    // input.
    space.InitializeColorSpace(&received);
    return 0;
}
