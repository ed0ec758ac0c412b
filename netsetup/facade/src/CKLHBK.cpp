// Setup facade: life cycle, settings file, callbacks, strings and paths.
#include <netsetup/facade/CKLHBK.h>

#include <netsetup/config-manager/CKLECMDummyProbe.h>
#include <netsetup/core/CKLEEFileStream.h>
#include <netsetup/core/CKLFileUtility.h>
#include <netsetup/core/CKLLocalizeUtility.h>
#include <netsetup/core/EKLException.h>
#include <netsetup/managers/KLHBKResult.h>
#include <netsetup/xml-script/CKLXmlDocument.h>
#include <netsetup/xml-script/CKLXmlNodeList.h>

#include <algorithm>
#include <memory>
#include <string>

namespace {
CKLString textOf(const char* text) { return CKLString(text ? text : ""); }
}

CKLString CKLHBK::ConfigurationsNamespaceURI()
{
    return CKLECMDummyProbe::NamespaceURI("/Linkmere/EasyApplicationFramework/Configurations/1-0");
}

CKLHBK::CKLHBK() = default;

CKLHBK::~CKLHBK()
{
    End();
    terminateProcess();
}

void CKLHBK::OnThread(void*)
{
    try {
        if (m_threadJob == 0)
            initializeThread();
        else if (m_threadJob == 1)
            terminateThread();
    } catch (...) {
        KLHBKSwallowCurrentException();
    }
    m_runActive = false;
}

_KLHBK_RESULT CKLHBK::Initialize(KLHBK_InitializeParam& param)
{
    return KLHBKResultOf([&] {
        // The run holds the access lock while it works: answer at once instead of waiting.
        if (m_runActive)
            return KLHBK_RESULT_RUNNING;
        CKLThreadLock lock(&m_accessLock);
        if (!lock.Lock())
            return KLHBK_RESULT_UNEXPECTED_ERROR;
        if (m_runActive)
            return KLHBK_RESULT_RUNNING;
        // The previous run's work is done; its thread ends once its listeners are told.
        End();
        m_threadJob = 0;
        _KLHBK_INITIALIZEINFO& info = m_initializeInfo;
        info.appMode = param.appMode;
        info.productType = param.productType;
        info.connectionMode = param.connectionMode;
        info.destinationCode = textOf(param.destinationCode);
        info.callbackIF = param.callbackIF;
        info.stringProvider = param.stringProvider;
        info.rootPath = textOf(param.rootPath);
        info.settingsStream = param.settingsStream;
        info.deviceInfoFilePath = textOf(param.deviceInfoFilePath);
        info.stringResourceCode = textOf(param.stringResourceCode);
        info.uiResourceCode = textOf(param.uiResourceCode);
        info.deviceType = param.deviceType;
        info.wacMode = param.wacMode;
        info.cablelessHelpFlag = param.cablelessHelpFlag;
        info.guideless = param.guideless;
        info.printerSupports5GHz = param.printerSupports5GHz;
        info.ssid = textOf(param.ssid);
        info.password = textOf(param.password);
        info.adhoc = param.adhoc;
        info.usbKeychainPassword = param.usbKeychainPassword;
        m_uiOptionFlags = param.uiOptionFlags;
        m_guideless = param.guideless != 0;
        m_pcSupports5GHz = param.pcSupports5GHz != 0;
        if (param.deviceType == 1)
            m_singleScannerModel = true;
        if (!param.callbackIF || (param.appMode == 0 && param.connectionMode == 0))
            return KLHBK_RESULT_INVALID_PARAMETER;
        m_runActive = true;
        Start(nullptr);
        return KLHBK_RESULT_SUCCESS;
    });
}

_KLHBK_RESULT CKLHBK::Terminate()
{
    return KLHBKResultOf([&] {
        if (m_runActive)
            return KLHBK_RESULT_RUNNING;
        CKLThreadLock lock(&m_accessLock);
        if (!lock.Lock())
            return KLHBK_RESULT_UNEXPECTED_ERROR;
        if (!m_initialized)
            return KLHBK_RESULT_NOT_INITIALIZED;
        if (m_runActive)
            return KLHBK_RESULT_RUNNING;
        End();
        m_threadJob = 1;
        _KLHBK_INITIALIZEINFO& info = m_initializeInfo;
        info.appMode = 0;
        info.productType = -1;
        info.connectionMode = 0;
        info.destinationCode.Clear();
        info.callbackIF = nullptr;
        info.stringProvider = nullptr;
        info.rootPath.Clear();
        info.settingsStream = nullptr;
        info.deviceInfoFilePath.Clear();
        info.stringResourceCode.Clear();
        info.uiResourceCode.Clear();
        // The network name and pass phrase of the run go with it.
        info.ssid.Clear();
        info.password.Clear();
        m_runActive = true;
        Start(nullptr);
        return KLHBK_RESULT_SUCCESS;
    });
}

