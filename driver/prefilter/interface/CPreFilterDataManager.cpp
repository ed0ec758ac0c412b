// The job data of one prefilter handle.
#include "interface/CPreFilterDataManager.h"

#include "interface/CPDFDataManager.h"
#include "interface/CPreFilterPPDFile.h"
#include "interface/CPrefilterDebugManager.h"
#include "interface/CSettingManager.h"

#include <driver/utility/CCUPSAPI.h>
#include <driver/utility/CCString.h>

#include <filesystem>
#include <new>

// Builds the data of one job in a fixed order: arguments, PDF, PPD, print settings. Each step may
// rely on the ones before it, and the first failure ends the chain. The managers it creates are
// held by raw pointers that this object owns. A failed initialization leaves those already built
// in place, and CleanupClass frees them when the object is destroyed.
CPreFilterDataManager::~CPreFilterDataManager() { CleanupClass(); }

DriverStatus CPreFilterDataManager::OnInitialize(std::uint32_t argc, char** argv, char** envp, void const*,
    void const* printSettings, unsigned long pdfLength, const unsigned char* pdfBytes)
{
    DriverStatus status = InitializeArgument(argc, argv, envp);
    if (status == kDriverNoErr)
        status = pdfBytes ? InitializePDFData(pdfLength, pdfBytes) : InitializePDFData();
    if (status == kDriverNoErr)
        status = InitializePPDFile();
    if (status == kDriverNoErr)
        status = InitializePrintSetting(printSettings);
    if (status != kDriverNoErr)
        return status;
    // This argc is the caller's own count, since InitializeArgument swaps only its local copy. A
    // replay therefore still shows 3 here and does not write the spool copy again; only a
    // seven-argument job, the CUPS form with a file name, is recorded.
    if (m_debugManager && argc == 7)
        m_debugManager->CopySpoolPDFFile(m_pdfDataManager->GetPDFData());
    return kDriverNoErr;
}

DriverStatus CPreFilterDataManager::InitializeArgument(std::uint32_t argc, char** argv, char** envp)
{
    // Must come before the Attach calls, because a replay takes its count and vector from the
    // debug manager. The result is not looked at, so a debug failure does not by itself stop the
    // job here.
    InitializeDebugManager(argc, argv, envp);
    if (m_debugManager && argc == 3) {
        argc = m_debugManager->GetArgumentCount();
        argv = m_debugManager->GetArgumentPP();
    }
    m_argument.Attach(argv, argc);
    m_env.Attach(envp);
    return kDriverNoErr;
}

DriverStatus CPreFilterDataManager::InitializeDebugManager(std::uint32_t argc, char** argv, char** envp)
{
    std::filesystem::path folder;
    // No usable debug folder is the normal case: it counts as success and leaves m_debugManager
    // null, which the other methods test to see whether debugging is on.
    if (CPrefilterDebugManager::GetDebugFolder(&folder) != kDriverNoErr)
        return kDriverNoErr;
    m_debugManager = new (std::nothrow) CPrefilterDebugManager;
    if (!m_debugManager)
        return kDriverMemFullErr;
    return m_debugManager->OnInitialize(argc, argv, envp);
}

DriverStatus CPreFilterDataManager::InitializePDFData(unsigned long length, const unsigned char* bytes)
{
    m_pdfDataManager = new (std::nothrow) CPDFDataManager;
    if (!m_pdfDataManager)
        return kDriverMemFullErr;
    return m_pdfDataManager->OnInitialize(this, length, bytes);
}

DriverStatus CPreFilterDataManager::InitializePDFData()
{
    m_pdfDataManager = new (std::nothrow) CPDFDataManager;
    if (!m_pdfDataManager)
        return kDriverMemFullErr;
    return m_pdfDataManager->OnInitialize(this, 0, nullptr);
}

DriverStatus CPreFilterDataManager::InitializePPDFile()
{
    m_ppdFile = new (std::nothrow) CPreFilterPPDFile;
    if (!m_ppdFile)
        return kDriverMemFullErr;
    CCString queue;
    DriverStatus status = GetQueueName(&queue);
    if (status != kDriverNoErr)
        return status;
    CCUPSAPI cups;
    CCString path;
    status = cups.CopyPrinterPPDFile(queue, &path, m_env.GetFilterEnv());
    if (status != kDriverNoErr)
        return status;
    status = m_ppdFile->OpenPPD(path);
    // Runs whether or not OpenPPD succeeded, so a failed open does not leave the copied PPD
    // behind; status still holds OpenPPD's result.
    cups.UnlinkPPDFile(path);
    return status;
}

DriverStatus CPreFilterDataManager::InitializePrintSetting(void const* printSettings)
{
    m_settingManager = new (std::nothrow) CSettingManager;
    if (!m_settingManager)
        return kDriverMemFullErr;
    // This step comes last because, without a caller's dictionary, the setting manager hands this
    // object on to the convert manager, by which time arguments, PDF and PPD are loaded.
    return m_settingManager->OnInitialize(this, printSettings);
}

void CPreFilterDataManager::CleanupClass()
{
    // Each pointer is set to null after its delete, so a second call does nothing.
    delete m_debugManager;
    m_debugManager = nullptr;
    delete m_pdfDataManager;
    m_pdfDataManager = nullptr;
    delete m_settingManager;
    m_settingManager = nullptr;
    delete m_ppdFile;
    m_ppdFile = nullptr;
}
