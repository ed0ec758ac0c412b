// The device commands over the printer's SOAP configuration service (connect types 1 and 2):
// the end point per command, the command routines as GetData and SetData exchanges, and the
// polling of long-running device actions.
#include <netsetup/config-manager/CKLECMNIFInfo.h>

#include <netsetup/config-manager/CKLECM.h>
#include <netsetup/config-manager/CQOSVTCPConnection.h>
#include <netsetup/config-manager/IKLECMUSBConnectionIF.h>
#include <netsetup/config-manager/IQOSVEndPointIF.h>
#include <netsetup/config-manager/IQOSVOperationIF.h>
#include <netsetup/config-manager/IQOSVXMLConverterIF.h>
#include <netsetup/config-manager/KLECMResult.h>
#include <netsetup/core/CKLMemoryStream.h>
#include <netsetup/core/CKLStopWatch.h>
#include <netsetup/modules/CKLObjectLock.h>
#include <netsetup/modules/CKLProperty.h>
#include <netsetup/xml-script/CKLXMLUtility.h>

#include <new>

namespace {

const char kHTTPBinding[] = "IJCPv1:HTTP:TCP";
const char kUSBBinding[] = "IJCPv1:USB";

const char* connectName(_KLECM_CONNECT_TYPE type)
{
    return type == KLECM_CONNECT_LAN_QOSV ? "(HTTP)" : type == KLECM_CONNECT_USB_QOSV ? "(USB)" : "(Unknown)";
}

const char* getDataName(_KLECM_COMMAND command)
{
    switch (command) {
    case KLECM_COMMAND_GET_LIST_INFO: return "GetListInfo";
    case KLECM_COMMAND_GET_DETAIL: return "GetDetail";
    case KLECM_COMMAND_REFRESH_SSID_LIST: return "GetRefreshSSIDList";
    case KLECM_COMMAND_GET_WIRELESS_LAN_INFO: return "GetWirelessLANInfo";
    case KLECM_COMMAND_CHECK_PASSWORD: return "GetCheckPassword";
    case KLECM_COMMAND_GET_NETWORK_DIAGNOSIS: return "GetNetworkDiagnosis";
    default: return "UnknownGetOperation";
    }
}

const char* setDataName(_KLECM_COMMAND command)
{
    switch (command) {
    case KLECM_COMMAND_REFRESH_SSID_LIST: return "RefreshSSIDList";
    case KLECM_COMMAND_CHECK_PASSWORD: return "CheckPassword";
    case KLECM_COMMAND_SET_DETAIL: return "SetDetail";
    case KLECM_COMMAND_GET_NETWORK_DIAGNOSIS: return "GetNetworkDiagnosisRequest";
    default: return "UnknownSetOperation";
    }
}

// Counts the watch's budget down by the time since its last start; true when it is used up, else
// the watch runs on.
bool usedUp(CKLStopWatch& watch)
{
    watch.Stop();
    if (watch.IsTimeout())
        return true;
    watch.Start();
    return false;
}

} // namespace

void CKLECMNIFInfo::MakeQOSVDataSetList(std::list<CKLString>& names, _KLECM_CONNECT_TYPE type,
                                        _KLECM_COMMAND command) const
{
    names.clear();
    bool http = type == KLECM_CONNECT_LAN_QOSV;
    auto add = [&](std::initializer_list<const char*> list) {
        for (const char* name : list)
            names.emplace_back(name);
    };
    switch (command) {
    case KLECM_COMMAND_GET_LIST_INFO: add({http ? "WEBSETUPDataInfo" : "NWDataInfo"}); break;
    case KLECM_COMMAND_GET_DETAIL:
        if (http)
            add({"NWDataInfo", "NWPROXYDataInfo", "WEBSETUPDataInfo"});
        else
            add({"NWDataInfo", "WLANDataInfo", "STORAGEDataInfo"});
        break;
    case KLECM_COMMAND_REFRESH_SSID_LIST: add({"SSIDScan"}); break;
    case KLECM_COMMAND_GET_WIRELESS_LAN_INFO: add({"SSIDList"}); break;
    case KLECM_COMMAND_CHECK_PASSWORD: add({"AUTHENTICATIONDataInfo"}); break;
    case KLECM_COMMAND_GET_NETWORK_DIAGNOSIS: add({"DIAGNOSISDataInfo"}); break;
    case KLECM_COMMAND_SETUP_WEB_SERVICE: add({"WEBSETUPDataInfo"}); break;
    case KLECM_COMMAND_DELETE_WEB_SERVICE: add({"WEBDELETEDataInfo"}); break;
    default: break;
    }
}

