#include <torvane/ZULNetSetupManager.h>

#include <torvane/QBDebugObjectExtension.h>
#include <torvane/ZULAppManager.h>
#include <torvane/ZULArgumentsManager.h>
#include <torvane/ZULCDResourceManager.h>
#include <torvane/ZULModelINIManager.h>
#include <torvane/ZULNetworkAvailability.h>
#include <torvane/ZULNetworkSetting.h>
#include <torvane/ZULPrinter.h>
#include <torvane/ZULSSIDInfo.h>
#include <torvane/ZULSequenceManager.h>
#include <torvane/ZULSharedInstance.h>

#include <netsetup/interface/WispelConnection.h>

#include <tessel/QBLog.h>

#include <platform/core/Bundle.h>

#include <mutex>
#include <unistd.h>

using platform::Value;

namespace {

void log(std::string_view format, const std::string& text)
{
    QBLog::sharedObject()->writeLog(format, text);
}

std::int64_t integerOf(const Value& message, std::string_view key, std::int64_t fallback)
{
    auto value = message.get(key);
    if (value.isNull())
        return fallback;
    return value.toInteger(fallback);
}

bool isTrue(const Value& value)
{
    return value.isString() ? value.asString() == "true" : value.toBoolean(false);
}

std::shared_ptr<ZULModelINIManager> model()
{
    auto resources = ZULCDResourceManager::sharedManager();
    return resources ? resources->modelManager() : nullptr;
}

ZULPrinterList printersOf(const Value& reply)
{
    ZULPrinterList printers;
    auto list = reply.get("DeviceList");
    if (!list.isArray())
        return printers;
    for (const auto& entry : list.asArray()) {
        if (auto printer = ZULPrinter::printerWithDeviceEntry(entry))
            printers.push_back(std::move(printer));
    }
    return printers;
}

// A password handed through a descriptor is read once: the descriptor is the caller's pipe.
constexpr std::size_t maximumPasswordLength = 256;
std::once_flag descriptorOnce;
std::optional<std::string> descriptorPassword;

std::optional<std::string> readPasswordDescriptor(const std::string& text)
{
    std::call_once(descriptorOnce, [&] {
        char* end = nullptr;
        long fd = std::strtol(text.c_str(), &end, 10);
        if (text.empty() || *end != '\0' || fd < 0 || fd > 65535)
            return;
        std::string password;
        char buffer[maximumPasswordLength + 1];
        while (password.size() <= maximumPasswordLength) {
            auto got = ::read(static_cast<int>(fd), buffer, sizeof buffer);
            if (got <= 0)
                break;
            password.append(buffer, static_cast<std::size_t>(got));
        }
        ::close(static_cast<int>(fd));
        while (!password.empty() && (password.back() == '\n' || password.back() == '\r'))
            password.pop_back();
        if (password.size() > maximumPasswordLength) {
            QBLog::sharedObject()->writeLog("E:password of -pwdfd is too long; ignored");
            return;
        }
        descriptorPassword = password;
    });
    return descriptorPassword;
}

} // namespace

std::shared_ptr<ZULNetSetupManager> ZULNetSetupManager::sharedManager()
{
    if (auto injected = ZULSequenceManager::sharedManager()->services().get<ZULNetSetupManager>())
        return injected;
    return ZULSharedInstance<ZULNetSetupManager>::get([] { return initWithBundlePath(wispelBundlePath()); });
}

void ZULNetSetupManager::releaseBundle()
{
    if (!m_wispel)
        return;
    m_wispel->setDelegate({});
    m_wispel.reset();
}

void ZULNetSetupManager::releaseSharedBundle()
{
    if (auto injected = ZULSequenceManager::sharedManager()->services().get<ZULNetSetupManager>())
        injected->releaseBundle();
    if (auto client = ZULSharedInstance<ZULNetSetupManager>::existing())
        client->releaseBundle();
}