template <typename Call>
void CKLHBK::deliver(IKLHBKCallbackIF* main, const std::vector<IKLHBKCallbackIF*>& others, Call&& call)
{
    auto one = [&](IKLHBKCallbackIF* listener) {
        if (!listener)
            return;
        try {
            CKLThreadLock lock(&m_callbackLock);
            if (lock.Lock())
                call(listener);
        } catch (...) {
            KLHBKSwallowCurrentException();
        }
    };
    one(main);
    for (IKLHBKCallbackIF* listener : others)
        one(listener);
}

void CKLHBK::initializeThread()
{
    IKLHBKCallbackIF* main = m_initializeInfo.callbackIF;
    std::vector<IKLHBKCallbackIF*> others = CopyAdditionalCallbackIFList();
    _KLHBK_RESULT result = initializeProcess();
    m_runActive = false;
    deliver(main, others, [&](IKLHBKCallbackIF* listener) { listener->OnInitialize(result); });
}

void CKLHBK::terminateThread()
{
    IKLHBKCallbackIF* main = m_callbackIF;
    std::vector<IKLHBKCallbackIF*> others = CopyAdditionalCallbackIFList();
    terminateProcess();
    m_runActive = false;
    deliver(main, others, [&](IKLHBKCallbackIF* listener) { listener->OnTerminate(); });
}

_KLHBK_RESULT CKLHBK::initializeProcess()
{
    terminateProcess();
    _KLHBK_RESULT result = KLHBKResultOf([&] { return initializeSteps(); });
    if (result != KLHBK_RESULT_SUCCESS) {
        m_initialized = true;
        terminateProcess();
    }
    return result;
}