CKLString CKLECMNIFInfo::GetQOSVXMLConverterName(const char*, _KLECM_CONNECT_TYPE, _KLECM_COMMAND) const
{
    return CKLString();
}

void CKLECMNIFInfo::setQOCVConnection(CQOSVTCPConnection* connection)
{
    CKLThreadLock lock(&m_QOCVConnectionSync);
    lock.Lock();
    m_QOCVConnection = connection;
}

_KLECM_RESULT CKLECMNIFInfo::execQOCVCommand(_KLECM_CONNECT_TYPE type, _KLECM_COMMAND command)
{
    _KLECM_RESULT result = KLECM_RESULT_UNEXPECTED_ERROR;
    CQOSVTCPConnection* tcp = nullptr;
    IQOSVEndPointIF* endPoint = nullptr;
    CKLECM* owner = GetOwnerKLECMInstance();
    if (!owner)
        return KLECM_RESULT_INTERNAL_ERROR;
    try {
        IQOSVConnectionIF* connection = nullptr;
        const char* binding = nullptr;
        if (type == KLECM_CONNECT_LAN_QOSV) {
            if (getCommandOptionBoolean("Option.QOCV.CheckMACAddress")) {
                CKLString function = makeFunctionName("SingleSocketFunction", KLECM_SUFFIX_UNICAST);
                CKLString list = getCommandOption("Option.RebootPolling.PacketListName");
                if (setLockProperties(0, 0) != KLECM_RESULT_SUCCESS)
                    return KLECM_RESULT_INTERNAL_ERROR;
                _KLECM_RESULT check = executeFunction(function, list, KLECM_TIMEOUT_LOCK,
                                                      static_cast<_KLECM_SUFFIX_TYPE>(4));
                if (check != KLECM_RESULT_SUCCESS)
                    return check;
            }
            binding = kHTTPBinding;
            CKLString address = GetPropertyString(owner->GetProperty("Config.NIFPropTree.FromIPAddressPath"));
            tcp = new (std::nothrow) CQOSVTCPConnection(CKLSocketAddress(KL_PROTOCOL_TCP, address, 80));
            if (!tcp)
                return KLECM_RESULT_MEMORY_ERROR;
            tcp->SetTimeouts(getCommandOptionInt("Option.QOCV.ConnectTimeout"),
                             getCommandOptionInt("Option.QOCV.ExchangeTimeout"));
            setQOCVConnection(tcp);
            // A stop that came before the connection was known still ends its waits.
            if (isCommandRequestEnd())
                tcp->Abort();
            connection = tcp;
        } else if (type == KLECM_CONNECT_USB_QOSV) {
            binding = kUSBBinding;
            connection = GetUSBConnection();
        } else {
            return KLECM_RESULT_NOT_SUPPORTED;
        }
        CKLString converterName = GetQOSVXMLConverterName(binding, type, command);
        endPoint = connection ? owner->GetQOSVManager()->CreateEndPoint(binding, connection, converterName) : nullptr;
        result = endPoint ? runQOCVRoutine(type, command, endPoint) : KLECM_RESULT_INTERNAL_ERROR;
    } catch (...) {
        KLECMSwallowCurrentException();
        result = KLECM_RESULT_UNEXPECTED_ERROR;
    }
    if (endPoint)
        endPoint->Destroy();
    if (tcp) {
        setQOCVConnection(nullptr);
        tcp->Destroy();
    }
    return result;
}