std::string ZULNetSetupManager::wispelBundlePath()
{
    auto settings = QBDebugObjectExtension::shared();
    if (settings.isDebugMode()) {
        if (auto path = settings.wispelPath(); path && !path->empty()) {
            std::error_code error;
            if (std::filesystem::exists(*path, error))
                return *path;
        }
    }
    auto main = platform::Bundle::main();
    if (!main)
        return {};
    return (main->contentsPath() / "PlugIns" / "Wispel.bundle").string();
}

std::shared_ptr<ZULNetSetupManager> ZULNetSetupManager::initWithBundlePath(const std::filesystem::path& path)
{
    auto client = std::make_shared<ZULNetSetupManager>();
    client->loadBundle(path);
    client->initializeWispel();
    client->ssid.clear();
    client->password.clear();
    client->useSamePassword = false;
    return client;
}

void ZULNetSetupManager::loadBundle(const std::filesystem::path& path)
{
    if (path.empty())
        return;
    auto bundle = platform::Bundle::withPath(path);
    if (!bundle)
        return;
    auto principal = bundle->createPrincipalObject("CWispel");
    if (!principal)
        return;
    m_wispel = platform::Ref<CWispel>::retained(dynamic_cast<CWispel*>(principal->get()));
    if (m_wispel)
        m_wispel->setDelegate(weak_from_this());
}

std::string ZULNetSetupManager::loggableDescription(const Value& message)
{
    if (!message.isDictionary() || !message.contains("Password"))
        return message.describe();
    auto copy = message.deepCopy();
    copy.remove("Password");
    return copy.describe();
}

int ZULNetSetupManager::transport(const Value& request)
{
    if (!m_wispel)
        return -1;
    return m_wispel->transport(request.deepCopy());
}

int ZULNetSetupManager::transportToWispel(const Value& request)
{
    log("transportToWispel param = %@", loggableDescription(request));
    int result = transport(request);
    if (result != 0)
        QBLog::sharedObject()->writeLog("Wispel transport error");
    return result;
}

void ZULNetSetupManager::messageToWispel(const Value& message)
{
    log("messageToWispel param = %@", loggableDescription(message));
    if (m_wispel)
        m_wispel->messageFromApp(message.deepCopy());
}

// Requests.

void ZULNetSetupManager::initializeWispel()
{
    m_currentConnectionType = WispelConnection::Text::Initialize;
    transportToWispel(Value::dictionary({ { "ConnectionType", WispelConnection::Text::Initialize } }));
}

bool ZULNetSetupManager::probePrinter()
{
    m_currentConnectionType = WispelConnection::Text::Probe;
    auto request = Value::dictionary({ { "ConnectionType", WispelConnection::Text::Probe } });
    auto resources = ZULCDResourceManager::sharedManager();
    if (auto path = resources ? resources->pathForKLSConf() : std::nullopt)
        request.set("DeviceInfoFilePath", path->string());
    return transportToWispel(request) == 0;
}

void ZULNetSetupManager::requestNetworkInfo()
{
    m_currentConnectionType = WispelConnection::Text::NetworkInfo;
    transportToWispel(Value::dictionary({ { "ConnectionType", WispelConnection::Text::NetworkInfo } }));
}

