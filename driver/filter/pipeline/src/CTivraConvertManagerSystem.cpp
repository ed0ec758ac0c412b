// The convert-manager sequence of one job.
#include <driver/filter/pipeline/CTivraConvertManagerSystem.h>

#include <driver/filter/pipeline/CPTEDataManager.h>
#include <driver/filter/pipeline/CPTESpoolFileManager.h>
#include <driver/filter/pipeline/CTivraConvertManagerFramework.h>

// Takes one job through the convert manager. OnInitializeData has to succeed first: it keeps the
// two data managers, which stay the caller's, and creates the framework that this class owns and
// deletes. OnConvertData then sends the job, and the getters fetch the resulting settings, options
// and page header.
CTivraConvertManagerSystem::~CTivraConvertManagerSystem() { delete m_framework; }

DriverStatus CTivraConvertManagerSystem::CreateConvertManagerFramework(CTivraConvertManagerFramework** framework)
{
    *framework = new (std::nothrow) CTivraConvertManagerFramework;
    return *framework ? kDriverNoErr : kDriverMemFullErr;
}

// A framework whose OnInitialize fails stays in m_framework until the destructor deletes it.
DriverStatus CTivraConvertManagerSystem::OnInitializeData(CPTEDataManager* dataManager, CPTESpoolFileManager* spoolFileManager)
{
    m_dataManager = dataManager;
    m_spoolFileManager = spoolFileManager;
    DriverStatus status = CreateConvertManagerFramework(&m_framework);
    return status == kDriverNoErr ? m_framework->OnInitialize(&dataManager->GetArgument()) : status;
}

DriverStatus CTivraConvertManagerSystem::OnConvertData()
{
    unsigned char* status = nullptr;
    DriverStatus result = m_dataManager->GetPrinterStatus(&status);
    if (result != kDriverNoErr)
        return result;
    // Only the presence of BRS data is passed on, as 1 or 0, not its size.
    std::uint8_t hasBRS = m_dataManager->GetBRSData()->GetSize() > 0 ? 1 : 0;
    return m_framework->SendConvertDataMessage(&m_dataManager->GetArgument(), &m_dataManager->GetEnv(),
        m_spoolFileManager->GetSpoolFile(), hasBRS, status);
}

// Detach hands the reference to the caller, who must release it. Null means no framework or a
// failed request.
void const* CTivraConvertManagerSystem::GetCUPSPrintingDataRef()
{
    CCFDictionary dictionary;
    if (!m_framework || m_framework->SendGetFilterParameterMessage(&dictionary) != kDriverNoErr)
        return nullptr;
    return dictionary.Detach();
}

void const* CTivraConvertManagerSystem::GetCUPSOptionRef()
{
    CCFDictionary dictionary;
    if (!m_framework || m_framework->SendGetCUPSOptionParameter(&dictionary) != kDriverNoErr)
        return nullptr;
    return dictionary.Detach();
}

// Fills the caller's header in place through the framework.
DriverStatus CTivraConvertManagerSystem::GetCUPSPageHeader2(CCUPSPageHeader2* header)
{
    return m_framework ? m_framework->SendGetCUPSPageHeader2Message(header) : kDriverMemFullErr;
}
