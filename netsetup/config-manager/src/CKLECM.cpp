// The configuration manager: options, start and stop, probing, the device list and the dispatch
// of queued results to the client.
#include <netsetup/config-manager/CKLECM.h>

#include <netsetup/config-manager/CKLECMNIFInfo.h>
#include <netsetup/config-manager/CKLECMNIFInfoList.h>
#include <netsetup/config-manager/CKLECMProperty.h>
#include <netsetup/config-manager/IKLECMNIFInfoFactoryIF.h>
#include <netsetup/config-manager/IKLECMNIFInfoListFactoryIF.h>
#include <netsetup/config-manager/KLECMResult.h>
#include <netsetup/core/CKLFileUtility.h>
#include <netsetup/core/CKLLocalizeUtility.h>
#include <netsetup/core/EKLException.h>
#include <netsetup/modules/CKLCMApiConfig.h>
#include <netsetup/modules/CKLTargetList.h>

#include <algorithm>
#include <cstring>

#define KLECM_RETHROW() KLECMRethrowAsFamily("KLECM", __LINE__)

CKLECM::CKLECM()
{
    m_KLECMApi.SetOwnerKLECMInstance(this);
    m_dispatchWake.Create(1, 0);
}

CKLECM::~CKLECM()
{
    try {
        Terminate();
    } catch (...) {
        KLECMSwallowCurrentException();
    }
}

// ---- options ----

const CKLString& CKLECM::GetProperty(const char* key) const
{
    try {
        if (!key)
            return KLECMEmptyString();
        CKLThreadLock lock(&m_PropertySync);
        lock.Lock();
        auto found = m_PropertyMap.find(CKLString(key));
        return found == m_PropertyMap.end() ? KLECMEmptyString() : propertyText(found->second);
    } catch (...) {
        KLECMSwallowCurrentException();
        return KLECMEmptyString();
    }
}

bool CKLECM::SetProperty(const char* key, const char* value)
{
    try {
        if (!key || !value)
            return false;
        // Start-up keys only take effect through Initialize.
        if (std::strncmp(key, "Initialize.", std::strlen("Initialize.")) == 0)
            return false;
        CKLThreadLock lock(&m_PropertySync);
        lock.Lock();
        m_PropertyMap[CKLString(key)] = CKLString(value);
        return true;
    } catch (...) {
        KLECMSwallowCurrentException();
        return false;
    }
}

const CKLString& CKLECM::propertyText(const CKLString& value) const
{
    return *m_PropertyTexts.insert(value).first;
}

int CKLECM::GetPropertyInt(const char* key) const
{
    return GetProperty(key).ToInt32(0);
}

bool CKLECM::SetPropertyInt(const char* key, int value)
{
    CKLString text;
    text.Int32ToString(value);
    return SetProperty(key, text);
}

bool CKLECM::GetPropertyBoolean(const char* key) const
{
    return GetProperty(key).ToBoolean(false);
}

bool CKLECM::SetPropertyBoolean(const char* key, bool value)
{
    return SetProperty(key, value ? "true" : "false");
}

const CKLString& CKLECM::getOption(const char* key, const KLECMOptionMap* options, bool* found) const
{
    if (found)
        *found = false;
    try {
        if (!key)
            return KLECMEmptyString();
        CKLString name(key);
        for (const KLECMOptionMap* map : {options, &m_PropertyMap, &GetDefaultProperties()}) {
            if (!map)
                continue;
            CKLThreadLock lock(&m_PropertySync);
            if (map == &m_PropertyMap)
                lock.Lock();
            auto hit = map->find(name);
            if (hit != map->end()) {
                if (found)
                    *found = true;
                return map == &m_PropertyMap ? propertyText(hit->second) : hit->second;
            }
        }
    } catch (...) {
        KLECMSwallowCurrentException();
    }
    return KLECMEmptyString();
}

int CKLECM::getOptionInt(const char* key, const KLECMOptionMap* options) const
{
    return getOption(key, options, nullptr).ToInt32(0);
}

bool CKLECM::getOptionBoolean(const char* key, const KLECMOptionMap* options) const
{
    return getOption(key, options, nullptr).ToBoolean(false);
}

CKLString CKLECM::GetPathString(const char* path) const
{
    CKLString result(path ? path : "");
    struct Marker {
        const char* text;
        CKLString value;
    };
    const char* markers[] = {"$(APP_DIR)", "$(DEFAULT_DIR)", "$(LIBROOT_DIR)"};
    for (const char* marker : markers) {
        if (result.Find(marker) != 0)
            continue;
        CKLString value;
        if (std::strcmp(marker, "$(APP_DIR)") == 0)
            value = CKLFileUtility::GetAppPath();
        else if (std::strcmp(marker, "$(DEFAULT_DIR)") == 0)
            value = CKLFileUtility::GetDefaultResourcePath();
        else
            value = m_strLibRootDir;
        result.Replace(marker, value);
        break;
    }
    result.Replace("\\", "/");
    return result;
}

