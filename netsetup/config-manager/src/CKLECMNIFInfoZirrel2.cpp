// Device commands over the configuration protocol: which functions of the communication
// definitions run for each command, with which time-outs, lock modes and lock time-outs, and how
// their outcome becomes a result.
#include <netsetup/config-manager/CKLECMNIFInfo.h>

#include <netsetup/config-manager/KLECMResult.h>
#include <netsetup/core/CKLStopWatch.h>
#include <netsetup/core/EKLException.h>
#include <netsetup/modules/CKLObjectLock.h>
#include <netsetup/modules/CKLCMApi.h>
#include <netsetup/modules/CKLModuleParamCollection.h>
#include <netsetup/modules/CKLProperty.h>

#include <cstring>

namespace {

const char* const kSingle = "SingleSocketFunction";
const char* const kMulti = "MultiSocketFunction";

// Lock modes the Unlock and Lock packets carry.
constexpr unsigned char kLockModeSupportInformation = 0x50;
constexpr unsigned char kLockModeUnlock = 0xF0;
constexpr unsigned char kLockModeRelease = 0x00;
constexpr unsigned char kLockModeCommit = 0x01;
constexpr unsigned char kLockModeCommitEnciphered = 0x81;
constexpr unsigned char kLockModeFactoryReset = 0xFE;

// The result code a device gives an Unlock with the wrong password.
constexpr int kAuthenticationRefused = 0x1000;

// Fails the method with the first non-zero result.
#define KLECM_TRY_STEP(expression)                       \
    do {                                                 \
        _KLECM_RESULT step_result_ = (expression);       \
        if (step_result_ != KLECM_RESULT_SUCCESS)        \
            return step_result_;                         \
    } while (0)

} // namespace

CKLString CKLECMNIFInfo::GetKLPCPacketListFooter(_KLECM_COMMAND) const
{
    return CKLString();
}

uint16_t CKLECMNIFInfo::lockTimeoutFor(int steps) const
{
    int32_t coefficient = getCommandOptionInt("Option.Unlock.UnlockTimeoutCoefficient");
    // Seconds in the 16-bit field: a longer time is held at its maximum, not cut to its low bits,
    // which would give the device a far shorter lock than asked for.
    int64_t seconds = static_cast<int64_t>(coefficient) * steps / 1000;
    return static_cast<uint16_t>(seconds < 0 ? 0 : seconds > 0xFFFF ? 0xFFFF : seconds);
}

_KLECM_RESULT CKLECMNIFInfo::setLockProperties(unsigned char mode, uint16_t timeout)
{
    // The tree's writers hold the record's lock: another road's thread may be filling it meanwhile.
    CKLObjectLock lock(this);
    CKLProperty* modeNode = GetProperty("KLPC.LockMode", true);
    CKLProperty* timeoutNode = GetProperty("KLPC.LockTimeout", true);
    if (!modeNode || !timeoutNode)
        return KLECM_RESULT_INTERNAL_ERROR;
    modeNode->Set(mode);
    timeoutNode->Set(timeout);
    return KLECM_RESULT_SUCCESS;
}