_KLHBK_RESULT CKLHBK::initializeSteps()
{
    CKLThreadLock lock(&m_accessLock);
    if (!lock.Lock())
        return KLHBK_RESULT_UNEXPECTED_ERROR;
    _KLHBK_INITIALIZEINFO& info = m_initializeInfo;
    if (info.deviceInfoFilePath.GetLength() > 0) {
        if (!updateInitializeParamFromXML())
            return KLHBK_RESULT_SETTINGS_MISSING;
    } else {
        if (info.productType == -1)
            info.productType = 1;
        if (info.destinationCode.GetLength() == 0)
            info.destinationCode = "WW";
    }
    if (info.wacMode != 4)
        info.wacMode = 0;
    if (info.stringResourceCode.GetLength() == 0)
        info.stringResourceCode = "00";
    if (info.uiResourceCode.GetLength() == 0)
        info.uiResourceCode = "00";
    // The check looks in the settings folder this run uses, which must be there.
    if (info.rootPath.GetLength() > 0 && !CKLFileUtility::IsExist(info.rootPath, KLFU_EXIST_FOLDER))
        return KLHBK_RESULT_SETTINGS_MISSING;
    m_processCheck.SetSettingsFolder(info.rootPath);
    if (int check = m_processCheck.StartCheck(info.stringResourceCode, info.uiResourceCode))
        return static_cast<_KLHBK_RESULT>(check);
    m_destinationCode = info.destinationCode;
    m_productType = info.productType;
    {
        CKLThreadLock callbackLock(&m_callbackLock);
        callbackLock.Lock();
        m_callbackIF = info.callbackIF;
    }
    m_stringProvider = info.stringProvider ? info.stringProvider : static_cast<IKLHBKStringProviderIF*>(&m_stringManager);
    m_rootPath = info.rootPath.GetLength() > 0 ? info.rootPath : GetPathString("$(DEFAULT_DIR)/Settings");
    if (!CKLFileUtility::IsExist(m_rootPath, KLFU_EXIST_FOLDER))
        return KLHBK_RESULT_SETTINGS_MISSING;

    std::unique_ptr<CKLEEFileStream> fileStream;
    IKLStream* source = info.settingsStream;
    if (!source) {
        CKLString path = CKLFileUtility::MakeFilePath(CKLFileUtility::MakeFilePath(m_rootPath, "Framework"),
                                                      "klres300.dat");
        if (CKLFileUtility::IsExist(path, KLFU_EXIST_FILE)) {
            fileStream = std::make_unique<CKLEEFileStream>();
            fileStream->SetFilePath(path);
            source = fileStream.get();
        }
    }
    CKLXmlDocument document;
    const CKLXmlElement* managers[5] = {nullptr, nullptr, nullptr, nullptr, nullptr};
    const char* managerNames[5] = {"AppSequenceManager", "StringManager", "TargetNIFInfoManager",
                                   "CommunicationManager", "CablelessSetupManager"};
    if (source) {
        document.Load(*source);
        const CKLXmlElement* root = document.GetRootElement();
        if (!root || root->GetNodeName() != "Configurations" ||
            root->GetAttribute("xmlns") != ConfigurationsNamespaceURI())
            return KLHBK_RESULT_SETTINGS_MALFORMED;
        const CKLXmlElement* auth = nullptr;
        const CKLXmlElement* klpc = nullptr;
        const CKLXmlElement* cableless = nullptr;
        const CKLXmlNodeList* children = root->GetChildNodes();
        for (CKLXmlNodeConstIterator it = children->ConstIterator(); !it.IsDone(); it.Next()) {
            const IKLXmlNode* node = it.Current();
            if (!node || node->GetNodeType() != KL_XML_ELEMENT_NODE)
                continue;
            auto* child = static_cast<const CKLXmlElement*>(node);
            CKLString name = child->GetNodeName();
            for (int k = 0; k < 5; ++k)
                if (name == managerNames[k])
                    managers[k] = child;
            if (name == "AppBootMode")
                m_appBootMode = child->GetAttribute("value");
            else if (name == "AcceptLanguage")
                m_acceptLanguage = child->GetAttribute("value");
            else if (name == "ConfSvcMaxAuthVersion")
                auth = child;
            else if (name == "KLPCMaxType")
                klpc = child;
            else if (name == "CablelessMaxSetupTypeVersion")
                cableless = child;
        }
        if (auth)
            m_authVersionText = auth->GetAttribute("value");
        if (klpc && !klpc->GetAttribute("value").HexStringToByte(m_klpcMaxType))
            return KLHBK_RESULT_INVALID_PARAMETER;
        if (cableless) {
            unsigned int value = 0;
            if (!cableless->GetAttribute("value").HexStringToUInt32(value))
                return KLHBK_RESULT_INVALID_PARAMETER;
            m_cablelessMaxSetupTypeVersion = static_cast<uint16_t>(value);
        }
    }
    m_initialized = true;
    m_appSequenceManager.Initialize(this, info.appMode, managers[0], info.connectionMode);
    m_stringManager.Initialize(this, info.stringResourceCode, managers[1]);
    if (info.printerSupports5GHz == 1)
        m_printerSupports5GHz = true;
    m_targetNIFInfoManager.Initialize(this, managers[2]);
    m_communicationManager.Initialize(this, managers[3]);
    m_cablelessSetupManager.Initialize(this, managers[4], info.connectionMode, info.wacMode,
                                       info.cablelessHelpFlag != 0, info.guideless != 0, info.ssid, info.password,
                                       info.adhoc != 0, info.usbKeychainPassword != 0);
    {
        CKLThreadLock callbackLock(&m_callbackLock);
        callbackLock.Lock();
        m_callbackNotification = true;
    }
    if (info.appMode == 0 && info.deviceInfoFilePath.GetLength() > 0) {
        CKLString mn, ht, mac, mac2, pid;
        GetDeviceProtertyFromXML("mn", mn);
        GetDeviceProtertyFromXML("ht", ht);
        GetDeviceProtertyFromXML("mac", mac);
        GetDeviceProtertyFromXML("mac2", mac2);
        GetDeviceProtertyFromXML("pid", pid);
        CKLHBKDeviceFilterInfo filter;
        if (mn.GetLength() > 0)
            filter.SetModelnameFilter(mn);
        if (ht.GetLength() > 0)
            filter.SetHardwareTypeFilter(ht);
        if (pid.GetLength() > 0)
            filter.SetUSBPIDFilter(pid);
        if (mac.GetLength() > 0)
            filter.SetMACAddressFilter(mac, false);
        else if (mac2.GetLength() > 0)
            filter.SetMACAddressFilter(mac2, true);
        SetDisplayDeviceFilter(filter);
    }
    return KLHBK_RESULT_SUCCESS;
}