// ---- start and stop ----

_KLECM_RESULT CKLECM::Initialize(IKLECMCallbackIF* callback, IKLECMNIFInfoFactoryIF* recordFactory,
                                 IKLECMNIFInfoListFactoryIF* listFactory, const KLECMOptionMap* options)
{
    try {
        Terminate();
    } catch (...) {
        return KLECMResultOfCurrentException();
    }
    CKLThreadLock lock(&m_InitializeSync);
    if (!lock.Lock())
        return KLECM_RESULT_UNEXPECTED_ERROR;
    _KLECM_RESULT result = KLECM_RESULT_SUCCESS;
    try {
        result = initializeSteps(callback, recordFactory, listFactory, options);
    } catch (...) {
        result = KLECMResultOfCurrentException();
    }
    m_bInitialized = true;
    if (result == KLECM_RESULT_SUCCESS)
        return result;
    // Stops again whatever the failed start had already started.
    lock.Unlock();
    try {
        Terminate();
    } catch (...) {
        KLECMSwallowCurrentException();
    }
    return result;
}

_KLECM_RESULT CKLECM::initializeSteps(IKLECMCallbackIF* callback, IKLECMNIFInfoFactoryIF* recordFactory,
                                      IKLECMNIFInfoListFactoryIF* listFactory, const KLECMOptionMap* options)
{
    if (!callback)
        return KLECM_RESULT_INVALID_PARAMETER;
    {
        CKLThreadLock lock(&m_PropertySync);
        lock.Lock();
        m_PropertyMap = GetDefaultProperties();
        if (options) {
            for (const auto& entry : *options)
                m_PropertyMap[entry.first] = entry.second;
        }
    }
    m_pCallbackIF = callback;
    m_pNIFInfoFactory = recordFactory;
    m_pNIFInfoListFactory = listFactory;

    m_strLibRootDir = GetPathString(GetProperty("Initialize.RootDir"));
    if (!CKLFileUtility::IsExist(m_strLibRootDir, KLFU_EXIST_FOLDER))
        return KLECM_RESULT_FILE_NOT_FOUND;

    bool disableLocalize = GetPropertyBoolean("Initialize.DisableLocalizeUtility");
    CKLLocalizeUtility localize;
    localize.SetRootPath(m_strLibRootDir);
    if (disableLocalize) {
        localize.SetDefaultFolder("");
        localize.SetAcceptLang("", false);
    } else {
        localize.SetDefaultFolder(GetProperty("Initialize.DefaultLangDir"));
    }
    CKLCMApiConfig config;
    config.SetDefineFilePath(localize.GetLocalizePath(GetProperty("Initialize.BinDefineFile")));
    config.SetPathInfo(localize);
    config.SetFileListName(GetProperty("Initialize.XMLDefineFileConfFile"));
    config.SetNewDeleteTargetFunc(&CKLECM::newTargetFunc, &CKLECM::deleteTargetFunc);
    config.SetNewDeleteTargetListFunc(&CKLECM::newTargetListFunc, &CKLECM::deleteTargetListFunc);
    config.SetNewDeletePropertyFunc(&CKLECM::newPropertyFunc, &CKLECM::deletePropertyFunc);
    config.SetModuleLibraries(&CKLCMApi::InitializeModuleLibraries);
    m_KLECMApi.Initialize(&config, nullptr);

    if (!GetPropertyBoolean("Initialize.QOSVManager.Disable")) {
        _KLECM_RESULT result = m_QOSVManager.Initialize(nullptr);
        if (result != KLECM_RESULT_SUCCESS)
            return result;
        if (!GetPropertyBoolean("Initialize.USBDriverWrapper.Disable")) {
            result = m_USBDriverWrapper.Initialize(nullptr);
            if (result != KLECM_RESULT_SUCCESS)
                return result;
        }
    }

    m_ProbeInstance.Initialize(this, this);

    m_bRequestEndDispatch = false;
    m_dispatchWake.Wait(0);
    Start(this);

    CKLThreadLock callbackLock(&m_CallbackSync);
    if (callbackLock.Lock())
        m_bCallbackNotification = true;
    return KLECM_RESULT_SUCCESS;
}