void ZULNetSetupManager::startConnectionWithSequence(unsigned sequence)
{
    m_lastTaskResult.reset();
    m_lastErrorString.clear();
    m_cancelSent = false;
    auto& caches = ZULSequenceManager::sharedManager()->sequenceCaches();
    std::string type;
    switch (sequence) {
    case 37:
    case 44:
        type = WispelConnection::Text::Cableless;
        break;
    case 38:
        type = WispelConnection::Text::WiredLAN;
        break;
    case 39:
    case 41:
        type = WispelConnection::Text::WirelessLAN;
        break;
    case 40:
    case 45:
        type = WispelConnection::Text::USB;
        break;
    case 43:
        type = caches.isAPConfigSecond ? WispelConnection::Text::WirelessLAN
                                       : WispelConnection::Text::WirelessLANThroughDirect;
        break;
    default:
        QBLog::sharedObject()->writeLog("Param Error");
        return;
    }
    m_currentConnectionType = type;
    auto resources = ZULCDResourceManager::sharedManager();
    auto path = resources ? resources->pathForKLSConf() : std::nullopt;
    if (!path) {
        log("file: %@ did not found", "klsconf.xml");
        return;
    }
    auto request = Value::dictionary(
        { { "ConnectionType", type }, { "DeviceInfoFilePath", path->string() }, { "ReplyDelayTime", "2.0" } });
    auto manager = model();
    if (sequence == 37 || sequence == 44) {
        if (caches.isManualWACMode) {
            std::string first = "180";
            if (manager && manager->flagHybirdWAC())
                first = std::to_string(180 - manager->hybirdWACSearchTimeManual());
            request.set("CablelessTimeout1", first);
            request.set("CablelessTimeout2", "0");
        } else {
            request.set("CablelessTimeout1", "30");
            request.set("CablelessTimeout2", "30");
        }
    }
    if (sequence == 44 || sequence == 45) {
        if (!ssid.empty())
            request.set("SSID", ssid);
        if (!password.empty())
            request.set("Password", password);
        if (useSamePassword) {
            request.set("UsbKeychainPassword", true);
            useSamePassword = false;
        }
    }
    if (sequence == 39) {
        if (!ssid.empty())
            request.set("InfraCheck", true);
        if (caches.selectedPrinter && !caches.selectedPrinter->macAddress.empty())
            request.set("mac2", caches.selectedPrinter->macAddress);
    }
    if (sequence == 43) {
        if (!ssid.empty())
            request.set("SSID", ssid);
        if (!password.empty())
            request.set("Password", password);
    }
    if (!manager || !manager->flagScanner())
        request.set("ScanSetting", "Disable");
    transportToWispel(request);
}

std::optional<std::string> ZULNetSetupManager::externalCallerPassword(const Value& request)
{
    if (auto given = request.get("Password"); given.isString() && !given.asString().empty())
        return given.asString();
    auto arguments = ZULArgumentsManager::sharedManager();
    if (auto fd = arguments->getArgumentsValueWithKey("-pwdfd")) {
        if (auto password = readPasswordDescriptor(*fd); password && !password->empty())
            return password;
    }
    if (auto password = arguments->getArgumentsValueWithKey("-pwd"); password && !password->empty()) {
        QBLog::sharedObject()->writeLog(
            "W:the Wi-Fi password came as -pwd, visible to every user in the process list; use -pwdfd or the request file");
        return password;
    }
    return std::nullopt;
}

void ZULNetSetupManager::startConnectionWithDictionary(Value request)
{
    m_lastTaskResult.reset();
    m_lastErrorString.clear();
    m_cancelSent = false;
    request = request.isDictionary() ? request.deepCopy() : Value::dictionary();
    if (ZULAppManager::sharedManager()->isHalvernMode() && request.contains("SSID")) {
        if (auto password = externalCallerPassword(request)) {
            request.set("Password", *password);
        } else {
            request.remove("Password");
            request.set("UsbKeychainPassword", true);
        }
    }
    m_currentConnectionType = request.get("ConnectionType").toString();
    transportToWispel(request);
}

void ZULNetSetupManager::setupPagewick(const ZULPrinter& printer)
{
    m_currentConnectionType = WispelConnection::Text::ScannerSettings;
    transportToWispel(Value::dictionary({ { "ConnectionType", WispelConnection::Text::ScannerSettings },
        { "ModelName", printer.productName }, { "MACAddress", printer.macAddress } }));
}

void ZULNetSetupManager::getSSIDList()
{
    transportToWispel(
        Value::dictionary({ { "ConnectionType", WispelConnection::Text::SSIDList }, { "Repeat", true } }));
}