_KLECM_RESULT CKLECMNIFInfo::runQOCVRoutine(_KLECM_CONNECT_TYPE type, _KLECM_COMMAND command,
                                            IQOSVEndPointIF* endPoint)
{
    switch (command) {
    case KLECM_COMMAND_CHECK_UNICAST: return execCheckUnicastWithQOCV(type, endPoint);
    case KLECM_COMMAND_GET_SUPPORT_INFORMATION: return execGetSupportInformationWithQOCV(type, endPoint);
    case KLECM_COMMAND_GET_LIST_INFO: {
        _KLECM_RESULT result = execGetListInfoWithQOCV(type, endPoint);
        return result == KLECM_RESULT_SUCCESS ? execCheckPasswordWithQOCV(type, endPoint) : result;
    }
    case KLECM_COMMAND_GET_DETAIL: return execGetDetailWithQOCV(type, endPoint);
    case KLECM_COMMAND_GET_WIRELESS_LAN_INFO: return execGetWirelessLANInfoWithQOCV(type, endPoint);
    case KLECM_COMMAND_CHECK_PASSWORD: return execCheckPasswordWithQOCV(type, endPoint);
    case KLECM_COMMAND_SET_DETAIL: return execSetDetailWithQOCV(type, endPoint);
    case KLECM_COMMAND_FACT_RESET: return execFactResetWithQOCV(type, endPoint);
    case KLECM_COMMAND_REBOOT_POLLING: return execRebootPollingWithQOCV(type, endPoint);
    case KLECM_COMMAND_GET_NETWORK_DIAGNOSIS: return execGetNetworkDiagnosisWithQOCV(type, endPoint);
    case KLECM_COMMAND_SETUP_WEB_SERVICE: return execSetupWebServiceWithQOCV(type, endPoint);
    case KLECM_COMMAND_DELETE_WEB_SERVICE: return execDeleteWebServiceWithQOCV(type, endPoint);
    default: return KLECM_RESULT_NOT_SUPPORTED;
    }
}

_KLECM_RESULT CKLECMNIFInfo::execCheckUnicastWithQOCV(_KLECM_CONNECT_TYPE, IQOSVEndPointIF* endPoint)
{
    try {
        if (!endPoint)
            return KLECM_RESULT_COMMUNICATION_ERROR;
        // Over HTTP the connection is opened once, so that a device that is not there is no
        // success; USB devices were reached when they were listed.
        if (endPoint->GetConnection() && endPoint->GetConnection()->GetConnectionName() == "IJCPv1:TCP") {
            IQOSVConnectionIF* connection = endPoint->GetConnection();
            _KLECM_RESULT opened = connection->Open();
            connection->Close();
            if (opened != KLECM_RESULT_SUCCESS)
                return opened;
        }
        CKLObjectLock lock(this);
        CKLProperty* flag = GetProperty("USB.UnicastFlag", true);
        if (!flag)
            return KLECM_RESULT_INTERNAL_ERROR;
        SetUnicast(KLECM_CONNECT_USB_QOSV, true);
        flag->Set(true);
        return KLECM_RESULT_SUCCESS;
    } catch (...) {
        return KLECMResultOfCurrentException();
    }
}

_KLECM_RESULT CKLECMNIFInfo::execGetSupportInformationWithQOCV(_KLECM_CONNECT_TYPE, IQOSVEndPointIF* endPoint)
{
    return endPoint ? KLECM_RESULT_NOT_SUPPORTED : KLECM_RESULT_COMMUNICATION_ERROR;
}

_KLECM_RESULT CKLECMNIFInfo::execGetListInfoWithQOCV(_KLECM_CONNECT_TYPE type, IQOSVEndPointIF* endPoint)
{
    if (!endPoint)
        return KLECM_RESULT_COMMUNICATION_ERROR;
    return executeGetDataOperation(type, KLECM_COMMAND_GET_LIST_INFO, endPoint);
}

_KLECM_RESULT CKLECMNIFInfo::execGetDetailWithQOCV(_KLECM_CONNECT_TYPE type, IQOSVEndPointIF* endPoint)
{
    if (!endPoint)
        return KLECM_RESULT_COMMUNICATION_ERROR;
    return executeGetDataOperation(type, KLECM_COMMAND_GET_DETAIL, endPoint);
}

