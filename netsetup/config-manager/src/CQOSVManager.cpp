// The configuration service's manager: converter table and end-point factory.
#include <netsetup/config-manager/CQOSVManager.h>

#include <netsetup/config-manager/CQOSVEndPoint.h>
#include <netsetup/config-manager/KLECMResult.h>
#include <netsetup/core/EKLException.h>

#include <new>

CQOSVManager::~CQOSVManager()
{
    try {
        Terminate();
    } catch (...) {
        KLECMSwallowCurrentException();
    }
}

_KLECM_RESULT CQOSVManager::Initialize(const CKLXmlElement* configuration)
{
    (void)configuration;
    try {
        Terminate();
        CKLThreadLock lock(&m_sync);
        if (!lock.Lock())
            return KLECM_RESULT_UNEXPECTED_ERROR;
        m_initialized = true;
        return KLECM_RESULT_SUCCESS;
    } catch (...) {
        return KLECMResultOfCurrentException();
    }
}

void CQOSVManager::Terminate()
{
    try {
        CKLThreadLock lock(&m_sync);
        if (!lock.Lock())
            return;
        m_converters.clear();
        m_initialized = false;
    } catch (...) {
        KLECMRethrowAsFamily("QOSVManager", __LINE__);
    }
}

bool CQOSVManager::IsInitialized() const
{
    CKLThreadLock lock(&m_sync);
    return lock.Lock() && m_initialized;
}

_KLECM_RESULT CQOSVManager::SetXMLConverter(const char* name, const IQOSVXMLConverterIF* converter)
{
    try {
        CKLThreadLock lock(&m_sync);
        if (!lock.Lock())
            return KLECM_RESULT_UNEXPECTED_ERROR;
        if (!m_initialized)
            return KLECM_RESULT_NOT_INITIALIZED;
        if (!name || !converter)
            return KLECM_RESULT_INVALID_PARAMETER;
        m_converters[CKLString(name)] = converter;
        return KLECM_RESULT_SUCCESS;
    } catch (...) {
        return KLECMResultOfCurrentException();
    }
}

const IQOSVXMLConverterIF* CQOSVManager::GetXMLConverter(const char* name) const
{
    try {
        CKLThreadLock lock(&m_sync);
        if (!name || !lock.Lock() || !m_initialized)
            return nullptr;
        auto found = m_converters.find(CKLString(name));
        return found == m_converters.end() ? nullptr : found->second;
    } catch (...) {
        KLECMSwallowCurrentException();
        return nullptr;
    }
}

IQOSVEndPointIF* CQOSVManager::CreateEndPoint(const char* endPointName, IQOSVConnectionIF* connection,
                                              const char* converterName)
{
    try {
        if (!endPointName || !connection)
            return nullptr;
        if (!converterName || !*converterName)
            converterName = endPointName;
        const IQOSVXMLConverterIF* converter = GetXMLConverter(converterName);
        if (!converter)
            return nullptr;
        CKLString name(endPointName);
        CQOSVEndPoint* endPoint = nullptr;
        if (name == "IJCPv1:USB")
            endPoint = new (std::nothrow) CQOSVUSBEndPoint();
        else if (name == "IJCPv1:HTTP:TCP")
            endPoint = new (std::nothrow) CQOSVHTTPEndPoint();
        if (!endPoint)
            return nullptr;
        endPoint->SetManager(this);
        endPoint->SetXMLConverter(converter);
        endPoint->SetConnection(connection);
        return endPoint;
    } catch (...) {
        KLECMSwallowCurrentException();
        return nullptr;
    }
}