// Control messages.

void ZULNetSetupManager::sendControl(std::string connectionType, std::string taskID, std::string taskState, Value extra)
{
    auto message = Value::dictionary(
        { { "ConnectionType", std::move(connectionType) }, { "TaskID", std::move(taskID) }, { "TaskState", std::move(taskState) } });
    if (extra.isDictionary()) {
        for (const auto& key : extra.keys())
            message.set(key, extra.get(key));
    }
    messageToWispel(message);
}

void ZULNetSetupManager::stopProbePrinter() { sendControl(WispelConnection::Text::Probe, "101", "1", Value()); }

void ZULNetSetupManager::stopProbePrinterWithCode(std::int64_t code)
{
    sendControl(WispelConnection::Text::Probe, "101", "1", Value::dictionary({ { "RefconForApp", code } }));
}

void ZULNetSetupManager::stopNetworkInfo() { sendControl(WispelConnection::Text::NetworkInfo, "200", "1", Value()); }
void ZULNetSetupManager::stopSSIDList() { sendControl(WispelConnection::Text::SSIDList, "206", "1", Value()); }

void ZULNetSetupManager::selectPrinter(const ZULPrinter& printer)
{
    if (printer.macAddress.empty()) {
        QBLog::sharedObject()->writeLog("Param Error");
        return;
    }
    sendControl(m_currentConnectionType, "101", "4",
        Value::dictionary({ { "MACAddress", printer.macAddress }, { "RefconForApp", 1 } }));
}

void ZULNetSetupManager::cancel()
{
    m_cancelSent = true;
    sendControl(m_currentConnectionType, "0", "6", Value::dictionary({ { "RefconForApp", 0 } }));
}

void ZULNetSetupManager::back()
{
    if (m_lastRequestTaskID.empty()) {
        QBLog::sharedObject()->writeLog("beep: no request to go back to");
        return;
    }
    sendControl(m_currentConnectionType, m_lastRequestTaskID, "5", Value::dictionary({ { "RefconForApp", 0 } }));
}

void ZULNetSetupManager::confirmIPAddress(const ZULNetworkSetting& setting)
{
    auto values = Value::dictionary();
    if (setting.mode == ZULNetworkSetting::Automatic) {
        values.set("AutoIP", "true");
    } else if (setting.mode == ZULNetworkSetting::Manual) {
        values.set("AutoIP", "false");
        values.set("IPAddress", setting.ipAddress);
        values.set("SubnetMask", setting.subnetMask);
        values.set("Gateway", setting.gateway);
    } else {
        QBLog::sharedObject()->writeLog("Param Error");
        return;
    }
    values.set("RestoreTCPIPSetting", setting.isRestore ? "true" : "false");
    values.set("RefconForApp", 1);
    sendControl(m_currentConnectionType, "102", "4", values);
}

void ZULNetSetupManager::confirmStorage(std::optional<std::int64_t> attribute)
{
    if (!attribute) {
        QBLog::sharedObject()->writeLog("Param Error");
        return;
    }
    sendControl(m_currentConnectionType, "103", "4",
        Value::dictionary({ { "StorageAttribute", std::to_string(*attribute) }, { "RefconForApp", 1 } }));
}

void ZULNetSetupManager::confirmPassword(const std::string& adminPassword)
{
    sendControl(m_currentConnectionType, "104", "4",
        Value::dictionary({ { "Password", adminPassword }, { "RefconForApp", 1 } }));
}

// Questions answered at once.

std::optional<Value> ZULNetSetupManager::getCurrentNWInfo()
{
    if (!m_wispel)
        return std::nullopt;
    auto info = m_wispel->getNWInfoImmediate(
        Value::dictionary({ { "ConnectionType", WispelConnection::Text::NetworkInfo } }));
    if (!info.isDictionary())
        return std::nullopt;
    return info;
}

