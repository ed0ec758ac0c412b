// A received PDF through the spool file's page composition: 2 x 2 N-up with borders on a landscape
// job, then orientation, the way the spool thread redraws the print PDF.
#include <driver/filter/pipeline/CPDFDocumentConvertNUp.h>
#include <driver/filter/pipeline/CPDFDocumentConvertOrientation.h>
#include <driver/filter/pipeline/CPTEDataManager.h>

#include <driver/utility/CCFDictionary.h>
#include <driver/utility/CCGDataProvider.h>
#include <driver/utility/CCGPDFDocument.h>
#include <driver/utility/UPlatformRef.h>

#include <platform/core/Value.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using platform::Value;
    CCGDataProvider provider;
    CCGPDFDocument document;
    if (size == 0 || provider.CreateWithData(data, size) != kDriverNoErr || document.Create(provider) != kDriverNoErr)
        return 0;
    // Each page is drawn once per converter; a bound on the pages keeps a run short.
    if (document.GetNumberOfPages() > 16)
        return 0;
    std::string queue = "Q", job = "1", user = "u", title = "t", copies = "1", options;
    std::vector<char*> argv{queue.data(), job.data(), user.data(), title.data(), copies.data(), options.data(), nullptr};
    char* envp[1] = {nullptr};
    CPTEDataManager manager;
    if (manager.InitializeJobArguments(6, argv.data(), envp) != kDriverNoErr)
        return 0;
    Value settings = Value::dictionary({{"Landscape", 1}, {"Rotate180", 1}, {"NupedLandscape", 0}, {"ColorEmulation", 0},
        {"PageSet", 1}, {"CopyMode", 1}, {"CopyNumber", 1}});
    Value jobOptions = Value::dictionary({{"com.apple.print.PrintSettings.PMLayoutRows", 2},
        {"com.apple.print.PrintSettings.PMLayoutColumns", 2}, {"com.apple.print.PrintSettings.PMBorder", true},
        {"com.apple.print.PrintSettings.PMBorderType", 4}});
    platform::print::RasterPageHeader header{};
    if (manager.InitializePrintSetting(CCFDictionary(UPlatformRef::Borrow(settings), 1),
            CCFDictionary(UPlatformRef::Borrow(jobOptions), 1), &document, header)
        != kDriverNoErr)
        return 0;
    CPDFDocumentConvertNUp nup;
    if (nup.OnInitialize(&manager) == kDriverNoErr && nup.Get(&document) == kDriverNoErr) {
        CPDFDocumentConvertOrientation orientation;
        if (orientation.OnInitialize(&manager) == kDriverNoErr)
            orientation.Get(&document);
    }
    return 0;
}
