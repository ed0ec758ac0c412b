// The device record: property access, flags, merging, and the command engine that runs one
// command at a time on the record's own thread.
#include <netsetup/config-manager/CKLECMNIFInfo.h>

#include <netsetup/config-manager/CKLECM.h>
#include <netsetup/config-manager/CKLECMProperty.h>
#include <netsetup/config-manager/IKLECMCallbackIF.h>
#include <netsetup/config-manager/KLECMResult.h>
#include <netsetup/core/EKLException.h>
#include <netsetup/modules/CKLObjectLock.h>
#include <netsetup/modules/CKLModuleParamCollection.h>
#include <netsetup/modules/CKLProperty.h>

#include <cstring>

CKLECMNIFInfo::CKLECMNIFInfo(CKLCMApi* api) : CKLTarget(api)
{
    if (!m_commandSemaphore.Create(1, 0))
        throw KLECM_RESULT_INTERNAL_ERROR;
}

CKLECMNIFInfo::~CKLECMNIFInfo()
{
    // A record deleted without Destroy must not leave its command thread behind.
    try {
        m_commandStopRequested = true;
        SetRequestEnd(true);
        // A command in a pause wakes now instead of when the pause has run out.
        m_commandSemaphore.Post();
        End();
    } catch (...) {
        KLECMSwallowCurrentException();
    }
}

int CKLECMNIFInfo::flagIndex(_KLECM_CONNECT_TYPE type)
{
    return type == KLECM_CONNECT_LAN_KLPC ? 0 : type == KLECM_CONNECT_USB_QOSV ? 1 : -1;
}

bool CKLECMNIFInfo::readFlag(const std::atomic<bool> (&flags)[2], _KLECM_CONNECT_TYPE type)
{
    int index = flagIndex(type);
    return index >= 0 && flags[index];
}

void CKLECMNIFInfo::writeFlag(std::atomic<bool> (&flags)[2], _KLECM_CONNECT_TYPE type, bool flag)
{
    int index = flagIndex(type);
    if (index >= 0)
        flags[index] = flag;
}

bool CKLECMNIFInfo::IsUnicast(_KLECM_CONNECT_TYPE type) const { return readFlag(m_unicast, type); }

void CKLECMNIFInfo::SetUnicast(_KLECM_CONNECT_TYPE type, bool flag) { writeFlag(m_unicast, type, flag); }

bool CKLECMNIFInfo::IsDiscovery(_KLECM_CONNECT_TYPE type) const { return readFlag(m_discovery, type); }

void CKLECMNIFInfo::SetDiscovery(_KLECM_CONNECT_TYPE type, bool flag) { writeFlag(m_discovery, type, flag); }

uint32_t CKLECMNIFInfo::GetDummyCommandCount(_KLECM_COMMAND command) const
{
    int index = static_cast<int>(command);
    return index >= 0 && index < KLECM_COMMAND_COUNT ? m_dummyCounters[index] : 0;
}

void CKLECMNIFInfo::StopProbe()
{
    if (m_stopProbe)
        return;
    m_stopProbe = true;
    try {
        StopCommand();
    } catch (...) {
        KLECMSwallowCurrentException();
    }
}

// ---- property tree ----

const CKLProperty* CKLECMNIFInfo::GetConstRootProperty() const
{
    // The root exists once somebody asked for it without const; asking here must not make it.
    return m_rootMade ? const_cast<CKLECMNIFInfo*>(this)->CKLTarget::GetRootProperty() : nullptr;
}

CKLProperty* CKLECMNIFInfo::GetRootProperty()
{
    CKLProperty* root = CKLTarget::GetRootProperty();
    m_rootMade = root != nullptr;
    return root;
}

CKLProperty* CKLECMNIFInfo::GetProperty(const char* key, bool create)
{
    try {
        if (!key || !*key)
            return nullptr;
        // Finding a node may add it to the tree, which another road's thread may be filling meanwhile.
        CKLObjectLock lock(this);
        CKLProperty* root = GetRootProperty();
        return root ? root->PathToProperty(key, create) : nullptr;
    } catch (...) {
        KLECMSwallowCurrentException();
        return nullptr;
    }
}