_KLECM_RESULT CKLECMNIFInfo::execSetDetailWithQOCV(_KLECM_CONNECT_TYPE type, IQOSVEndPointIF* endPoint)
{
    if (!endPoint)
        return KLECM_RESULT_COMMUNICATION_ERROR;
    return executeSetDataOperation(type, KLECM_COMMAND_SET_DETAIL, endPoint);
}

_KLECM_RESULT CKLECMNIFInfo::execFactResetWithQOCV(_KLECM_CONNECT_TYPE, IQOSVEndPointIF*)
{
    return KLECM_RESULT_NOT_SUPPORTED;
}

_KLECM_RESULT CKLECMNIFInfo::execCheckPasswordWithQOCV(_KLECM_CONNECT_TYPE type, IQOSVEndPointIF* endPoint)
{
    try {
        if (!endPoint)
            return KLECM_RESULT_COMMUNICATION_ERROR;
        CKLString password = GetPassword();
        CKLWipeOnExit wipePassword(password);
        _KLECM_RESULT result = executeGetDataOperation(type, KLECM_COMMAND_CHECK_PASSWORD, endPoint);
        if (result != KLECM_RESULT_SUCCESS && result != KLECM_RESULT_ERROR_RESULT)
            return result;
        if (result == KLECM_RESULT_SUCCESS && IsEnableAdminPasswordForQOCV()) {
            result = executeSetDataOperation(type, KLECM_COMMAND_CHECK_PASSWORD, endPoint);
            if (result != KLECM_RESULT_SUCCESS)
                return result;
            return IsAdminPasswordAuthenticationSuccessForQOCV() ? KLECM_RESULT_SUCCESS
                                                                 : KLECM_RESULT_AUTHENTICATION_ERROR;
        }
        return password.GetLength() == 0 ? KLECM_RESULT_SUCCESS : KLECM_RESULT_AUTHENTICATION_ERROR;
    } catch (...) {
        return KLECMResultOfCurrentException();
    }
}

bool CKLECMNIFInfo::isPropertyTrue(const char* key) const { return GetPropertyString(key).CompareNoCase("true") == 0; }

_KLECM_RESULT CKLECMNIFInfo::QOCVPause(int milliseconds)
{
    if (milliseconds > 0 && sleepAllowStopCommand(milliseconds) == 0)
        return KLECM_RESULT_STOPPED;
    return isCommandRequestEnd() ? KLECM_RESULT_STOPPED : KLECM_RESULT_SUCCESS;
}

_KLECM_RESULT CKLECMNIFInfo::execGetWirelessLANInfoWithQOCV(_KLECM_CONNECT_TYPE type, IQOSVEndPointIF* endPoint)
{
    try {
        if (!endPoint)
            return KLECM_RESULT_COMMUNICATION_ERROR;
        if (executeGetDataOperation(type, KLECM_COMMAND_REFRESH_SSID_LIST, endPoint) != KLECM_RESULT_SUCCESS)
            return executeGetDataOperation(type, KLECM_COMMAND_GET_WIRELESS_LAN_INFO, endPoint);
        int interval = getCommandOptionInt("Option.GetWirelessLANInfo.SSIDScanInterval");
        int timeout = getCommandOptionInt("Option.GetWirelessLANInfo.SSIDScanTimeout");
        CKLStopWatch watch(timeout);
        watch.Start();
        _KLECM_RESULT result = executeSetDataOperation(type, KLECM_COMMAND_REFRESH_SSID_LIST, endPoint);
        if (result != KLECM_RESULT_SUCCESS)
            return result;
        if (!isPropertyTrue("QOCV.SSIDScanStarted"))
            return KLECM_RESULT_ERROR;
        for (;;) {
            if (isCommandRequestEnd())
                return KLECM_RESULT_STOPPED;
            if (QOCVPause(interval) != KLECM_RESULT_SUCCESS)
                return KLECM_RESULT_STOPPED;
            result = executeGetDataOperation(type, KLECM_COMMAND_REFRESH_SSID_LIST, endPoint);
            if (result != KLECM_RESULT_SUCCESS)
                return result;
            if (isPropertyTrue("QOCV.SSIDScanFinished")) {
                if (!isPropertyTrue("QOCV.SSIDScanResult"))
                    return KLECM_RESULT_ERROR;
                return executeGetDataOperation(type, KLECM_COMMAND_GET_WIRELESS_LAN_INFO, endPoint);
            }
            if (usedUp(watch))
                return KLECM_RESULT_TIMEOUT;
        }
    } catch (...) {
        return KLECMResultOfCurrentException();
    }
}