std::optional<std::string> ZULNetSetupManager::getCurrentSSIDName()
{
    if (!m_wispel)
        return std::nullopt;
    auto ssidName = m_wispel->GetWirelessSSIDInfo(false).get("SSID");
    return ssidName.isString() ? std::optional(ssidName.asString()) : std::nullopt;
}

std::optional<std::string> ZULNetSetupManager::getCurrentSSIDPassword()
{
    if (!m_wispel)
        return std::nullopt;
    auto stored = m_wispel->GetWirelessSSIDInfo(true).get("Password");
    return stored.isString() ? std::optional(stored.asString()) : std::nullopt;
}

bool ZULNetSetupManager::isCurrentSSID5GHz()
{
    if (!m_wispel)
        return false;
    auto flag = m_wispel->GetWirelessSSIDInfo(false).get("Is5GHz");
    return !flag.isNull() && isTrue(flag);
}

bool ZULNetSetupManager::checkExistWAC2Network()
{
    if (!m_wispel)
        return false;
    auto manager = model();
    auto answer = m_wispel->CheckExistWAC2Network(manager ? manager->hardwareType().value_or("") : std::string());
    auto code = answer.get("ReturnCode");
    return !code.isNull() && code.toInteger(-1) == 0 && (code.isNumber() || code.isString());
}

std::optional<std::string> ZULNetSetupManager::getKeychainPassword(const std::string& ssidName)
{
    if (!m_wispel)
        return std::nullopt;
    auto stored = m_wispel->GetKeychainPassword(ssidName);
    return stored.isString() ? std::optional(stored.asString()) : std::nullopt;
}

// Replies.

int ZULNetSetupManager::outcomeForTaskResult(std::int64_t taskResult)
{
    switch (taskResult) {
    case 0:
    case -3000:
        return Success;
    case -3001:
        return NoPrinter;
    case -98:
    case -99:
        return CablelessEnd;
    default:
        return Failure;
    }
}

void ZULNetSetupManager::messageFromWispel(const Value& message)
{
    log("APP messageFromWispel param = %@", loggableDescription(message));
    if (!message.isDictionary())
        return;
    auto type = integerOf(message, "ConnectionType", 0);
    int taskID = static_cast<int>(std::clamp<std::int64_t>(integerOf(message, "TaskID", 0), INT32_MIN, INT32_MAX));
    int taskState = static_cast<int>(std::clamp<std::int64_t>(integerOf(message, "TaskState", 0), INT32_MIN, INT32_MAX));
    std::int64_t taskResult = integerOf(message, "TaskResult", -1);
    if (taskResult == -1)
        QBLog::sharedObject()->writeLog("Error: Task Result is Error");

    bool handled = true;
    switch (type) {
    case WispelConnection::USB:
    case WispelConnection::WirelessLAN:
    case WispelConnection::WiredLAN:
    case WispelConnection::NetworkSetupWithSearch:
    case WispelConnection::Cableless:
    case WispelConnection::SimpleAccessPoint:
    case WispelConnection::WirelessLANThroughDirect:
    case WispelConnection::ScannerSettings:
        handled = handleConnection(message, taskID, taskState, taskResult);
        break;
    case WispelConnection::Initialize:
        handled = taskID == 1 && taskState == 1;
        break;
    case WispelConnection::Probe:
        handled = handleProbe(message, taskState);
        break;
    case WispelConnection::NetworkInfo:
        handled = handleNetworkInfo(message, taskState);
        break;
    case WispelConnection::SSIDList:
        handled = handleSSIDList(message);
        break;
    default:
        return;
    }
    if (!handled)
        QBLog::sharedObject()->writeLog("Wispel param error: taskID: %@ taskState:%@", taskID, taskState);
}

bool ZULNetSetupManager::handleProbe(const Value& reply, int taskState)
{
    if (taskState == 1) {
        deliverEnd(reply);
        return true;
    }
    if (taskState == 2) {
        m_lastRequestTaskID = "101";
        deliverPrinters(reply);
        return true;
    }
    return false;
}