const CKLProperty* CKLECMNIFInfo::GetConstProperty(const char* key) const
{
    try {
        // The walk down the tree under the record's lock: a command or another road's thread may be
        // adding nodes to it meanwhile.
        CKLObjectLock lock(const_cast<CKLECMNIFInfo*>(this));
        const CKLProperty* root = GetConstRootProperty();
        if (!root || !key)
            return nullptr;
        if (auto* own = dynamic_cast<const CKLECMProperty*>(root))
            return own->PathToConstProperty(key);
        return const_cast<CKLProperty*>(root)->PathToProperty(key, false);
    } catch (...) {
        KLECMSwallowCurrentException();
        return nullptr;
    }
}

bool CKLECMNIFInfo::GetPropertyValue(const char* key, CKLVariant& value) const
{
    try {
        CKLObjectLock lock(const_cast<CKLECMNIFInfo*>(this));
        const CKLProperty* node = GetConstProperty(key);
        if (!node)
            return false;
        value = static_cast<const CKLVariant&>(*node);
        return true;
    } catch (...) {
        KLECMSwallowCurrentException();
        return false;
    }
}

bool CKLECMNIFInfo::SetPropertyValue(const char* key, const CKLVariant& value)
{
    try {
        CKLProperty* node = GetProperty(key, true);
        if (!node)
            return false;
        static_cast<CKLVariant&>(*node) = value;
        return true;
    } catch (...) {
        KLECMSwallowCurrentException();
        return false;
    }
}

CKLString CKLECMNIFInfo::GetPropertyString(const char* key) const
{
    try {
        CKLObjectLock lock(const_cast<CKLECMNIFInfo*>(this));
        const CKLProperty* node = GetConstProperty(key);
        return node ? node->ToString("") : CKLString();
    } catch (...) {
        KLECMSwallowCurrentException();
        return CKLString();
    }
}

bool CKLECMNIFInfo::SetPropertyString(const char* key, const char* text)
{
    try {
        CKLObjectLock lock(this);
        CKLProperty* node = GetProperty(key, true);
        if (!node)
            return false;
        node->Set(text ? text : "", KL_CHARSET_UTF8);
        return true;
    } catch (...) {
        KLECMSwallowCurrentException();
        return false;
    }
}

// ---- merging and copying ----

void CKLECMNIFInfo::MargeNIFInfo(CKLECMNIFInfo& other)
{
    if (&other == this)
        return;
    if (!m_owner)
        m_owner = other.m_owner.load();
    if (!m_ownerProbe)
        m_ownerProbe = other.m_ownerProbe.load();
    if (m_macAddress.GetLength() == 0)
        m_macAddress = other.m_macAddress;
    for (int i = 0; i < 2; ++i) {
        m_discovery[i] = m_discovery[i] || other.m_discovery[i];
        m_unicast[i] = m_unicast[i] || other.m_unicast[i];
    }
    m_lanConnected = m_lanConnected || other.m_lanConnected;
    m_usbConnected = m_usbConnected || other.m_usbConnected;
    m_bindIPAddressEnable = m_bindIPAddressEnable || other.m_bindIPAddressEnable;
    m_localNetworkDBCEnable = m_localNetworkDBCEnable || other.m_localNetworkDBCEnable;
    m_limitedBroadcastEnable = m_limitedBroadcastEnable || other.m_limitedBroadcastEnable;
    if (!m_usbConnection)
        m_usbConnection = other.m_usbConnection;
    m_dummy = m_dummy || other.m_dummy;
    Marge(other);
}

void CKLECMNIFInfo::onAssign(void* sourceObject)
{
    auto* source = static_cast<CKLECMNIFInfo*>(sourceObject);
    if (!source || source == this)
        return;
    // The base copied the tree, or dropped ours when the source had none.
    m_rootMade = source->m_rootMade.load();
    m_owner = source->m_owner.load();
    m_ownerProbe = source->m_ownerProbe.load();
    m_macAddress = source->m_macAddress;
    for (int i = 0; i < 2; ++i) {
        m_discovery[i] = source->m_discovery[i].load();
        m_unicast[i] = source->m_unicast[i].load();
    }
    m_lanConnected = source->m_lanConnected.load();
    m_usbConnected = source->m_usbConnected.load();
    m_command = source->m_command;
    m_commandConnectType = source->m_commandConnectType;
    m_usbConnection = source->m_usbConnection;
    m_commandCallback = source->m_commandCallback;
    m_probeCallbackCompletion = source->m_probeCallbackCompletion;
}

void CKLECMNIFInfo::onDestroy()
{
    try {
        m_commandStopRequested = true;
        SetRequestEnd(true);
        // A command in a pause wakes now instead of when the pause has run out.
        m_commandSemaphore.Post();
        End();
    } catch (...) {
        KLECMSwallowCurrentException();
    }
}