_KLECM_RESULT CKLECMNIFInfo::execZirrel2Command(_KLECM_CONNECT_TYPE, _KLECM_COMMAND command)
{
    try {
        switch (command) {
        case KLECM_COMMAND_CHECK_UNICAST:
            return execCheckUnicastWithZirrel2();
        case KLECM_COMMAND_GET_SUPPORT_INFORMATION:
            return execGetSupportInformationWithZirrel2();
        case KLECM_COMMAND_GET_LIST_INFO:
            return execGetListInfoWithZirrel2();
        case KLECM_COMMAND_GET_DETAIL:
            return execGetDetailWithZirrel2();
        case KLECM_COMMAND_GET_WIRELESS_LAN_INFO:
            return execGetWirelessLANInfoWithZirrel2();
        case KLECM_COMMAND_CHECK_PASSWORD:
            return execCheckPasswordWithZirrel2();
        case KLECM_COMMAND_SET_DETAIL:
            return execSetDetailWithZirrel2();
        case KLECM_COMMAND_FACT_RESET:
            return execFactResetWithZirrel2();
        case KLECM_COMMAND_REBOOT_POLLING:
            return execRebootPollingWithZirrel2();
        case KLECM_COMMAND_GET_NETWORK_DIAGNOSIS:
        case KLECM_COMMAND_SETUP_WEB_SERVICE:
        case KLECM_COMMAND_DELETE_WEB_SERVICE:
            // These exist only on the SOAP configuration service.
            return KLECM_RESULT_NOT_SUPPORTED;
        default:
            return KLECM_RESULT_NOT_SUPPORTED;
        }
    } catch (...) {
        return KLECMResultOfCurrentException();
    }
}

_KLECM_RESULT CKLECMNIFInfo::executeFunction(const char* functionName, const char* packetListName,
                                             _KLECM_TIMEOUT_TYPE type, _KLECM_SUFFIX_TYPE suffix)
{
    try {
        CKLModuleParamCollection params;
        setupModuleParams(type, params, "KLMDKLPC");
        setupModuleParams(type, params, "KLMDSNMP");
        return executeFunction(functionName, packetListName, params, suffix);
    } catch (...) {
        return KLECMResultOfCurrentException();
    }
}

_KLECM_RESULT CKLECMNIFInfo::executeFunction(const char* functionName, const char* packetListName,
                                             CKLModuleParamCollection& params, _KLECM_SUFFIX_TYPE suffix)
{
    CKLString name;
    CKLString list;
    try {
        name = makeFunctionName(functionName, suffix);
        list = makePacketListName(packetListName, suffix);
    } catch (...) {
        return KLECMResultOfCurrentException();
    }
    m_lastFunctionName = name;
    m_lastPacketListName = list;
    try {
        ExecFunction(name, list, nullptr, this, nullptr, &params, nullptr, nullptr);
        return KLECM_RESULT_SUCCESS;
    } catch (EKLCommunicationException* e) {
        e->Destroy();
        return KLECM_RESULT_COMMUNICATION_ERROR;
    } catch (EKLErrorResultException* e) {
        bool refused = packetListName && std::strcmp(packetListName, "Unlock") == 0 &&
                       (e->GetProtocolName() == "KLPC(00-0100 I)" || e->GetProtocolName() == "KLPC(00-0100 S)") &&
                       e->GetResultCode() == kAuthenticationRefused;
        e->Destroy();
        return refused ? KLECM_RESULT_AUTHENTICATION_ERROR : KLECM_RESULT_ERROR_RESULT;
    } catch (EKLTimeoutException* e) {
        e->Destroy();
        return KLECM_RESULT_TIMEOUT;
    } catch (EKLStopFunctionException* e) {
        e->Destroy();
        return KLECM_RESULT_STOPPED;
    } catch (EKLNotExistException* e) {
        e->Destroy();
        return KLECM_RESULT_NOT_EXIST;
    } catch (EKLException* e) {
        e->Destroy();
        return KLECM_RESULT_ERROR;
    } catch (_KLECM_RESULT result) {
        return result;
    } catch (...) {
        return KLECM_RESULT_ERROR;
    }
}

_KLECM_RESULT CKLECMNIFInfo::refreshNetworkInfo()
{
    try {
        if (getCommandOptionBoolean("Option.RefreshNetworkInfo.RoutingInfo")) {
            _KLECM_RESULT result = executeRebootPollingModule();
            if (result != KLECM_RESULT_SUCCESS && !IsSupportPowerSavingModeForKLPC())
                return result;
        }
        if (getCommandOptionBoolean("Option.RefreshNetworkInfo.UnicastInfo"))
            KLECM_TRY_STEP(execCheckUnicastWithZirrel2());
        return KLECM_RESULT_SUCCESS;
    } catch (...) {
        return KLECMResultOfCurrentException();
    }
}

