// The configuration-protocol instance object: method dispatch and the settings every call reads
// from its constants, parameters and the target's key properties.
#include <netsetup/protocols/CKLPC.h>

#include <netsetup/core/EKLException.h>
#include <netsetup/modules/CKLModInstanceInfo.h>
#include <netsetup/modules/CKLModuleController.h>
#include <netsetup/modules/CKLModuleInstance.h>
#include <netsetup/modules/CKLModuleParamCollection.h>
#include <netsetup/modules/CKLObjectLock.h>
#include <netsetup/modules/CKLProperty.h>
#include <netsetup/modules/CKLTarget.h>
#include <netsetup/protocols/CKLMDKLPC.h>

CKLPC::CKLPC(CKLMDKLPC* driver)
    : m_version(0), m_encryptionMode(0), m_encryptionType(0), m_deviceNumber(0), m_useSubnet(false), m_retry(1),
      m_timeout(10000), m_unicast(true), m_packetListSuffix(KL_CHARSET_UTF8), m_lastFormat(nullptr),
      m_lastSendFormat(nullptr), m_lastFunction(nullptr), m_driver(driver)
{
}

CKLPC::~CKLPC() = default;

void CKLPC::CreateInstance(CKLModuleInstance* instance, CKLModuleParamCollection* params)
{
    KL_TRY { IKLModInstanceIF::CreateInstance(instance, params); }
    KL_TRANSLATE("KLMDKLPC", "KLPC")
}

void CKLPC::DestroyInstance(CKLModuleInstance*, CKLModuleParamCollection*) {}

void CKLPC::Stop(CKLModuleInstance*, CKLModuleParamCollection*) {}

void CKLPC::CallMethod(CKLModuleInstance* instance, CKLModuleParamCollection* params)
{
    KL_TRY
    {
        if (!instance || !params)
            KL_THROW(EKLNullObjectException, "KLMDKLPC", "KLPC");
        getConsts(instance, params);
        getParams(params);
        CKLString method = params->GetMethodName();
        CKLString listName(KL_CHARSET_UTF8);
        if (CKLModuleParam* named = params->GetAt("packetListName"))
            listName = named->ToString("");
        if (listName.GetLength() == 0)
            listName = method;
        listName += m_packetListSuffix;
        if (method == "Recv") {
            Recv(instance, params);
            return;
        }
        if (method != "Send" && method != "Request")
            KL_THROW(EKLUnsupportedException, "KLMDKLPC", "KLPC", method);
        // A request for a list the definitions lack would otherwise look like one that was answered.
        CKLPCPacketList* list = m_driver ? m_driver->GetPacketList(listName) : nullptr;
        if (!list)
            KL_THROW(EKLNotExistException, "KLMDKLPC", "KLPC", listName);
        Request(instance, params, list, method == "Request");
    }
    KL_TRANSLATE("KLMDKLPC", "KLPC")
}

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

void CKLPC::getConsts(CKLModuleInstance* instance, CKLModuleParamCollection* params)
{
    CKLModInstanceInfo* info = instance ? instance->GetInstanceInfo() : nullptr;
    CKLModuleController* controller = params ? params->GetModuleController() : nullptr;
    CKLString module = info ? info->GetModuleName() : CKLString();
    CKLString name = info ? info->GetName() : CKLString();
    auto constant = [&](const char* key, CKLString& value) {
        return controller && controller->GetConst(key, value, module, name);
    };
    CKLString text(KL_CHARSET_UTF8);
    m_retry = constant("retry", text) ? text.ToInt32(1) : 1;
    m_timeout = constant("timeout", text) ? text.ToInt32(10000) : 10000;
    m_useSubnet = constant("useSubnet", text) ? text.ToBoolean(false) : false;
    m_unicast = constant("unicast", text) ? text.ToBoolean(true) : true;
    m_packetListSuffix = "";
    if (constant("packetListSuffix", text))
        m_packetListSuffix = text;
    if (CKLModuleParam* timeout = params ? params->GetAt("timeout") : nullptr)
        m_timeout = timeout->ToInt32(10000);
    if (CKLModuleParam* retry = params ? params->GetAt("retry") : nullptr)
        m_retry = retry->ToInt32(1);
}

void CKLPC::getParams(CKLModuleParamCollection* params)
{
    m_encryptionMode = 0;
    m_encryptionType = 0;
    m_deviceNumber = 0;
    m_macAddress.Clear();
    unsigned char version = 0;
    if (CKLTarget* target = params ? params->GetTarget() : nullptr) {
        CKLTargetLock hold(target);
        if (CKLProperty* node = GetKeyProperty(target, "KLPCVersion", false))
            version = node->ToByte(0);
        if (CKLProperty* node = GetKeyProperty(target, "DeviceNumber", false))
            m_deviceNumber = node->ToByte(0);
        if (CKLProperty* node = GetKeyProperty(target, "EncryptionMode", false))
            m_encryptionMode = node->ToByte(0);
        if (CKLProperty* node = GetKeyProperty(target, "EncryptionType", false))
            m_encryptionType = node->ToByte(0);
        if (CKLProperty* node = GetKeyProperty(target, "MACAddress", false)) {
            if (node->GetValueType() == KL_VT_BYTEARRAY && node->GetLength() == 6)
                m_macAddress.SetAddress(node->GetByteArray());
            else
                m_macAddress.SetAddress(static_cast<const char*>(node->ToString("")));
        }
    }
    m_version = m_driver ? m_driver->ByteToVersion(version) : 0;
}
