/*
 * Finds the job's print settings through the data manager, or null without one.
 */
#include <driver/filter/raster/CRasterConverter.h>

#include <driver/filter/pipeline/CPTEDataManager.h>

CPTEPrintSettings* CRasterConverter::GetPPTEPrintSettings() const
{
    return m_dataManager ? m_dataManager->GetPrintSettings() : nullptr;
}