_KLECM_RESULT CKLECMNIFInfo::execCheckUnicastWithZirrel2()
{
    try {
        CKLProperty* flag = GetProperty("LAN.UnicastFlag", true);
        if (!flag)
            return KLECM_RESULT_INTERNAL_ERROR;
        _KLECM_RESULT result = executeFunction(kMulti, "CheckUnicast", KLECM_TIMEOUT_CHECK_UNICAST, KLECM_SUFFIX_UNICAST);
        if (result == KLECM_RESULT_SUCCESS) {
            CKLObjectLock lock(this);
            SetUnicast(KLECM_CONNECT_LAN_KLPC, true);
            flag->Set(true);
            SetLimitedBroadcastEnable(false);
            return result;
        }
        if (getCommandOptionBoolean("Option.CheckUnicast.NonUnicastDeviceFiltering"))
            return result;
        // Only a silent device is tried by broadcast; one that answered with an error is not.
        auto silent = [](_KLECM_RESULT r) {
            return r == KLECM_RESULT_TIMEOUT || r == KLECM_RESULT_COMMUNICATION_ERROR;
        };
        if (!silent(result))
            return result;
        result = executeFunction(kMulti, "CheckUnicast", KLECM_TIMEOUT_CHECK_UNICAST, KLECM_SUFFIX_BROADCAST);
        if (result == KLECM_RESULT_SUCCESS) {
            CKLObjectLock lock(this);
            SetUnicast(KLECM_CONNECT_LAN_KLPC, false);
            flag->Set(false);
            SetLimitedBroadcastEnable(true);
            return result;
        }
        if (!silent(result) || !IsLocalNetworkDBCEnable())
            return result;
        result = executeFunction(kMulti, "CheckUnicast", KLECM_TIMEOUT_CHECK_UNICAST, KLECM_SUFFIX_LOCAL_NETWORK_DBC);
        if (result == KLECM_RESULT_SUCCESS) {
            SetUnicast(KLECM_CONNECT_LAN_KLPC, false);
            flag->Set(false);
            SetLimitedBroadcastEnable(false);
        }
        return result;
    } catch (...) {
        return KLECMResultOfCurrentException();
    }
}

_KLECM_RESULT CKLECMNIFInfo::execGetSupportInformationWithZirrel2()
{
    try {
        KLECM_TRY_STEP(refreshNetworkInfo());
        {
            CKLObjectLock lock(this);
            CKLProperty* mode = GetProperty("KLPC.LockMode", true);
            if (!mode)
                return KLECM_RESULT_INTERNAL_ERROR;
            mode->Set(kLockModeSupportInformation);
            mode->SetModify(true);
        }
        _KLECM_RESULT result = executeFunction(kSingle, "GetSupportInformation",
                                               KLECM_TIMEOUT_GET_SUPPORT_INFORMATION, KLECM_SUFFIX_AUTO);
        // A device that answers with an error result still told what it supports.
        return result == KLECM_RESULT_ERROR_RESULT ? KLECM_RESULT_SUCCESS : result;
    } catch (...) {
        return KLECMResultOfCurrentException();
    }
}

_KLECM_RESULT CKLECMNIFInfo::readInformation(_KLECM_COMMAND command, const char* baseName, _KLECM_TIMEOUT_TYPE type,
                                             bool wakeFirst)
{
    try {
        KLECM_TRY_STEP(refreshNetworkInfo());
        if (wakeFirst)
            KLECM_TRY_STEP(recoveryFromPowerSavingMode());
        CKLString list(baseName);
        list += GetKLPCPacketListFooter(command);
        KLECM_TRY_STEP(executeFunction(kSingle, list, type, KLECM_SUFFIX_AUTO));
        ResetModify();
        return KLECM_RESULT_SUCCESS;
    } catch (...) {
        return KLECMResultOfCurrentException();
    }
}

