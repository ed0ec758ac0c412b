// The device command engine: starting and stopping the one command of a record, its thread, the
// completion queued for the manager's dispatch thread, and the options, time-outs and pauses the
// roads use.
#include <netsetup/config-manager/CKLECMNIFInfo.h>

#include <netsetup/config-manager/CKLECM.h>
#include <netsetup/config-manager/CQOSVTCPConnection.h>
#include <netsetup/config-manager/IKLECMCallbackIF.h>
#include <netsetup/config-manager/KLECMResult.h>
#include <netsetup/core/EKLException.h>
#include <netsetup/modules/CKLCallbackInfo.h>
#include <netsetup/modules/CKLModuleParamCollection.h>
#include <netsetup/modules/CKLObjectLock.h>

_KLECM_RESULT CKLECMNIFInfo::runPublicCommand(_KLECM_COMMAND command, _KLECM_CONNECT_TYPE type,
                                              const KLECMOptionMap* options)
{
    try {
        if (!m_owner)
            return KLECM_RESULT_ERROR;
        return startCommand(command, type, m_owner, options);
    } catch (...) {
        return KLECMResultOfCurrentException();
    }
}

_KLECM_RESULT CKLECMNIFInfo::CheckUnicast(_KLECM_CONNECT_TYPE type, const KLECMOptionMap* options)
{
    return runPublicCommand(KLECM_COMMAND_CHECK_UNICAST, type, options);
}

_KLECM_RESULT CKLECMNIFInfo::GetSupportInformation(_KLECM_CONNECT_TYPE type, const KLECMOptionMap* options)
{
    return runPublicCommand(KLECM_COMMAND_GET_SUPPORT_INFORMATION, type, options);
}

_KLECM_RESULT CKLECMNIFInfo::GetListInfo(_KLECM_CONNECT_TYPE type, const KLECMOptionMap* options)
{
    return runPublicCommand(KLECM_COMMAND_GET_LIST_INFO, type, options);
}

_KLECM_RESULT CKLECMNIFInfo::GetDetail(_KLECM_CONNECT_TYPE type, const KLECMOptionMap* options)
{
    return runPublicCommand(KLECM_COMMAND_GET_DETAIL, type, options);
}

_KLECM_RESULT CKLECMNIFInfo::GetWirelessLANInfo(_KLECM_CONNECT_TYPE type, const KLECMOptionMap* options)
{
    return runPublicCommand(KLECM_COMMAND_GET_WIRELESS_LAN_INFO, type, options);
}

_KLECM_RESULT CKLECMNIFInfo::CheckPassword(_KLECM_CONNECT_TYPE type, const char* password,
                                           const KLECMOptionMap* options)
{
    if (!m_owner)
        return KLECM_RESULT_ERROR;
    SetUserName(nullptr);
    SetPassword(password);
    return runPublicCommand(KLECM_COMMAND_CHECK_PASSWORD, type, options);
}

_KLECM_RESULT CKLECMNIFInfo::SetDetail(_KLECM_CONNECT_TYPE type, const char* password, const char* newPassword,
                                       const KLECMOptionMap* options)
{
    if (!m_owner)
        return KLECM_RESULT_ERROR;
    SetUserName(nullptr);
    SetPassword(password);
    SetNewPassword(newPassword);
    return runPublicCommand(KLECM_COMMAND_SET_DETAIL, type, options);
}

_KLECM_RESULT CKLECMNIFInfo::FactReset(_KLECM_CONNECT_TYPE type, const char* password, const KLECMOptionMap* options)
{
    if (!m_owner)
        return KLECM_RESULT_ERROR;
    SetUserName(nullptr);
    SetPassword(password);
    return runPublicCommand(KLECM_COMMAND_FACT_RESET, type, options);
}

_KLECM_RESULT CKLECMNIFInfo::RebootPolling(_KLECM_CONNECT_TYPE type, const KLECMOptionMap* options)
{
    return runPublicCommand(KLECM_COMMAND_REBOOT_POLLING, type, options);
}

_KLECM_RESULT CKLECMNIFInfo::GetNetworkDiagnosis(_KLECM_CONNECT_TYPE type, const KLECMOptionMap* options)
{
    return runPublicCommand(KLECM_COMMAND_GET_NETWORK_DIAGNOSIS, type, options);
}

_KLECM_RESULT CKLECMNIFInfo::SetupWebService(_KLECM_CONNECT_TYPE type, const KLECMOptionMap* options)
{
    return runPublicCommand(KLECM_COMMAND_SETUP_WEB_SERVICE, type, options);
}

_KLECM_RESULT CKLECMNIFInfo::DeleteWebService(_KLECM_CONNECT_TYPE type, const KLECMOptionMap* options)
{
    return runPublicCommand(KLECM_COMMAND_DELETE_WEB_SERVICE, type, options);
}

_KLECM_RESULT CKLECMNIFInfo::StartCommandAsync(_KLECM_COMMAND command, _KLECM_CONNECT_TYPE type,
                                               IKLECMCallbackIF* callback, const KLECMOptionMap* options)
{
    try {
        if (!callback)
            return KLECM_RESULT_ERROR;
        return startCommand(command, type, callback, options);
    } catch (...) {
        return KLECMResultOfCurrentException();
    }
}

