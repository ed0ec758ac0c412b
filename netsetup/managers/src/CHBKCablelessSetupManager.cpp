// Cableless setup manager: start parameters only.
#include <netsetup/managers/CHBKCablelessSetupManager.h>

#include <netsetup/facade/KLHBKResult.h>

CHBKCablelessSetupManager::~CHBKCablelessSetupManager()
{
    try {
        Terminate();
    } catch (...) {
        KLHBKSwallowCurrentException();
    }
}

void CHBKCablelessSetupManager::Initialize(CKLHBK* facade, const CKLXmlElement*, _KLHBK_CONNECTIONMODE connectionMode,
                                           _KLHBK_WACMODE wacMode, bool, bool guideless, const char* ssid,
                                           const char* password, bool, bool)
{
    try {
        CKLThreadLock lock(getAccessSyncObject());
        if (!lock.Lock())
            return;
        setFW(facade);
        m_connectionMode = connectionMode;
        m_wacMode = wacMode;
        m_guideless = guideless;
        CKLString name(ssid ? ssid : "");
        CKLString phrase(password ? password : "");
        m_ssid = name.GetLength() <= 32 ? name : CKLString();
        m_password = phrase.GetLength() <= 64 ? phrase : CKLString();
        setInitialize(true);
    } catch (...) {
        KLHBKSwallowCurrentException();
    }
}

void CHBKCablelessSetupManager::Terminate()
{
    CKLThreadLock lock(getAccessSyncObject());
    if (!lock.Lock())
        return;
    m_ssid.Clear();
    m_password.Clear();
    setInitialize(false);
}

_KLHBK_RESULT CHBKCablelessSetupManager::Execute(int, int)
{
    if (!isInitialize())
        return KLHBK_RESULT_NOT_INITIALIZED;
    return KLHBK_RESULT_NOT_RUN;
}
