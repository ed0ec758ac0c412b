// Following a device through its restart until it answers again and is read out anew, the
// routing refresh through the reboot-polling module, and waking a device from power saving.
#include <netsetup/config-manager/CKLECMNIFInfo.h>

#include <netsetup/config-manager/CKLECM.h>
#include <netsetup/config-manager/KLECMResult.h>
#include <netsetup/core/CKLStopWatch.h>
#include <netsetup/modules/CKLModuleParamCollection.h>
#include <netsetup/modules/CKLProperty.h>

namespace {

// A lap of a count-down budget: false once it is spent.
bool lap(CKLStopWatch& budget)
{
    budget.Stop();
    return !budget.IsTimeout();
}

} // namespace

_KLECM_RESULT CKLECMNIFInfo::pauseUnlessStopped(int milliseconds)
{
    if (milliseconds <= 0)
        return KLECM_RESULT_SUCCESS;
    if (sleepAllowStopCommand(milliseconds) == 0 || isCommandRequestEnd())
        return KLECM_RESULT_STOPPED;
    return KLECM_RESULT_SUCCESS;
}

_KLECM_RESULT CKLECMNIFInfo::execRebootPollingWithZirrel2()
{
    try {
        SetLANConnected(false);
        SetUnicast(KLECM_CONNECT_LAN_KLPC, false);
        int firstWait = getCommandOptionInt("Option.RebootPolling.FirstWait");
        int secondWait = getCommandOptionInt("Option.RebootPolling.SecondWait");
        int secondRetryWait = getCommandOptionInt("Option.RebootPolling.SecondRetryWait");
        int waitForAutoIP = getCommandOptionInt("Option.RebootPolling.WaitForAutoIP");
        int waitCancelRem = getCommandOptionInt("Option.RebootPolling.WaitCancelRem");
        int firstResponseTimeout = getCommandOptionInt("Option.RebootPolling.FirstResponseTimeout");
        int maxTimeout = getCommandOptionInt("Option.RebootPolling.MaxTimeout");
        bool execGetDetail = getCommandOptionBoolean("Option.RebootPolling.ExecGetDetail");
        bool execExtension = getCommandOptionBoolean("Option.RebootPolling.ExecRebootPollingExtension");
        bool completedInFirstResponse = getCommandOptionBoolean("Option.RebootPolling.CompletedInFirstResponse");

        CKLStopWatch overall(maxTimeout);
        overall.Start();
        if (pauseUnlessStopped(firstWait) != KLECM_RESULT_SUCCESS)
            return KLECM_RESULT_STOPPED;
        if (!lap(overall))
            return KLECM_RESULT_TIMEOUT;

        CKLStopWatch firstResponse(firstResponseTimeout);
        firstResponse.Start();
        overall.Start();
        for (;;) {
            if (isCommandRequestEnd())
                return KLECM_RESULT_STOPPED;
            _KLECM_RESULT result = executeRebootPollingModule();
            if (result == KLECM_RESULT_STOPPED)
                return result;
            // An answer that comes when a budget is spent is too late.
            if (!lap(firstResponse) || !lap(overall))
                return KLECM_RESULT_TIMEOUT;
            if (result == KLECM_RESULT_SUCCESS)
                break;
        }
        if (completedInFirstResponse) {
            SetLANConnected(true);
            return KLECM_RESULT_SUCCESS;
        }

        overall.Start();
        if (pauseUnlessStopped(secondWait) != KLECM_RESULT_SUCCESS)
            return KLECM_RESULT_STOPPED;
        if (!lap(overall))
            return KLECM_RESULT_TIMEOUT;
        CKLStopWatch address(waitForAutoIP);
        address.Start();
        bool addressWaitOver = false;
        for (;;) {
            if (isCommandRequestEnd())
                return KLECM_RESULT_STOPPED;
            _KLECM_RESULT result = executeRebootPollingModule();
            if (result == KLECM_RESULT_SUCCESS)
                result = execCheckUnicastWithZirrel2();
            bool readOut = false;
            if (result == KLECM_RESULT_STOPPED)
                return result;
            if (result == KLECM_RESULT_SUCCESS) {
                bool attemptWaitOver = addressWaitOver;
                bool waitForAddress = !IsIPAddressAvailable() && !IsUnicast(KLECM_CONNECT_LAN_KLPC) && !addressWaitOver &&
                                      overall.GetTimeout() > waitCancelRem;
                if (waitForAddress) {
                    if (!lap(address))
                        attemptWaitOver = true;
                }
                readOut = !waitForAddress || attemptWaitOver;
                if (readOut) {
                    result = execGetSupportInformationWithZirrel2();
                    if (result == KLECM_RESULT_SUCCESS)
                        result = execGetListInfoWithZirrel2();
                    if (result == KLECM_RESULT_SUCCESS && execGetDetail)
                        result = execGetDetailWithZirrel2();
                    if (result == KLECM_RESULT_STOPPED)
                        return result;
                    if (result == KLECM_RESULT_SUCCESS) {
                        if (execExtension) {
                            _KLECM_RESULT extension = RebootPollingExtension();
                            if (extension != KLECM_RESULT_SUCCESS)
                                return extension;
                        }
                        SetLANConnected(true);
                        return KLECM_RESULT_SUCCESS;
                    }
                    addressWaitOver = attemptWaitOver;
                }
            }
            if (!lap(overall))
                return KLECM_RESULT_TIMEOUT;
            if (pauseUnlessStopped(secondRetryWait) != KLECM_RESULT_SUCCESS)
                return KLECM_RESULT_STOPPED;
            if (!lap(overall))
                return KLECM_RESULT_TIMEOUT;
        }
    } catch (...) {
        return KLECMResultOfCurrentException();
    }
}