void CKLHBK::terminateProcess()
{
    try {
        CKLThreadLock lock(&m_accessLock);
        if (!lock.Lock() || !m_initialized)
            return;
        {
            CKLThreadLock callbackLock(&m_callbackLock);
            callbackLock.Lock();
            m_callbackNotification = false;
        }
        m_processCheck.End();
        auto quietly = [](auto&& step) {
            try {
                step();
            } catch (...) {
                KLHBKSwallowCurrentException();
            }
        };
        quietly([&] { m_appSequenceManager.Terminate(); });
        quietly([&] { m_stringManager.Terminate(); });
        quietly([&] { m_targetNIFInfoManager.Terminate(); });
        quietly([&] { m_communicationManager.Terminate(); });
        quietly([&] { m_cablelessSetupManager.Terminate(); });
        {
            CKLThreadLock callbackLock(&m_callbackLock);
            callbackLock.Lock();
            m_callbackIF = nullptr;
        }
        m_rootPath.Clear();
        {
            CKLThreadLock listLock(&m_listenerListLock);
            listLock.Lock();
            m_additionalCallbacks.clear();
        }
        m_stringProvider = nullptr;
        m_destinationCode.Clear();
        m_appBootMode.Clear();
        m_productType = -1;
        m_acceptLanguage.Clear();
        m_initialized = false;
    } catch (...) {
        KLHBKSwallowCurrentException();
    }
}

bool CKLHBK::updateInitializeParamFromXML()
{
    try {
        _KLHBK_INITIALIZEINFO& info = m_initializeInfo;
        CKLString value;
        if (!m_singleScannerModel && info.deviceType == -1) {
            if (GetDeviceProtertyFromXML("kls_sscn", value) && value.GetLength() > 0 && value.ToInt32(0) == 1)
                m_singleScannerModel = true;
            info.deviceType = m_singleScannerModel ? 1 : 0;
        }
        if (info.productType == -1) {
            if (!GetDeviceProtertyFromXML("kls_sf", value) || value.GetLength() == 0)
                return false;
            info.productType = value.ToInt32(0);
        }
        if (info.destinationCode.GetLength() == 0) {
            if (!GetDeviceProtertyFromXML("kls_dm", value) || value.GetLength() == 0)
                return false;
            info.destinationCode = value == "true" ? "JP" : "WW";
        }
        if (info.wacMode == -1 && GetDeviceProtertyFromXML("wac_md", value) && value.GetLength() > 0) {
            int mode = value.ToInt32(-1);
            if (mode >= 0 && mode <= 3)
                info.wacMode = 0;
            else if (mode == 4)
                info.wacMode = 4;
            else
                return false;
        }
        if (info.printerSupports5GHz == -1 && GetDeviceProtertyFromXML("fgh", value) && value.GetLength() > 0 &&
            value.ToInt32(0) == 1)
            info.printerSupports5GHz = 1;
        return true;
    } catch (...) {
        KLHBKSwallowCurrentException();
        return false;
    }
}

bool CKLHBK::GetDeviceProtertyFromXML(const char* name, CKLString& value)
{
    value.Clear();
    try {
        std::string text;
        if (m_deviceInfo.GetDeviceProperty(m_initializeInfo.deviceInfoFilePath, name, text) != 0)
            return false;
        value = text.c_str();
        return true;
    } catch (...) {
        KLHBKSwallowCurrentException();
        return false;
    }
}

_KLHBK_RESULT CKLHBK::AddCallbackIF(IKLHBKCallbackIF* callback)
{
    // Without the access lock: a listener may register from inside a callback, which holds the
    // callback lock that the start-up takes while it holds the access lock.
    return KLHBKResultOf([&] {
        if (!callback)
            return KLHBK_RESULT_INVALID_PARAMETER;
        if (!m_initialized)
            return KLHBK_RESULT_NOT_INITIALIZED;
        CKLThreadLock listLock(&m_listenerListLock);
        listLock.Lock();
        if (std::find(m_additionalCallbacks.begin(), m_additionalCallbacks.end(), callback) !=
            m_additionalCallbacks.end())
            return KLHBK_RESULT_ALREADY_REGISTERED;
        m_additionalCallbacks.push_back(callback);
        return KLHBK_RESULT_SUCCESS;
    });
}

void CKLHBK::RemoveCallbackIF(IKLHBKCallbackIF* callback)
{
    CKLThreadLock listLock(&m_listenerListLock);
    listLock.Lock();
    m_additionalCallbacks.erase(std::remove(m_additionalCallbacks.begin(), m_additionalCallbacks.end(), callback),
                                m_additionalCallbacks.end());
}

std::vector<IKLHBKCallbackIF*> CKLHBK::CopyAdditionalCallbackIFList()
{
    CKLThreadLock listLock(&m_listenerListLock);
    listLock.Lock();
    return m_additionalCallbacks;
}