_KLECM_RESULT CKLECMNIFInfo::execGetNetworkDiagnosisWithQOCV(_KLECM_CONNECT_TYPE type, IQOSVEndPointIF* endPoint)
{
    try {
        if (!endPoint)
            return KLECM_RESULT_COMMUNICATION_ERROR;
        if (!GetOwnerKLECMInstance())
            return KLECM_RESULT_INTERNAL_ERROR;
        int firstWait = getCommandOptionInt("Option.GetNetworkDiagnosis.FirstWait");
        int interval = getCommandOptionInt("Option.GetNetworkDiagnosis.PollingInterval");
        bool udpTest = getCommandOptionBoolean("Option.GetNetworkDiagnosis.ExecUDPTest");
        int udpInterval = getCommandOptionInt("Option.GetNetworkDiagnosis.UDPTestInterval");
        int maximum = getCommandOptionInt("Option.GetNetworkDiagnosis.MaxTimeout");
        CKLStopWatch overall(maximum);
        overall.Start();
        if (!SetPropertyString("QOCV.NetworkDiagnosisResult", "false"))
            return KLECM_RESULT_INTERNAL_ERROR;
        _KLECM_RESULT result = executeSetDataOperation(type, KLECM_COMMAND_GET_NETWORK_DIAGNOSIS, endPoint);
        if (result != KLECM_RESULT_SUCCESS)
            return result;
        CKLStopWatch udpWatch(udpInterval);
        udpWatch.Start();
        for (bool first = true; !isCommandRequestEnd(); first = false) {
            if (QOCVPause(first ? firstWait : interval) != KLECM_RESULT_SUCCESS)
                return KLECM_RESULT_STOPPED;
            result = executeGetDataOperation(type, KLECM_COMMAND_GET_NETWORK_DIAGNOSIS, endPoint);
            if (result == KLECM_RESULT_SUCCESS && isPropertyTrue("QOCV.NetworkDiagnosisResult"))
                return KLECM_RESULT_SUCCESS;
            if (udpTest && usedUp(udpWatch)) {
                _KLECM_RESULT broadcast = executeFunction("MultiSocketFunction", "GetNetworkDiagnosis",
                                                          KLECM_TIMEOUT_GET_NETWORK_DIAGNOSIS, KLECM_SUFFIX_BROADCAST);
                if (broadcast == KLECM_RESULT_STOPPED)
                    return KLECM_RESULT_STOPPED;
                if (broadcast != KLECM_RESULT_TIMEOUT &&
                    executeFunction("MultiSocketFunction", "GetNetworkDiagnosis", KLECM_TIMEOUT_GET_NETWORK_DIAGNOSIS,
                                    KLECM_SUFFIX_UNICAST) == KLECM_RESULT_STOPPED)
                    return KLECM_RESULT_STOPPED;
                udpWatch.SetTimeout(udpInterval);
                udpWatch.Start();
            }
            if (usedUp(overall))
                return KLECM_RESULT_TIMEOUT;
        }
        return KLECM_RESULT_STOPPED;
    } catch (...) {
        return KLECMResultOfCurrentException();
    }
}

_KLECM_RESULT CKLECMNIFInfo::execSetupWebServiceWithQOCV(_KLECM_CONNECT_TYPE type, IQOSVEndPointIF* endPoint)
{
    return pollWebService(type, endPoint, true);
}