_KLECM_RESULT CKLECMNIFInfo::execGetListInfoWithZirrel2()
{
    return readInformation(KLECM_COMMAND_GET_LIST_INFO, "GetListInfo", KLECM_TIMEOUT_GET_LIST_INFO, false);
}

_KLECM_RESULT CKLECMNIFInfo::execGetDetailWithZirrel2()
{
    return readInformation(KLECM_COMMAND_GET_DETAIL, "GetDetail", KLECM_TIMEOUT_GET_DETAIL, true);
}

_KLECM_RESULT CKLECMNIFInfo::execGetWirelessLANInfoWithZirrel2()
{
    try {
        KLECM_TRY_STEP(refreshNetworkInfo());
        KLECM_TRY_STEP(recoveryFromPowerSavingMode());
        CKLString infoList("GetWirelessLANInfo");
        infoList += GetKLPCPacketListFooter(KLECM_COMMAND_GET_WIRELESS_LAN_INFO);
        if (!IsSupportSSIDTriggerScanForKLPC())
            return executeFunction(kSingle, infoList, KLECM_TIMEOUT_GET_WIRELESS_LAN_INFO, KLECM_SUFFIX_AUTO);

        int interval = getCommandOptionInt("Option.GetWirelessLANInfo.SSIDScanInterval");
        CKLStopWatch budget(getCommandOptionInt("Option.GetWirelessLANInfo.SSIDScanTimeout"));
        budget.Start();
        CKLString refreshList("RefreshSSIDList");
        refreshList += GetKLPCPacketListFooter(KLECM_COMMAND_REFRESH_SSID_LIST);
        KLECM_TRY_STEP(executeFunction(kSingle, refreshList, KLECM_TIMEOUT_REFRESH_SSID_LIST, KLECM_SUFFIX_AUTO));
        if (!IsSSIDTriggerScanStartedForKLPC())
            return KLECM_RESULT_ERROR;
        for (;;) {
            if (isCommandRequestEnd())
                return KLECM_RESULT_STOPPED;
            if (interval > 0 && (sleepAllowStopCommand(interval) == 0 || isCommandRequestEnd()))
                return KLECM_RESULT_STOPPED;
            KLECM_TRY_STEP(executeFunction(kSingle, infoList, KLECM_TIMEOUT_GET_WIRELESS_LAN_INFO, KLECM_SUFFIX_AUTO));
            if (IsSSIDTriggerScanFinishedForKLPC())
                return KLECM_RESULT_SUCCESS;
            budget.Stop();
            if (budget.IsTimeout())
                return KLECM_RESULT_TIMEOUT;
        }
    } catch (...) {
        return KLECMResultOfCurrentException();
    }
}

_KLECM_RESULT CKLECMNIFInfo::execCheckPasswordWithZirrel2()
{
    try {
        KLECM_TRY_STEP(refreshNetworkInfo());
        KLECM_TRY_STEP(recoveryFromPowerSavingMode());
        KLECM_TRY_STEP(executeFunction(kSingle, "CheckPassword", KLECM_TIMEOUT_UNLOCK, KLECM_SUFFIX_AUTO));
        // Two exchanges run under the lock: coefficient x 2 / 1000.
        KLECM_TRY_STEP(setLockProperties(kLockModeUnlock, lockTimeoutFor(2)));
        KLECM_TRY_STEP(executeFunction(kSingle, "Unlock", KLECM_TIMEOUT_UNLOCK, KLECM_SUFFIX_AUTO));
        KLECM_TRY_STEP(setLockProperties(kLockModeRelease, 0));
        return executeFunction(kSingle, "Lock", KLECM_TIMEOUT_UNLOCK, KLECM_SUFFIX_AUTO);
    } catch (...) {
        return KLECMResultOfCurrentException();
    }
}