bool CKLECMNIFInfo::SetCommandOptions(const KLECMOptionMap* options)
{
    if (!Lock())
        return false;
    bool idle = !IsStarted();
    if (idle) {
        m_commandOptions.clear();
        if (options)
            m_commandOptions = *options;
    }
    Unlock();
    return idle;
}

_KLECM_RESULT CKLECMNIFInfo::startCommand(_KLECM_COMMAND command, _KLECM_CONNECT_TYPE type,
                                          IKLECMCallbackIF* callback, const KLECMOptionMap* options)
{
    StopCommand();
    // The previous command's completion, if still queued, would report on the new one's behalf.
    if (m_owner)
        m_owner.load()->WithdrawCallbackUser(this);
    if (!Lock())
        return KLECM_RESULT_ERROR;
    // Somebody else started a command between the stop and the lock.
    if (IsStarted()) {
        Unlock();
        return KLECM_RESULT_ERROR;
    }
    m_command = command;
    m_commandCallback = callback;
    m_commandConnectType = type;
    m_commandResult = KLECM_RESULT_SUCCESS;
    m_commandOptions.clear();
    if (options)
        m_commandOptions = *options;
    m_commandStopRequested = false;
    if (callback) {
        m_commandThreadActive = true;
        try {
            Start(nullptr);
        } catch (...) {
            m_commandThreadActive = false;
            Unlock();
            throw;
        }
        Unlock();
        return KLECM_RESULT_SUCCESS;
    }
    Unlock();
    OnThread(nullptr);
    return m_commandResult;
}

void CKLECMNIFInfo::OnThread(void*)
{
    try {
        _KLECM_RESULT result;
        if (m_dummy)
            result = execDummyCommand(m_commandConnectType, m_command);
        else if (m_commandConnectType == KLECM_CONNECT_USB_QOSV || m_commandConnectType == KLECM_CONNECT_LAN_QOSV)
            result = execQOCVCommand(m_commandConnectType, m_command);
        else if (m_commandConnectType == KLECM_CONNECT_LAN_KLPC)
            result = execZirrel2Command(m_commandConnectType, m_command);
        else
            result = KLECM_RESULT_NOT_SUPPORTED;
        m_commandResult = result;
        // A stopped command reports nothing.
        if (isCommandRequestEnd() || result == KLECM_RESULT_STOPPED)
            return;
        if (m_owner && m_commandCallback)
            m_owner.load()->PostCallbackUser(this, &CKLECMNIFInfo::nifCommandCallback,
                                      packCompletion(m_command, m_commandConnectType, result,
                                                     IsUnicast(m_commandConnectType)),
                                      m_commandCallback);
    } catch (...) {
        KLECMSwallowCurrentException();
    }
}

int CKLECMNIFInfo::packCompletion(_KLECM_COMMAND command, _KLECM_CONNECT_TYPE type, _KLECM_RESULT result, bool unicast)
{
    return (command & 0xFF) | ((type & 0xFF) << 8) | ((result & 0xFF) << 16) | (unicast ? 1 << 24 : 0);
}

void CKLECMNIFInfo::nifCommandCallback(int code, void* user, CKLCallbackInfo* info)
{
    try {
        auto* callback = static_cast<IKLECMCallbackIF*>(user);
        CKLECMNIFInfo* record = info ? dynamic_cast<CKLECMNIFInfo*>(info->GetTarget()) : nullptr;
        // The outcome travels in the posted record: by delivery the record may run the next command.
        _KLECM_CONNECT_TYPE type = static_cast<_KLECM_CONNECT_TYPE>((code >> 8) & 0xFF);
        _KLECM_RESULT result = static_cast<_KLECM_RESULT>((code >> 16) & 0xFF);
        bool unicast = (code >> 24) & 1;
        int command = code & 0xFF;
        if (!callback || !record || command >= KLECM_COMMAND_COUNT)
            return;
        switch (command) {
        case KLECM_COMMAND_CHECK_UNICAST:
            callback->OnCheckUnicast(record, type, result, unicast);
            break;
        case KLECM_COMMAND_GET_SUPPORT_INFORMATION:
            callback->OnGetSupportInformation(record, type, result);
            break;
        case KLECM_COMMAND_GET_LIST_INFO:
            callback->OnGetListInfo(record, type, result);
            break;
        case KLECM_COMMAND_GET_DETAIL:
            callback->OnGetDetail(record, type, result);
            break;
        case KLECM_COMMAND_GET_WIRELESS_LAN_INFO:
            callback->OnGetWirelessLANInfo(record, type, result);
            break;
        case KLECM_COMMAND_CHECK_PASSWORD:
            callback->OnCheckPassword(record, type, result);
            break;
        case KLECM_COMMAND_SET_DETAIL:
            callback->OnSetDetail(record, type, result);
            break;
        case KLECM_COMMAND_FACT_RESET:
            callback->OnFactReset(record, type, result);
            break;
        case KLECM_COMMAND_REBOOT_POLLING:
            callback->OnRebootPolling(record, type, result, unicast);
            break;
        case KLECM_COMMAND_GET_NETWORK_DIAGNOSIS:
            callback->OnGetNetworkDiagnosis(record, type, result);
            break;
        case KLECM_COMMAND_SETUP_WEB_SERVICE:
            callback->OnSetupWebService(record, type, result);
            break;
        case KLECM_COMMAND_DELETE_WEB_SERVICE:
            callback->OnDeleteWebService(record, type, result);
            break;
        default:
            break;
        }
    } catch (...) {
        KLECMSwallowCurrentException();
    }
}