_KLECM_RESULT CKLECMNIFInfo::execDeleteWebServiceWithQOCV(_KLECM_CONNECT_TYPE type, IQOSVEndPointIF* endPoint)
{
    return pollWebService(type, endPoint, false);
}

_KLECM_RESULT CKLECMNIFInfo::pollWebService(_KLECM_CONNECT_TYPE type, IQOSVEndPointIF* endPoint, bool setup)
{
    try {
        if (!endPoint)
            return KLECM_RESULT_COMMUNICATION_ERROR;
        if (!GetOwnerKLECMInstance())
            return KLECM_RESULT_INTERNAL_ERROR;
        const char* prefix = setup ? "Option.SetupWebService." : "Option.DeleteWebService.";
        const char* property = setup ? "QOCV.SetupWebServiceResult" : "QOCV.DeleteWebServiceResult";
        _KLECM_COMMAND command = setup ? KLECM_COMMAND_SETUP_WEB_SERVICE : KLECM_COMMAND_DELETE_WEB_SERVICE;
        auto option = [&](const char* name) {
            CKLString key(prefix);
            key += name;
            return getCommandOptionInt(key);
        };
        int firstWait = option("FirstWait");
        int interval = option("PollingInterval");
        int maximum = option("MaxTimeout");
        CKLStopWatch watch(maximum);
        watch.Start();
        if (!SetPropertyString(property, "false"))
            return KLECM_RESULT_INTERNAL_ERROR;
        _KLECM_RESULT result = executeSetDataOperation(type, command, endPoint);
        if (result != KLECM_RESULT_SUCCESS)
            return result;
        for (bool first = true; !isCommandRequestEnd(); first = false) {
            if (QOCVPause(first ? firstWait : interval) != KLECM_RESULT_SUCCESS)
                return KLECM_RESULT_STOPPED;
            result = executeGetDataOperation(type, command, endPoint);
            if (result == KLECM_RESULT_SUCCESS && isPropertyTrue(property))
                return KLECM_RESULT_SUCCESS;
            if (usedUp(watch))
                return KLECM_RESULT_TIMEOUT;
        }
        return KLECM_RESULT_STOPPED;
    } catch (...) {
        return KLECMResultOfCurrentException();
    }
}

_KLECM_RESULT CKLECMNIFInfo::execRebootPollingWithQOCV(_KLECM_CONNECT_TYPE type, IQOSVEndPointIF* endPoint)
{
    try {
        SetUSBConnected(false);
        bool getDetail = getCommandOptionBoolean("Option.RebootPolling.ExecGetDetail");
        bool extension = getCommandOptionBoolean("Option.RebootPolling.ExecRebootPollingExtension");
        if (!endPoint || !endPoint->GetConnection())
            return KLECM_RESULT_INTERNAL_ERROR;
        IQOSVConnectionIF* connection = endPoint->GetConnection();
        _KLECM_RESULT result = connection->Open();
        if (result != KLECM_RESULT_SUCCESS) {
            connection->Close();
            return result;
        }
        result = connection->Close();
        if (result != KLECM_RESULT_SUCCESS)
            return result;
        if ((result = execCheckUnicastWithQOCV(type, endPoint)) != KLECM_RESULT_SUCCESS)
            return result;
        if ((result = execGetListInfoWithQOCV(type, endPoint)) != KLECM_RESULT_SUCCESS)
            return result;
        if (getDetail && (result = execGetDetailWithQOCV(type, endPoint)) != KLECM_RESULT_SUCCESS)
            return result;
        if (extension && (result = RebootPollingExtension()) != KLECM_RESULT_SUCCESS)
            return result;
        SetUSBConnected(true);
        return KLECM_RESULT_SUCCESS;
    } catch (...) {
        return KLECMResultOfCurrentException();
    }
}