bool ZULNetSetupManager::handleNetworkInfo(const Value& reply, int taskState)
{
    if (taskState == 1) {
        QBLog::sharedObject()->writeLog("networkInfo did finish");
        return true;
    }
    if (taskState == 2) {
        auto availability = ZULNetworkAvailability::initWithDictionary(reply.get("KLSF"));
        if (auto target = delegate())
            target->networkInfoDidReceived(availability);
        return true;
    }
    return false;
}

bool ZULNetSetupManager::handleSSIDList(const Value& reply)
{
    auto entries = reply.get("SSIDList");
    if (entries.isArray()) {
        for (const auto& entry : entries.asArray())
            log("%@", entry.describe());
    }
    auto list = ZULSSIDList::listWithEntries(entries);
    if (auto target = delegate())
        target->ssidListDidRecive(list);
    return true;
}

bool ZULNetSetupManager::handleConnection(const Value& reply, int taskID, int taskState, std::int64_t taskResult)
{
    auto target = delegate();
    switch (taskState) {
    case 1:
        if (taskID >= 100 && taskID <= 104)
            deliverEnd(reply);
        return true;
    case -1:
        if ((taskID == 102 || taskID == 104) && target)
            target->rejectTaskDidRecieved(reply.deepCopy());
        return true;
    case 2:
        if (taskID == 100) {
            deliverCompletion(reply, taskResult);
        } else if (target) {
            switch (taskID) {
            case 201:
                target->infoTaskDidRecieved(1);
                break;
            case 101:
                target->infoTaskDidRecieved(2);
                break;
            case 102:
                target->infoTaskDidRecieved(3);
                break;
            case 205:
                target->infoTaskDidRecieved(4);
                break;
            default:
                break;
            }
        }
        return true;
    case 3:
        switch (taskID) {
        case 101:
            m_lastRequestTaskID = "101";
            deliverPrinters(reply);
            return true;
        case 102: {
            m_lastRequestTaskID = "102";
            auto current = ZULNetworkSetting::currentSettingWithRequest(reply);
            auto defaults = ZULNetworkSetting::defaultSettingWithRequest(reply);
            if (target)
                target->ipAddressDidReceived(current, defaults, isTrue(reply.get("CanDoBack")));
            return true;
        }
        case 103: {
            m_lastRequestTaskID = "103";
            auto attribute = integerOf(reply, "StorageAttribute", 0);
            if (target)
                target->storageDidReceived(attribute, isTrue(reply.get("CanDoBack")));
            return true;
        }
        case 104:
            m_lastRequestTaskID = "104";
            if (target)
                target->adminPasswordDidRecieved();
            return true;
        default:
            return false;
        }
    default:
        return true;
    }
}

void ZULNetSetupManager::deliverEnd(const Value& reply)
{
    std::optional<std::int64_t> refcon;
    if (auto value = reply.get("RefconForApp"); value.isNumber())
        refcon = value.toInteger(0);
    if (auto target = delegate())
        target->endTaskDidRecieved(refcon);
}

void ZULNetSetupManager::deliverPrinters(const Value& reply)
{
    auto printers = printersOf(reply);
    if (auto target = delegate())
        target->printerDidProbed(printers);
}

void ZULNetSetupManager::deliverCompletion(const Value& reply, std::int64_t taskResult)
{
    auto application = ZULAppManager::sharedManager();
    if (application->isHalvernMode())
        application->writeReturnCodeToHalvernFile(taskResult);
    auto outcome = outcomeForTaskResult(taskResult);
    m_lastTaskResult = taskResult;
    auto error = reply.get("ErrorString");
    m_lastErrorString = error.isString() ? error.asString() : std::string();
    auto printers = printersOf(reply);
    if (auto target = delegate())
        target->completeDidRecieved(outcome, printers);
}