void CKLECM::Terminate()
{
    try {
        CKLThreadLock lock(&m_InitializeSync);
        if (!lock.Lock() || !m_bInitialized)
            return;
        // The dispatch thread is told first: a callback pausing there holds the callback lock
        // waited for below, and its pause ends once the thread's end is asked.
        m_bRequestEndDispatch = true;
        SetRequestEnd(true);
        m_dispatchWake.Post();
        {
            CKLThreadLock callbackLock(&m_CallbackSync);
            if (callbackLock.Lock())
                m_bCallbackNotification = false;
        }
        End();
        m_ProbeInstance.Terminate();
        {
            CKLThreadLock callbackLock(&m_CallbackSync);
            if (callbackLock.Lock())
                m_bProbeRunning = false;
        }
        m_KLECMApi.Terminate();
        if (!GetPropertyBoolean("Initialize.QOSVManager.Disable")) {
            m_QOSVManager.Terminate();
            if (!GetPropertyBoolean("Initialize.USBDriverWrapper.Disable"))
                m_USBDriverWrapper.Terminate();
        }
        m_strLibRootDir.Clear();
        m_bInitialized = false;
    } catch (...) {
        KLECM_RETHROW();
    }
}

// ---- services ----

_KLECM_RESULT CKLECM::SetXMLConverter(const char* name, const IQOSVXMLConverterIF* converter)
{
    try {
        return m_QOSVManager.SetXMLConverter(name, converter);
    } catch (...) {
        return KLECMResultOfCurrentException();
    }
}

const IQOSVXMLConverterIF* CKLECM::GetXMLConverter(const char* name)
{
    try {
        return m_QOSVManager.GetXMLConverter(name);
    } catch (...) {
        KLECMSwallowCurrentException();
        return nullptr;
    }
}

void CKLECM::SetupPrinterConfig(CKLString& printerName)
{
    m_ProbeInstance.SetupPrinterConfig(printerName);
}

void CKLECM::SetupScannerConfig(CKLString& scannerName, CKLString& productId)
{
    m_ProbeInstance.SetupScannerConfig(scannerName, productId);
}

// ---- factory functions ----

namespace {
CKLECM* ownerOf(CKLCMApi* api)
{
    auto* own = dynamic_cast<CKLECMApi*>(api);
    return own ? own->GetOwnerKLECMInstance() : nullptr;
}
} // namespace

CKLTarget* CKLECM::newTargetFunc(CKLCMApi* api)
{
    CKLECM* manager = ownerOf(api);
    CKLTarget* target = nullptr;
    if (manager && manager->m_pNIFInfoFactory)
        target = manager->m_pNIFInfoFactory->CreateNIFInfo(manager, &manager->m_KLECMApi);
    else
        target = new CKLECMNIFInfo(api);
    if (!target)
        throw new EKLMemoryAllocException("KLECM", "KLECM", __LINE__);
    if (auto* record = dynamic_cast<CKLECMNIFInfo*>(target))
        record->SetOwnerKLECMInstance(manager);
    return target;
}

void CKLECM::deleteTargetFunc(CKLCMApi* api, CKLTarget* target)
{
    CKLECM* manager = ownerOf(api);
    if (manager && manager->m_pNIFInfoFactory) {
        manager->m_pNIFInfoFactory->DestroyNIFInfo(manager, &manager->m_KLECMApi,
                                                   dynamic_cast<CKLECMNIFInfo*>(target));
        return;
    }
    delete target;
}

CKLTargetList* CKLECM::newTargetListFunc(CKLCMApi* api)
{
    CKLECM* manager = ownerOf(api);
    CKLTargetList* list = nullptr;
    if (manager && manager->m_pNIFInfoListFactory)
        list = manager->m_pNIFInfoListFactory->CreateNIFInfoList(manager, &manager->m_KLECMApi);
    else
        list = new CKLECMNIFInfoList();
    if (!list)
        throw new EKLMemoryAllocException("KLECM", "KLECM", __LINE__);
    list->SetApi(api);
    return list;
}

void CKLECM::deleteTargetListFunc(CKLCMApi* api, CKLTargetList* list)
{
    CKLECM* manager = ownerOf(api);
    if (manager && manager->m_pNIFInfoListFactory) {
        manager->m_pNIFInfoListFactory->DestroyNIFInfoList(manager, &manager->m_KLECMApi, list);
        return;
    }
    delete list;
}

CKLProperty* CKLECM::newPropertyFunc(CKLCMApi* api, CKLProperty* parent)
{
    return new CKLECMProperty(api, parent);
}

void CKLECM::deletePropertyFunc(CKLCMApi*, CKLProperty* property)
{
    delete property;
}