_KLECM_RESULT CKLECMNIFInfo::executeGetDataOperation(_KLECM_CONNECT_TYPE type, _KLECM_COMMAND command,
                                                     IQOSVEndPointIF* endPoint)
{
    try {
        if (!GetOwnerKLECMInstance() || !endPoint || !endPoint->GetXMLConverter() || !endPoint->GetOperation())
            return KLECM_RESULT_INTERNAL_ERROR;
        std::list<CKLString> names;
        MakeQOSVDataSetList(names, type, command);
        if (names.empty())
            return KLECM_RESULT_NOT_SUPPORTED;
        CKLMemoryStream data;
        bool fault = false;
        IQOSVOperationIF* operation = endPoint->GetOperation();
        _KLECM_RESULT result = operation->GetData(*endPoint, names, data, fault);
        if (result != KLECM_RESULT_SUCCESS)
            return result;
        if (fault)
            return KLECM_RESULT_ERROR;
        CKLString dumpName(getDataName(command));
        dumpName += connectName(type);
        dumpName += "[";
        dumpName += GetMACAddress();
        dumpName += "].xml";
        CKLXMLUtility::OutputDebugStream(data, dumpName, "DeviceInfo", false);
        CKLObjectLock lock(this);
        // Data that could not be merged is no success.
        if (!lock.IsHeld())
            return KLECM_RESULT_UNEXPECTED_ERROR;
        result = endPoint->GetXMLConverter()->CreatePropertyTree(data, *this, type, command, QOSV_OPERATION_GET_DATA);
        if (result != KLECM_RESULT_SUCCESS)
            return result;
        ResetModify();
        return KLECM_RESULT_SUCCESS;
    } catch (...) {
        return KLECMResultOfCurrentException();
    }
}

_KLECM_RESULT CKLECMNIFInfo::executeSetDataOperation(_KLECM_CONNECT_TYPE type, _KLECM_COMMAND command,
                                                     IQOSVEndPointIF* endPoint)
{
    try {
        if (!GetOwnerKLECMInstance() || !endPoint || !endPoint->GetXMLConverter() || !endPoint->GetOperation())
            return KLECM_RESULT_INTERNAL_ERROR;
        const IQOSVXMLConverterIF* converter = endPoint->GetXMLConverter();
        CKLMemoryStream request;
        _KLECM_RESULT result = converter->CreateDeviceInfoXML(*this, request, type, command);
        if (result != KLECM_RESULT_SUCCESS)
            return result;
        CKLString dumpName(setDataName(command));
        dumpName += connectName(type);
        dumpName += "[";
        dumpName += GetMACAddress();
        dumpName += "].xml";
        CKLXMLUtility::OutputDebugStream(request, dumpName, "DeviceInfo", false);
        int retries = getCommandOptionInt("Option.QOCV.SetData.ReceiverFault.RetryCount");
        int interval = getCommandOptionInt("Option.QOCV.SetData.ReceiverFault.Interval");
        IQOSVOperationIF* operation = endPoint->GetOperation();
        for (;;) {
            // Every try sends the request as built: a fault reply may have replaced the stream.
            CKLMemoryStream data;
            data.Open(KL_OPEN_MODE_WRITE);
            if (request.GetDataLength() > 0) {
                request.Open(KL_OPEN_MODE_READ);
                unsigned char piece[2048];
                for (int got; (got = request.Read(piece, sizeof piece)) > 0;)
                    data.Write(piece, got);
                request.Close();
            }
            data.Close();
            bool fault = false;
            result = operation->SetData(*endPoint, data, fault);
            if (result != KLECM_RESULT_SUCCESS)
                return result;
            if (!fault) {
                CKLObjectLock lock(this);
                if (!lock.IsHeld())
                    return KLECM_RESULT_UNEXPECTED_ERROR;
                result = converter->CreatePropertyTree(data, *this, type, command, QOSV_OPERATION_SET_DATA);
                if (result != KLECM_RESULT_SUCCESS)
                    return result;
                ResetModify();
                return KLECM_RESULT_SUCCESS;
            }
            if (operation->GetLastSOAPFaultCode().Compare("soap:Receiver") != 0 || retries <= 0)
                return KLECM_RESULT_ERROR;
            if (QOCVPause(interval) != KLECM_RESULT_SUCCESS)
                return KLECM_RESULT_STOPPED;
            --retries;
        }
    } catch (...) {
        return KLECMResultOfCurrentException();
    }
}