IKLHBKCallbackIF* CKLHBK::GetCallbackIF() const
{
    if (!m_callbackIF)
        throw KLHBK_RESULT_NOT_INITIALIZED;
    return m_callbackIF;
}

void CKLHBK::SetCallbackNotification(bool notify)
{
    try {
        {
            CKLThreadLock lock(&m_callbackLock);
            if (lock.Lock())
                m_callbackNotification = notify;
        }
        m_communicationManager.SetCallbackNotification(notify);
    } catch (EKLException* e) {
        e->Destroy();
    } catch (...) {
        KLTranslateCurrentException("KLHBK", "KLHBK", __LINE__);
    }
}

void CKLHBK::OnInternalError(_KLHBK_ERROR error)
{
    if (m_callbackNotification) {
        try {
            GetCallbackIF()->OnInternalError(error);
        } catch (...) {
            KLHBKSwallowCurrentException();
        }
    }
    for (IKLHBKCallbackIF* listener : CopyAdditionalCallbackIFList()) {
        if (!listener || !m_callbackNotification)
            continue;
        try {
            listener->OnInternalError(error);
        } catch (...) {
            KLHBKSwallowCurrentException();
        }
    }
}

void CKLHBK::GetSupportAuthenticationVersion(int& major, int& minor) const
{
    MakeAuthenticationVersion(m_authVersionText, major, minor);
}

// ---- strings and paths ----------------------------------------------------------------------------

CKLString CKLHBK::GetStringID(const char* id)
{
    return KLHBKQuietly(textOf(id), [&] { return m_stringManager.GetStringID(id); });
}

CKLString CKLHBK::GetString(const char* id)
{
    return KLHBKQuietly(textOf(id), [&] {
        IKLHBKStringProviderIF* provider = m_stringProvider;
        return provider ? provider->GetString(id) : textOf(id);
    });
}

CKLString CKLHBK::GetStringEx(const char* id)
{
    CKLString key = m_stringManager.GetStringID(id);
    return KLHBKQuietly(key, [&] {
        IKLHBKStringProviderIF* provider = m_stringProvider;
        if (!provider)
            return key;
        CKLString text = provider->GetString(key);
        bool scanner = IsSingleScannerModel();
        text.Replace("%PRODUCT%", provider->GetString(scanner ? "LBL_SCANNER" : "LBL_PRINTER"));
        text.Replace("%product%", provider->GetString(scanner ? "LBL_SCANNER_S" : "LBL_PRINTER_S"));
        return text;
    });
}

CKLString CKLHBK::GetStringExV2(const char* id, const char* scannerId)
{
    try {
        if (scannerId && *scannerId && IsSingleScannerModel()) {
            CKLString key = m_stringManager.GetStringID(scannerId);
            IKLHBKStringProviderIF* provider = m_stringProvider;
            if (key.GetLength() > 0 && provider) {
                CKLString text = provider->GetString(key);
                if (text.GetLength() > 0 && text != key) {
                    text.Replace("%PRODUCT%", provider->GetString("LBL_SCANNER"));
                    text.Replace("%product%", provider->GetString("LBL_SCANNER_S"));
                    return text;
                }
            }
        }
    } catch (...) {
        KLHBKSwallowCurrentException();
    }
    return GetStringEx(id);
}

CKLString CKLHBK::GetLangCode()
{
    return KLHBKQuietly(CKLString(), [&] {
        IKLHBKStringProviderIF* provider = m_stringProvider;
        return provider ? provider->GetLangCode() : CKLString();
    });
}

bool CKLHBK::IsRightToLeftLanguage()
{
    return KLHBKQuietly(false, [&] {
        IKLHBKStringProviderIF* provider = m_stringProvider;
        return provider && provider->IsRightToLeftLanguage();
    });
}

CKLString CKLHBK::GetPathString(const char* text) const
{
    CKLString result = m_communicationManager.GetPathString(text);
    if (result.Find("$(FWROOT_DIR)") == 0)
        result.Replace("$(FWROOT_DIR)", m_rootPath);
    return result;
}

CKLString CKLHBK::GetLocalizedPathString(const char* path, const char* fileName) const
{
    CKLLocalizeUtility localize;
    localize.SetRootPath(GetPathString(path));
    localize.SetDefaultFolder("Default");
    if (m_acceptLanguage.GetLength() > 0)
        localize.SetAcceptLang(m_acceptLanguage, false);
    return localize.GetLocalizePath(fileName);
}
