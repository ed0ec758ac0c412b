// One conversion through the prefilter library.
#include <driver/filter/pipeline/CPTELumisiftSystem.h>

#include <driver/filter/pipeline/CPTEDataManager.h>

#include <driver/utility/CCFData.h>

CPTELumisiftSystem::~CPTELumisiftSystem() { Terminate(); }

DriverStatus CPTELumisiftSystem::OnInitialize(CPTEDataManager* dataManager, const CCFData& pdfData)
{
    m_dataManager = dataManager;
    DriverStatus status = m_framework.OnInitialize(dataManager);
    if (status != kDriverNoErr)
        return status;
    const CCUPSFilterArgument& arguments = dataManager->GetArgument();
    m_parameter.argumentCount = arguments.GetCount();
    m_parameter.argumentVector = arguments.GetFilterArgument();
    m_parameter.environmentVector = dataManager->GetEnv().GetFilterEnv();
    m_parameter.pdfLength = static_cast<unsigned long>(pdfData.GetLength());
    m_parameter.pdfBytes = pdfData.GetBytePtr();
    m_parameter.printSetting = dataManager->GetPrintSettingRef()->GetTypeRef();
    m_parameter.cupsOption = dataManager->GetCUPSOption().GetTypeRef();
    void* handle = nullptr;
    status = m_framework.Lumisift_Initialize(&m_parameter, &handle);
    if (status == kDriverNoErr)
        m_handle = handle;
    return status;
}

DriverStatus CPTELumisiftSystem::Convert() { return m_handle ? m_framework.Lumisift_Convert(m_handle) : kDriverMemFullErr; }

DriverStatus CPTELumisiftSystem::GetPDFData(CCFData* data)
{
    if (!m_handle)
        return kDriverMemFullErr;
    const void* converted = nullptr;
    DriverStatus status = m_framework.Lumisift_GetPDFData(m_handle, &converted);
    if (status != kDriverNoErr)
        return status;
    if (!converted)
        return kDriverMemFullErr;
    data->Attach(converted, 1);
    return kDriverNoErr;
}

DriverStatus CPTELumisiftSystem::Terminate()
{
    if (!m_handle)
        return kDriverNoErr;
    DriverStatus status = m_framework.Lumisift_Terminate(m_handle);
    if (status == kDriverNoErr)
        m_handle = nullptr;
    return status;
}
