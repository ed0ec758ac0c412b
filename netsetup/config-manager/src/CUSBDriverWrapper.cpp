// The USB driver wrapper's start, stop and USB selection.
#include <netsetup/config-manager/CUSBDriverWrapper.h>

#include <netsetup/core/CKLFileUtility.h>

CKLString CUSBDriverWrapper::GetPluginPath()
{
    // The executable sits in "<bundle>/Contents/MacOS".
    CKLString path = CKLFileUtility::GetAppPath();
    for (int up = 0; up < 2; ++up) {
        int slash = path.RFind("/");
        if (slash >= 0)
            path = path.SubString(0, slash);
    }
    path += "/Contents/PlugIns/";
    path += "DEVARUd.plugin";
    return path;
}

_KLECM_RESULT CUSBDriverWrapper::Initialize(CKLXmlElement* configuration)
{
    (void)configuration;
    CKLThreadLock lock(&m_sync);
    if (!lock.Lock())
        return KLECM_RESULT_UNEXPECTED_ERROR;
    if (m_initialized)
        return KLECM_RESULT_SUCCESS;
    CKLString path = GetPluginPath();
    if (!CKLFileUtility::IsExist(path, KLFU_EXIST_ANY))
        return KLECM_RESULT_UNEXPECTED_ERROR;
    m_pluginPath = path;
    m_initialized = true;
    return KLECM_RESULT_SUCCESS;
}

void CUSBDriverWrapper::Terminate()
{
    CKLThreadLock lock(&m_sync);
    if (!lock.Lock())
        return;
    RemoveConnections();
    m_pluginPath.Clear();
    m_initialized = false;
}

void CUSBDriverWrapper::SetupPrinterConfig(const CKLString& printerName)
{
    CKLThreadLock lock(&m_sync);
    if (lock.Lock())
        m_printerName = printerName;
}

void CUSBDriverWrapper::SetupScannerConfig(const CKLString& scannerName, const CKLString& productId)
{
    CKLThreadLock lock(&m_sync);
    if (!lock.Lock())
        return;
    m_scannerName = scannerName;
    m_scannerProductId = productId;
}
