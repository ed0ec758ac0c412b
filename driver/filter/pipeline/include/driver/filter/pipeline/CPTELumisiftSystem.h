// One conversion through the prefilter library: open a handle over the job's PDF bytes, convert, take
// the converted PDF, close.
#pragma once

#include <driver/filter/pipeline/CLumisiftFramework.h>

class CCFData;
class CPTEDataManager;

class CPTELumisiftSystem {
public:
    virtual ~CPTELumisiftSystem();
    // Binds the library and opens a handle; the PDF bytes must outlive the handle.
    DriverStatus OnInitialize(CPTEDataManager* dataManager, const CCFData& pdfData);
    DriverStatus Convert();
    // The converted PDF, retained by the wrapper so that it outlives the handle.
    DriverStatus GetPDFData(CCFData* data);
    // 0 without a handle; a failure keeps the handle for the next try.
    DriverStatus Terminate();

private:
    void* m_handle = nullptr;
    CLumisiftFramework m_framework;
    CPTEDataManager* m_dataManager = nullptr;
    SLumisiftParameter m_parameter{};
};
