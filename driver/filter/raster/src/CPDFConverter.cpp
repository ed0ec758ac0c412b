/*
 * Keeps the data manager and its print settings; a null manager is accepted and leaves both the
 * settings and the paper null.
 */
#include <driver/filter/raster/CPDFConverter.h>

#include <driver/filter/pipeline/CPTEDataManager.h>

DriverStatus CPDFConverter::OnInitialize(CPTEDataManager* dataManager)
{
    m_dataManager = dataManager;
    m_printSettings = dataManager ? dataManager->GetPrintSettings() : nullptr;
    return kDriverNoErr;
}

CPDFPaperAndPage* CPDFConverter::GetPaperAndPage() const
{
    return m_printSettings ? m_printSettings->GetPaperAndPage() : nullptr;
}