_KLECM_RESULT CKLECMNIFInfo::execSetDetailWithZirrel2()
{
    try {
        KLECM_TRY_STEP(refreshNetworkInfo());
        KLECM_TRY_STEP(recoveryFromPowerSavingMode());
        CKLString list("SetDetail");
        list += GetKLPCPacketListFooter(KLECM_COMMAND_SET_DETAIL);
        CKLCMApi* api = GetApi();
        int packets = api ? api->GetPacketCount(makeFunctionName(kSingle, KLECM_SUFFIX_AUTO),
                                                makePacketListName(list, KLECM_SUFFIX_AUTO))
                          : 0;
        int steps = packets + 2;
        m_configLock[0] = static_cast<uint32_t>(steps);
        m_configLock[1] = 0;
        uint16_t timeout = lockTimeoutFor(steps);
        KLECM_TRY_STEP(setLockProperties(kLockModeUnlock, timeout));
        KLECM_TRY_STEP(executeFunction(kSingle, "Unlock", KLECM_TIMEOUT_UNLOCK, KLECM_SUFFIX_AUTO));
        KLECM_TRY_STEP(executeFunction(kSingle, list, KLECM_TIMEOUT_SET_DETAIL, KLECM_SUFFIX_AUTO));

        // The closing Lock authenticates with the password just written.
        CKLString previous = GetPassword();
        CKLWipeOnExit wipePrevious(previous);
        if (GetNewPassword() != GetPassword())
            SetPassword(GetNewPassword());
        CKLProperty* encryption = GetProperty("EncryptionMode", false);
        bool enciphered = encryption && encryption->ToBoolean(false);
        KLECM_TRY_STEP(setLockProperties(enciphered ? kLockModeCommitEnciphered : kLockModeCommit, timeout));
        _KLECM_RESULT result = executeFunction(kSingle, "Lock", KLECM_TIMEOUT_LOCK, KLECM_SUFFIX_AUTO);
        if (result != KLECM_RESULT_SUCCESS) {
            SetPassword(previous);
            return result;
        }
        if (enciphered) {
            CKLObjectLock lock(this);
            encryption->Set(false);
        }
        ResetModify();
        return KLECM_RESULT_SUCCESS;
    } catch (...) {
        return KLECMResultOfCurrentException();
    }
}

_KLECM_RESULT CKLECMNIFInfo::execFactResetWithZirrel2()
{
    try {
        KLECM_TRY_STEP(refreshNetworkInfo());
        KLECM_TRY_STEP(recoveryFromPowerSavingMode());
        m_configLock[0] = 3;
        m_configLock[1] = 0;
        uint16_t timeout = lockTimeoutFor(3);
        KLECM_TRY_STEP(setLockProperties(kLockModeUnlock, timeout));
        KLECM_TRY_STEP(executeFunction(kSingle, "Unlock", KLECM_TIMEOUT_UNLOCK, KLECM_SUFFIX_AUTO));
        KLECM_TRY_STEP(setLockProperties(kLockModeFactoryReset, timeout));
        KLECM_TRY_STEP(executeFunction(kSingle, "Lock", KLECM_TIMEOUT_LOCK, KLECM_SUFFIX_AUTO));
        CKLString previous = GetPassword();
        CKLWipeOnExit wipePrevious(previous);
        SetPassword(nullptr);
        KLECM_TRY_STEP(setLockProperties(kLockModeRelease, timeout));
        _KLECM_RESULT result = executeFunction(kSingle, "Lock", KLECM_TIMEOUT_LOCK, KLECM_SUFFIX_AUTO);
        if (result != KLECM_RESULT_SUCCESS) {
            SetPassword(previous);
            return result;
        }
        ResetModify();
        return KLECM_RESULT_SUCCESS;
    } catch (...) {
        return KLECMResultOfCurrentException();
    }
}
