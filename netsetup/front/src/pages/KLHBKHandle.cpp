// The facade handle: option table, start parameters, start-up and termination announcements.
#include <netsetup/front/KLHBKHandle.h>

#include <netsetup/facade/CKLHBK.h>
#include <netsetup/wifi/KLSFBundleHelper.h>

#include <platform/core/NotificationCenter.h>
#include <platform/core/RunLoop.h>

#include <algorithm>
#include <cctype>

using platform::Value;

namespace {

std::mutex g_errorInfoLock;
Value& errorInfo()
{
    static Value info = Value::dictionary();
    return info;
}

std::mutex g_settingsLock;
std::string& settingsFolder()
{
    static std::string folder;
    return folder;
}

bool equalsIgnoringCase(const std::string& a, const char* b)
{
    std::string other = b;
    return a.size() == other.size() && std::equal(a.begin(), a.end(), other.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// An option's text; numbers are taken in their decimal form, anything else is no text.
bool optionText(const Value& options, const char* key, std::string& text)
{
    Value value = options.get(key);
    if (value.isString()) {
        text = value.asString();
        return true;
    }
    if (value.isInteger()) {
        text = std::to_string(value.asInteger());
        return true;
    }
    return false;
}

// A decimal text of at most nine digits as a number; -1 when it is empty or longer.
long long smallNumber(const std::string& text)
{
    if (text.empty() || text.size() > 9 || !KLHBKHandle::CheckString_IsDigit(text))
        return -1;
    return std::stoll(text);
}

} // namespace

KLHBKHandle::Parameters::~Parameters()
{
    CKLString wipe(password.c_str());
    std::fill(password.begin(), password.end(), '\0');
    wipe.Wipe();
}

const std::vector<std::string>& KLHBKHandle::OptionKeys()
{
    static const std::vector<std::string> keys = {
        "LoadLocalStartOption", "Mode", "HardwareType", "ModelName", "ConnectionType", "SetupSequence",
        "CablelessHelpPath", "CablelessManualSettingHelpPaths", "ProductType", "ScanSetting", "DeviceInfoFilePath",
        "UI", "CablelessTimeout1", "CablelessTimeout2", "ReturnCode", "DeviceType", "pid", "wac_md", "FQA", "fgh",
        "mac", "mac2", "SSID", "Password", "InfraCheck", "IsAdhoc", "UsbKeychainPassword"};
    return keys;
}

Value KLHBKHandle::ErrorInfo()
{
    std::lock_guard lock(g_errorInfoLock);
    return errorInfo().deepCopy();
}

bool KLHBKHandle::ClearErrorInfo()
{
    std::lock_guard lock(g_errorInfoLock);
    return errorInfo().clear();
}

void KLHBKHandle::setErrorInfo(const Value& value, const std::string& key)
{
    if (key.empty())
        return;
    std::lock_guard lock(g_errorInfoLock);
    errorInfo().set(key, value.isNull() ? Value("(NULL)") : value);
}

void KLHBKHandle::SetSettingsFolder(const std::string& path)
{
    std::lock_guard lock(g_settingsLock);
    settingsFolder() = path;
}

bool KLHBKHandle::CheckString_IsDigit(const std::string& text)
{
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool KLHBKHandle::CheckString_IsHex(const std::string& text)
{
    return std::all_of(text.begin(), text.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); });
}

bool KLHBKHandle::isValidMACAddress(const std::string& text)
{
    std::string plain = text;
    if (plain.size() == 17)
        plain.erase(std::remove(plain.begin(), plain.end(), ':'), plain.end());
    return plain.size() == 12 && CheckString_IsHex(plain);
}

bool KLHBKHandle::CheckOptions(const Value& options)
{
    if (!options.isDictionary())
        return options.isNull();
    const auto& table = OptionKeys();
    for (const std::string& key : options.keys())
        if (std::find(table.begin(), table.end(), key) == table.end()) {
            setErrorInfo(Value(key), PROPKEY_OptionInvalidKey);
            return false;
        }
    for (const char* key : {"ConnectionType", "ProductType", "CablelessTimeout2", "wac_md"}) {
        std::string text;
        bool present = options.contains(key);
        if (present && (!optionText(options, key, text) || !CheckString_IsDigit(text))) {
            setErrorInfo(Value(key), PROPKEY_OptionInvalidKey);
            return false;
        }
    }
    std::string pid;
    if (options.contains("pid") && (!optionText(options, "pid", pid) || !CheckString_IsHex(pid))) {
        setErrorInfo(Value("pid"), PROPKEY_OptionInvalidKey);
        return false;
    }
    return true;
}

bool KLHBKHandle::ReadOptions(const Value& options, Parameters& out)
{
    bool valid = true;
    auto refuse = [&](const char* key) {
        setErrorInfo(Value(key), PROPKEY_OptionInvalidKey);
        valid = false;
    };
    std::string text;
    // A present option that is no text is as wrong as a wrong text.
    auto has = [&](const char* key) {
        text.clear();
        if (!options.contains(key))
            return false;
        if (!optionText(options, key, text)) {
            refuse(key);
            return false;
        }
        return true;
    };
    if (has("Mode") && !equalsIgnoringCase(text, "Easy"))
        refuse("Mode");
    if (has("SetupSequence") && equalsIgnoringCase(text, "Japan"))
        out.destinationCode = "JP";
    if (has("ConnectionType")) {
        long long mode = smallNumber(text);
        if (mode < 1 || mode > 11) {
            refuse("ConnectionType");
            out.connectionMode = 10;
        } else {
            out.connectionMode = static_cast<uint32_t>(mode);
        }
    }
    if (has("ProductType")) {
        long long type = smallNumber(text);
        if (type != 0 && type != 1) {
            refuse("ProductType");
            out.productType = -1;
        } else {
            out.productType = static_cast<int32_t>(type);
        }
    }
    if (has("DeviceType")) {
        if (equalsIgnoringCase(text, "printer"))
            out.deviceType = 0;
        else if (equalsIgnoringCase(text, "scanner"))
            out.deviceType = 1;
        else
            refuse("DeviceType");
    }
    if (has("ScanSetting") && !equalsIgnoringCase(text, "Enable") && !equalsIgnoringCase(text, "Disable"))
        refuse("ScanSetting");
    if (has("DeviceInfoFilePath")) {
        out.deviceInfoFilePath = text;
        out.hasDeviceInfoFilePath = true;
    }
    // Hexadecimal, at most eight digits: anything else is refused rather than read in part.
    if (has("UI")) {
        if (text.empty() || text.size() > 8 || !CheckString_IsHex(text))
            refuse("UI");
        else
            out.uiFlags = static_cast<uint32_t>(std::stoul(text, nullptr, 16));
    }
    if (has("wac_md")) {
        long long mode = smallNumber(text);
        if (mode < 0 || mode >= 5)
            refuse("wac_md");
        else
            out.wacMode = mode == 4 ? 4 : 0;
    }
    std::string helpPath;
    bool hasHelp = optionText(options, "CablelessHelpPath", helpPath) && !helpPath.empty();
    Value local = options.get("LoadLocalStartOption");
    out.localStartOptionOff = hasHelp && !local.isNull() && !local.toBoolean(true);
    out.guideless = options.contains("FQA");
    if (has("fgh")) {
        long long value = smallNumber(text);
        out.printer5GHz = value == 0 || value == 1 ? static_cast<int32_t>(value) : -1;
    }
    if (has("SSID")) {
        out.ssid = text;
        out.hasSSID = true;
    }
    if (has("Password")) {
        out.password = text;
        out.hasPassword = true;
    }
    std::fill(text.begin(), text.end(), '\0');
    out.adhoc = options.contains("IsAdhoc");
    out.usbKeychainPassword = options.contains("UsbKeychainPassword");
    return valid;
}

KLHBKHandle::KLHBKHandle(IKLHBKCallbackOwner* owner) : m_objOwner(owner)
{
    m_notificationObject = Value::opaque(platform::makeRef<platform::Object>());
}

KLHBKHandle::~KLHBKHandle()
{
    m_alive->store(false);
    freeFacade();
}

void KLHBKHandle::freeFacade()
{
    if (m_poKLHBK) {
        for (auto& bridge : m_objCallbackList)
            m_poKLHBK->RemoveCallbackIF(bridge.get());
        m_poKLHBK->Terminate();
        // The facade's destructor waits for its thread, whose callbacks still reach the bridges.
        m_poKLHBK.reset();
    }
    m_poKLHBKCallbackCocoaBridge.reset();
    m_poKLHBKStringProviderCocoaBridge.reset();
    m_objCallbackList.clear();
}

void KLHBKHandle::onMainThread(std::function<void()> call)
{
    std::shared_ptr<std::atomic<bool>> alive = m_alive;
    platform::RunLoop::main().post([alive, call = std::move(call)] {
        if (alive->load())
            call();
    });
}

std::unique_ptr<CKLHBK> KLHBKHandle::MakeFacade()
{
    return std::make_unique<CKLHBK>();
}

int KLHBKHandle::Startup(const Value& options)
{
    int result = SetupWithOptions(options);
    // Every caller turns a refused start into the same -1, so the facade's other refusals (bad
    // parameters, no lock, already started) need no code of their own.
    switch (result) {
    case 0:
    case 6:
    case 11:
    case 16:
    case 20:
    case 21:
        return result;
    default:
        return 20;
    }
}

int KLHBKHandle::SetupWithOptions(const Value& options)
{
    freeFacade();
    if (!CheckOptions(options))
        return 11;
    if (options.isDictionary())
        m_objOptions = options.frozenCopy();
    m_poKLHBKCallbackCocoaBridge = std::make_unique<KLHBKCallbackCocoaBridge>(this);
    m_poKLHBKStringProviderCocoaBridge = std::make_unique<KLHBKStringProviderCocoaBridge>();

    Parameters read;
    if (!ReadOptions(options.isDictionary() ? options : Value::dictionary(), read)) {
        freeFacade();
        m_objOptions = Value();
        return 11;
    }
    KLSFAirPort* airPort = KLSFBundleHelper::SharedAirPort();
    std::string root;
    {
        std::lock_guard lock(g_settingsLock);
        root = settingsFolder();
    }
    KLHBK_InitializeParam param;
    param.appMode = 0;
    param.connectionMode = read.connectionMode;
    param.destinationCode = read.destinationCode.c_str();
    param.productType = read.productType;
    param.callbackIF = m_poKLHBKCallbackCocoaBridge.get();
    param.stringProvider = m_poKLHBKStringProviderCocoaBridge.get();
    param.rootPath = root.empty() ? nullptr : root.c_str();
    param.deviceInfoFilePath = read.hasDeviceInfoFilePath ? read.deviceInfoFilePath.c_str() : nullptr;
    param.uiOptionFlags = read.uiFlags;
    param.deviceType = read.deviceType;
    param.wacMode = read.wacMode;
    param.cablelessHelpFlag = read.localStartOptionOff ? 1 : 0;
    param.guideless = read.guideless ? 1 : 0;
    param.printerSupports5GHz = read.printer5GHz;
    param.pcSupports5GHz = airPort && airPort->IsPCSupport5GHz() ? 1 : 0;
    param.ssid = read.hasSSID ? read.ssid.c_str() : nullptr;
    param.password = read.hasPassword ? read.password.c_str() : nullptr;
    param.adhoc = read.adhoc ? 1 : 0;
    param.usbKeychainPassword = read.usbKeychainPassword ? 1 : 0;

    m_poKLHBK = MakeFacade();
    int result = m_poKLHBK ? m_poKLHBK->Initialize(param) : 16;
    if (result != 0) {
        m_poKLHBK.reset();
        freeFacade();
        m_objOptions = Value();
    }
    return result;
}

bool KLHBKHandle::OnInitializeWithResult(int facadeResult)
{
    int result = facadeResult;
    if (result == 0) {
        int check = 0;
        Value options = m_objOptions;
        if (options.isDictionary() && m_poKLHBK) {
            CKLHBKDeviceFilterInfo filter;
            m_poKLHBK->GetDisplayDeviceFilter(filter);
            bool changed = false;
            std::string text;
            if (optionText(options, "HardwareType", text) && !text.empty()) {
                filter.SetHardwareTypeFilter(text.c_str());
                changed = true;
            }
            if (optionText(options, "ModelName", text) && !text.empty()) {
                filter.SetModelnameFilter(text.c_str());
                changed = true;
            }
            if (optionText(options, "pid", text) && !text.empty()) {
                filter.SetUSBPIDFilter(text.c_str());
                changed = true;
            }
            std::string mac;
            bool second = false;
            if (!(optionText(options, "mac", mac) && !mac.empty())) {
                mac.clear();
                second = optionText(options, "mac2", mac) && !mac.empty();
            }
            if (!mac.empty()) {
                if (isValidMACAddress(mac)) {
                    filter.SetMACAddressFilter(mac.c_str(), second);
                    changed = true;
                } else {
                    check = 100;
                }
            }
            if (changed)
                m_poKLHBK->SetDisplayDeviceFilter(filter);
        }
        if (m_poKLHBK && m_poKLHBK->IsSingleScannerModel() && m_poKLHBK->GetConnectionType() == 1) {
            CKLHBKDeviceFilterInfo filter;
            m_poKLHBK->GetDisplayDeviceFilter(filter);
            if (filter.GetUSBPIDFilter().GetLength() == 0)
                check = 3;
        }
        if (check == 0 && m_poKLHBK)
            check = m_poKLHBK->CheckStartOption();
        if (check != 0) {
            setErrorInfo(Value::integer(check), PROPKEY_OptionCheckResult);
            result = 11;
        } else if (AddCallbackWithOwner(m_objOwner)) {
            m_bIsInitialized.store(true);
            result = 0;
        } else {
            result = 16;
        }
    }
    Value object = m_notificationObject;
    onMainThread([this, result, object] {
        m_objOptions = Value();
        platform::NotificationCenter::defaultCenter().post(KLHBKHanleInitializeCompletedNotification, object,
                                                           Value::dictionary({{PROPKEY_Result, Value::integer(result)}}));
    });
    return true;
}

bool KLHBKHandle::OnTerminate()
{
    Value object = m_notificationObject;
    onMainThread([object] {
        platform::NotificationCenter::defaultCenter().post(KLHBKHanleTerminateCompletedNotification, object);
    });
    return true;
}

bool KLHBKHandle::OnInternalErrorWithInfoProperty(const Value& info)
{
    if (!m_bIsInitialized.load() && m_objOwner && m_objOwner != this)
        return m_objOwner->OnInternalErrorWithInfoProperty(info);
    return true;
}

bool KLHBKHandle::Terminate()
{
    if (!m_poKLHBK)
        return false;
    for (auto& bridge : m_objCallbackList)
        m_poKLHBK->RemoveCallbackIF(bridge.get());
    return m_poKLHBK->Terminate() == 0;
}

bool KLHBKHandle::AddCallbackWithOwner(IKLHBKCallbackOwner* owner)
{
    if (!m_poKLHBK)
        return false;
    auto bridge = std::make_unique<KLHBKCallbackCocoaBridge>(owner);
    if (m_poKLHBK->AddCallbackIF(bridge.get()) != 0)
        return false;
    m_objCallbackList.push_back(std::move(bridge));
    return true;
}

void KLHBKHandle::RemoveCallbackWithOwner(IKLHBKCallbackOwner* owner)
{
    auto found = std::find_if(m_objCallbackList.begin(), m_objCallbackList.end(),
                              [owner](const auto& bridge) { return bridge->Owner() == owner; });
    if (found == m_objCallbackList.end())
        return;
    if (m_poKLHBK)
        m_poKLHBK->RemoveCallbackIF(found->get());
    m_objCallbackList.erase(found);
}

bool KLHBKHandle::CanDoBack(std::string* text) const
{
    bool back = m_poKLHBK && m_poKLHBK->CanGoBack();
    if (text)
        *text = back ? "true" : "false";
    return back;
}