_KLECM_RESULT CKLECMNIFInfo::executeRebootPollingModule()
{
    try {
        CKLString instance = getCommandOption("Option.RebootPolling.ModuleInstanceName");
        CKLString list = getCommandOption("Option.RebootPolling.PacketListName");
        KLECMOptionMap bindMap;
        KLECMOptionMap directedMap;
        bool bindSetUp = false;
        bool directedSetUp = false;
        if (getCommandOptionBoolean("Option.RebootPolling.EnableBindAddress")) {
            if (!m_owner || !m_owner.load()->SetupBindAddressInfo(bindMap, instance, &m_commandOptions, this))
                return KLECM_RESULT_INTERNAL_ERROR;
            bindSetUp = true;
            SetLocalNetworkDBCEnable(false);
        }
        if (getCommandOptionBoolean("Option.RebootPolling.EnableLocalDBCInfo")) {
            if (!m_owner || !m_owner.load()->SetupLocalDBCInfo(directedMap, instance, &m_commandOptions, this))
                return KLECM_RESULT_INTERNAL_ERROR;
            directedSetUp = true;
            SetLocalNetworkDBCEnable(false);
        }
        if (setLockProperties(0, 0) != KLECM_RESULT_SUCCESS)
            return KLECM_RESULT_INTERNAL_ERROR;
        CKLModuleParamCollection params;
        _KLECM_RESULT result = executeFunction(instance, list, params, static_cast<_KLECM_SUFFIX_TYPE>(4));
        if (result != KLECM_RESULT_SUCCESS)
            return result;
        CKLString answered = params.GetReturn().ToString("");
        // The entry through which the device answered gives the subnet it is on.
        auto note = [&](const KLECMOptionMap& map) -> _KLECM_RESULT {
            auto found = map.find(answered);
            if (found == map.end() || IsLocalNetworkDBCEnable())
                return KLECM_RESULT_SUCCESS;
            CKLString path = m_owner ? m_owner.load()->GetProperty("Config.NIFPropTree.LDBCAddress")
                                     : CKLECM::GetDefaultProperty("Config.NIFPropTree.LDBCAddress");
            if (!SetPropertyString(path, found->second))
                return KLECM_RESULT_INTERNAL_ERROR;
            SetLocalNetworkDBCEnable(true);
            return KLECM_RESULT_SUCCESS;
        };
        if (bindSetUp && (result = note(bindMap)) != KLECM_RESULT_SUCCESS)
            return result;
        if (directedSetUp && (result = note(directedMap)) != KLECM_RESULT_SUCCESS)
            return result;
        return KLECM_RESULT_SUCCESS;
    } catch (...) {
        return KLECMResultOfCurrentException();
    }
}

_KLECM_RESULT CKLECMNIFInfo::recoveryFromPowerSavingMode()
{
    try {
        if (!getCommandOptionBoolean("Option.RecoveryFromPowerSavingMode.Enable") || !IsSupportPowerSavingModeForKLPC())
            return KLECM_RESULT_SUCCESS;
        CKLString stateList("GetPowerMgmtState");
        stateList += GetKLPCPacketListFooter(KLECM_COMMAND_GET_POWER_MGMT_STATE);
        _KLECM_RESULT result =
            executeFunction("SingleSocketFunction", stateList, KLECM_TIMEOUT_GET_POWER_MGMT_STATE, KLECM_SUFFIX_AUTO);
        if (result != KLECM_RESULT_SUCCESS)
            return result;
        if (!IsPowerSavingModeForKLPC())
            return KLECM_RESULT_SUCCESS;
        int interval = getCommandOptionInt("Option.RecoveryFromPowerSavingMode.Interval");
        int timeout = getCommandOptionInt("Option.RecoveryFromPowerSavingMode.Timeout");
        int wakeup = GetWakeupTimeToRecoveryFromPowerSavingModeForKLPC();
        CKLStopWatch budget(wakeup > timeout ? wakeup : timeout);
        if (!MakeRecoveryFromPowerSavingModePacketForKLPC())
            return KLECM_RESULT_ERROR;
        CKLString commandList("ExecutePowerMgmtCommand");
        commandList += GetKLPCPacketListFooter(KLECM_COMMAND_EXECUTE_POWER_MGMT_COMMAND);
        result = executeFunction("SingleSocketFunction", commandList, KLECM_TIMEOUT_EXECUTE_POWER_MGMT_COMMAND,
                                 KLECM_SUFFIX_AUTO);
        if (result != KLECM_RESULT_SUCCESS)
            return result;
        if (!IsCommandReplayOKToRecoveryFromPowerSavingModeForKLPC())
            return KLECM_RESULT_ERROR;
        budget.Start();
        for (;;) {
            if (isCommandRequestEnd())
                return KLECM_RESULT_STOPPED;
            if (pauseUnlessStopped(interval) != KLECM_RESULT_SUCCESS)
                return KLECM_RESULT_STOPPED;
            result = executeFunction("SingleSocketFunction", stateList, KLECM_TIMEOUT_GET_POWER_MGMT_STATE,
                                     KLECM_SUFFIX_AUTO);
            if (result == KLECM_RESULT_SUCCESS && !IsPowerSavingModeForKLPC())
                return KLECM_RESULT_SUCCESS;
            if (!lap(budget))
                return KLECM_RESULT_TIMEOUT;
        }
    } catch (...) {
        return KLECMResultOfCurrentException();
    }
}
