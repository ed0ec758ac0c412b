// The web-service manager's start, stop and converter registry.
#include <netsetup/config-manager/CQOSVManager.h>

_KLECM_RESULT CQOSVManager::Initialize(CKLXmlElement* configuration)
{
    (void)configuration;
    CKLThreadLock lock(&m_sync);
    if (!lock.Lock())
        return KLECM_RESULT_UNEXPECTED_ERROR;
    m_initialized = true;
    return KLECM_RESULT_SUCCESS;
}

void CQOSVManager::Terminate()
{
    CKLThreadLock lock(&m_sync);
    if (!lock.Lock())
        return;
    m_converters.clear();
    m_initialized = false;
}

_KLECM_RESULT CQOSVManager::SetXMLConverter(const char* name, IQOSVXMLConverterIF* converter)
{
    CKLThreadLock lock(&m_sync);
    if (!lock.Lock())
        return KLECM_RESULT_UNEXPECTED_ERROR;
    if (!m_initialized)
        return KLECM_RESULT_NOT_INITIALIZED;
    if (!name || !converter)
        return KLECM_RESULT_INVALID_PARAMETER;
    m_converters[CKLString(name)] = converter;
    return KLECM_RESULT_SUCCESS;
}

IQOSVXMLConverterIF* CQOSVManager::GetXMLConverter(const char* name)
{
    CKLThreadLock lock(&m_sync);
    if (!name || !lock.Lock() || !m_initialized)
        return nullptr;
    auto found = m_converters.find(CKLString(name));
    return found == m_converters.end() ? nullptr : found->second;
}
