// The settings of one configuration-protocol instance.
#include <netsetup/protocols/CKLPC.h>

#include <netsetup/modules/CKLProperty.h>
#include <netsetup/modules/CKLTarget.h>
#include <netsetup/protocols/CKLMDKLPC.h>

CKLPC::CKLPC(CKLMDKLPC* driver)
    : m_driver(driver), m_version(0), m_encryptionMode(0), m_encryptionType(0), m_deviceNumber(0)
{
}

CKLPC::~CKLPC() = default;

CKLMDKLPC* CKLPC::GetDriver() const { return m_driver; }
int CKLPC::GetVersion() const { return m_version; }
unsigned char CKLPC::GetEncryptionMode() const { return m_encryptionMode; }
unsigned char CKLPC::GetEncryptionType() const { return m_encryptionType; }
unsigned char CKLPC::GetDeviceNumber() const { return m_deviceNumber; }
const CKLMACAddress* CKLPC::GetMACAddress() const { return &m_macAddress; }

CKLProperty* CKLPC::GetKeyProperty(CKLTarget* target, const char* key, bool create)
{
    if (!target || !m_driver)
        return nullptr;
    CKLString path = m_driver->GetKeyPropertyPath(key);
    if (path.GetLength() == 0)
        return nullptr;
    CKLProperty* root = target->GetRootProperty();
    return root ? root->PathToProperty(path, create) : nullptr;
}

void CKLPC::LoadKeyProperties(CKLTarget* target)
{
    m_version = m_driver ? m_driver->ByteToVersion(0) : 0;
    if (!target)
        return;
    CKLTargetLock hold(target);
    if (CKLProperty* node = GetKeyProperty(target, "KLPCVersion", false))
        m_version = m_driver->ByteToVersion(node->ToByte(0));
    if (CKLProperty* node = GetKeyProperty(target, "DeviceNumber", false))
        m_deviceNumber = node->ToByte(m_deviceNumber);
    if (CKLProperty* node = GetKeyProperty(target, "EncryptionMode", false))
        m_encryptionMode = node->ToByte(m_encryptionMode);
    if (CKLProperty* node = GetKeyProperty(target, "EncryptionType", false))
        m_encryptionType = node->ToByte(m_encryptionType);
    if (CKLProperty* node = GetKeyProperty(target, "MACAddress", false))
        m_macAddress.SetAddress(static_cast<const char*>(node->ToString("")));
}