void CKLECMNIFInfo::StopCommand()
{
    try {
        m_commandStopRequested = true;
        SetRequestEnd(true);
        // No lock: the pause does not hold one, so the stop wakes it at once.
        m_commandSemaphore.Post();
        {
            CKLThreadLock lock(&m_QOCVConnectionSync);
            if (lock.Lock() && m_QOCVConnection)
                m_QOCVConnection->Abort();
        }
        CKLTarget::Stop();
        End();
        m_commandThreadActive = false;
    } catch (...) {
        KLECMRethrowAsFamily("KLECMNIFInfo", __LINE__);
    }
}

bool CKLECMNIFInfo::isCommandRequestEnd()
{
    return m_commandThreadActive && m_commandStopRequested;
}

int CKLECMNIFInfo::sleepAllowStopCommand(int milliseconds)
{
    // A token an earlier stop left behind must not cut this pause short; a stop of this command
    // (its flag is set before its token) ends the pause at once.
    m_commandSemaphore.Wait(0);
    if (isCommandRequestEnd())
        return 0;
    int answer = m_commandSemaphore.Wait(milliseconds);
    return answer == 0 ? 0 : answer == 1 ? 1 : -1;
}

// ---- options ----

CKLString CKLECMNIFInfo::getCommandOption(const char* key) const
{
    if (!key)
        return CKLString();
    auto found = m_commandOptions.find(CKLString(key));
    if (found != m_commandOptions.end())
        return found->second;
    if (m_owner)
        return m_owner.load()->GetProperty(key);
    return CKLECM::GetDefaultProperty(key);
}

int CKLECMNIFInfo::getCommandOptionInt(const char* key) const
{
    return getCommandOption(key).ToInt32(0);
}

bool CKLECMNIFInfo::getCommandOptionBoolean(const char* key) const
{
    return getCommandOption(key).ToBoolean(false);
}

int CKLECMNIFInfo::getTimeout(_KLECM_TIMEOUT_TYPE type) const
{
    return getCommandOptionInt(CKLECM::GetTimeoutKey(type, false));
}

int CKLECMNIFInfo::getRetryCount(_KLECM_TIMEOUT_TYPE type) const
{
    return getCommandOptionInt(CKLECM::GetTimeoutKey(type, true)) + 1;
}

void CKLECMNIFInfo::setupModuleParams(_KLECM_TIMEOUT_TYPE type, CKLModuleParamCollection& params, const char* prefix)
{
    CKLString base(prefix ? prefix : "");
    base += ".";
    CKLString name = base;
    name += "timeout";
    params.GetParam(name, true)->Set(getTimeout(type));
    name = base;
    name += "retry";
    params.GetParam(name, true)->Set(getRetryCount(type));
}

CKLString CKLECMNIFInfo::makeFunctionName(const char* base, _KLECM_SUFFIX_TYPE suffix) const
{
    CKLString name(base ? base : "");
    switch (suffix) {
    case KLECM_SUFFIX_AUTO:
        if (IsUnicast(KLECM_CONNECT_LAN_KLPC))
            name += "_Unicast";
        else if (m_limitedBroadcastEnable)
            name += "_Broadcast";
        else if (m_localNetworkDBCEnable)
            name += "_LocalNetworkDBC";
        else
            name += "_Broadcast";
        break;
    case KLECM_SUFFIX_UNICAST:
        name += "_Unicast";
        break;
    case KLECM_SUFFIX_BROADCAST:
        name += "_Broadcast";
        break;
    case KLECM_SUFFIX_LOCAL_NETWORK_DBC:
        name += m_localNetworkDBCEnable ? "_LocalNetworkDBC" : "_Broadcast";
        break;
    }
    return name;
}

CKLString CKLECMNIFInfo::makePacketListName(const char* base, _KLECM_SUFFIX_TYPE suffix) const
{
    CKLString name(base ? base : "");
    switch (suffix) {
    case KLECM_SUFFIX_AUTO:
        name += IsUnicast(KLECM_CONNECT_LAN_KLPC) ? "_Unicast" : "_Broadcast";
        break;
    case KLECM_SUFFIX_UNICAST:
        name += "_Unicast";
        break;
    case KLECM_SUFFIX_BROADCAST:
    case KLECM_SUFFIX_LOCAL_NETWORK_DBC:
        name += "_Broadcast";
        break;
    }
    return name;
}
