// One conversion through the prefilter library: open a handle over the job's PDF bytes, convert, take
// the converted PDF, close.
#pragma once

#include <driver/filter/pipeline/CLumisiftFramework.h>

#include <driver/utility/CCFMutableDictionary.h>

class CCFData;
class CPTEDataManager;

class CPTELumisiftSystem {
public:
    virtual ~CPTELumisiftSystem();
    // Binds the library and opens a handle; the PDF bytes must outlive the handle. The library gets the
    // job's print settings with the words of its whole-page turn added: "NVRotate180" (1 when the job is
    // turned by 180 degrees) and "Nup" (the filter's own pages per sheet, 0 without n-up).
    DriverStatus OnInitialize(CPTEDataManager* dataManager, const CCFData& pdfData);
    DriverStatus Convert();
    // Whether a successful conversion has turned the pages by 180 degrees already: the library turns
    // them in its rewrite when asked to and no n-up follows.
    bool TurnsPages() const { return m_rotate180 == 1 && m_nup == 0; }
    // The converted PDF, retained by the wrapper so that it outlives the handle.
    DriverStatus GetPDFData(CCFData* data);
    // 0 without a handle; a failure keeps the handle for the next try.
    DriverStatus Terminate();

private:
    void* m_handle = nullptr;
    CLumisiftFramework m_framework;
    CPTEDataManager* m_dataManager = nullptr;
    CCFMutableDictionary m_printSetting;
    std::int32_t m_rotate180 = 0;
    std::int32_t m_nup = 0;
    SLumisiftParameter m_parameter{};
};
