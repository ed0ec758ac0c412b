// The prefilter's exchange with the convert manager.
#include "interface/CConvertManager.h"

#include "interface/CConvertManagerFramework.h"
#include "interface/CPreFilterDataManager.h"

#include <driver/utility/CCUPSPageHeader2.h>

#include <new>

CConvertManager::CConvertManager() = default;

CConvertManager::~CConvertManager() { CleanupClass(); }

// Has to run before the other exchanges. The data manager is only pointed at, not owned, so it
// must outlive its use here.
DriverStatus CConvertManager::OnInitialize(CPreFilterDataManager* dataManager)
{
    m_dataManager = dataManager;
    m_framework.reset(new (std::nothrow) CConvertManagerFramework);
    if (!m_framework)
        return kDriverMemFullErr;
    DriverStatus status = m_framework->OnInitialize(dataManager);
    return status == kDriverNoErr ? InitializeConvertManager() : status;
}

DriverStatus CConvertManager::InitializeConvertManager()
{
    // A null data manager passes null arguments, which the framework answers with
    // kDriverMemFullErr before sending anything.
    return m_framework->SendInitializeMessage(kInitialize, m_dataManager ? &m_dataManager->GetArgument() : nullptr);
}

DriverStatus CConvertManager::OnConvertData()
{
    if (!m_framework || !m_dataManager)
        return kDriverMemFullErr;
    CCUPSPageHeader2 header;
    return m_framework->SendConvertDataMessage(kConvertData, &m_dataManager->GetArgument(), &m_dataManager->GetEnv(),
        &header, 1);
}

DriverStatus CConvertManager::GetConvertData(CCFDictionary* dictionary)
{
    return m_framework ? m_framework->SendGetFilterParameterMessage(kGetFilterParameter, dictionary) : kDriverMemFullErr;
}

void CConvertManager::CleanupClass()
{
    // Makes a repeated cleanup harmless, as the destructor calls this too.
    if (!m_framework)
        return;
    // Sent while the framework still holds the entry point and handle. Its status is ignored, and
    // the framework is dropped either way.
    m_framework->SendTerminateMessage(kTerminate);
    m_framework.reset();
}
