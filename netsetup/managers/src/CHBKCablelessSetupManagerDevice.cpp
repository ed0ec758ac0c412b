// Cableless setup manager: the device steps on the printer's setup network (probe, simple
// access-point information, unlock, set detail, lock, reboot polling). Traces name no key.
#include <netsetup/managers/CHBKCablelessSetupManager.h>

#include <netsetup/core/CKLVariant.h>
#include <netsetup/managers/CHBKCommunicationManager.h>
#include <netsetup/managers/CKLHBKNIFInfo.h>
#include <netsetup/managers/IHBKFacadeIF.h>
#include <netsetup/managers/KLHBKResult.h>
#include <netsetup/modules/CKLProperty.h>

#include <cstring>
#include <list>

namespace {

struct StepFailed {
    _KLECS_RESULT result;
};

CKLProperty& property(CKLHBKNIFInfo& device, const char* key, bool create)
{
    CKLProperty* found = device.GetProperty(key, create);
    if (!found)
        throw StepFailed { 16 };
    return *found;
}

unsigned int readUInt(const CKLHBKNIFInfo& device, const char* key, unsigned int unreadable)
{
    CKLVariant value;
    if (!device.GetPropertyValue(key, value))
        throw StepFailed { 16 };
    return value.ToUInt32(unreadable);
}

CKLString readText(const CKLHBKNIFInfo& device, const char* key)
{
    CKLVariant value;
    if (!device.GetPropertyValue(key, value))
        throw StepFailed { 16 };
    return value.ToString("");
}

template <typename Body> _KLECS_RESULT step(Body&& body) noexcept
{
    try {
        return body();
    } catch (StepFailed failed) {
        return failed.result;
    } catch (...) {
        KLHBKSwallowCurrentException();
        return 16;
    }
}

} // namespace

_KLECS_RESULT CHBKCablelessSetupManager::CommandResultOf(_KLECM_RESULT result, bool rebootPolling)
{
    switch (result) {
    case KLECM_RESULT_SUCCESS:
        return 0;
    case KLECM_RESULT_COMMUNICATION_ERROR:
        return 7;
    case KLECM_RESULT_ERROR_RESULT:
        return rebootPolling ? 16 : 12;
    case KLECM_RESULT_TIMEOUT:
        return rebootPolling ? 14 : 6;
    case KLECM_RESULT_STOPPED:
        return 15;
    default:
        return 16;
    }
}

int CHBKCablelessSetupManager::SentSecurityModeOf(std::int32_t securityMode, std::uint32_t staMode, int keyLength)
{
    int bySize = keyLength == 5 || keyLength == 10 ? 1 : keyLength == 13 || keyLength == 26 ? 2 : -1;
    if (securityMode == -1) {
        if (keyLength == 0)
            return 0;
        if (staMode == 1)
            return 254;
        return bySize;
    }
    if (securityMode == 6) {
        if (bySize > 0)
            return bySize;
        return staMode == 1 ? 254 : -1;
    }
    return securityMode & 0xFF;
}

_KLECM_RESULT CHBKCablelessSetupManager::runDeviceFunction(CKLHBKNIFInfo& device, const char* packetList,
                                                           _KLECM_TIMEOUT_TYPE type, _KLECM_SUFFIX_TYPE suffix,
                                                           const char* timeoutKey, const char* retryKey,
                                                           const char* timeout, const char* retry)
{
    if (timeoutKey) {
        KLECMOptionMap options;
        options[timeoutKey] = timeout;
        options[retryKey] = retry;
        if (!device.SetCommandOptions(&options))
            return KLECM_RESULT_ERROR;
    }
    return device.executeFunction("SingleSocketFunction", packetList, type, suffix);
}

_KLECS_RESULT CHBKCablelessSetupManager::probeTargetDevice(const _HBKCSH_IPADDRESSINFO& bindAddress,
                                                           CKLHBKNIFInfo*& device, uint32_t hardwareType,
                                                           int firstAnswerMs)
{
    _KLECS_RESULT result = step([&]() -> _KLECS_RESULT {
        CHBKCommunicationManager* communication = getFW()->GetCommunicationManager();
        CKLECM* ecm = communication->GetKLECMLibraryInstance();
        if (!replaceSemaphore(m_oProbeAnswerSync, m_pProbeAnswerSemaphore, true)
            || !replaceSemaphore(m_oProbeStopSync, m_pProbeStopSemaphore, true))
            return 16;
        KLECMOptionMap options;
        options["Option.Probe.ModuleInstanceName"] = "CablelessSetupProbe";
        options["Option.Probe.EnableBindAddress"] = "true";
        options["Option.BindAddress.1.KLMDSockModulePath"] = "KLPC.UDP";
        options["Option.BindAddress.1.IPAddress"] = bindAddress.IPAddress;
        options["Option.BindAddress.1.SubNetmask"] = bindAddress.SubnetMask;
        options["Option.Probe.PacketListName"] = "CablelessSetupProbe";
        options["Option.Probe.OmitGetMoreInfo"] = "true";
        if (ecm->Probe(KLECM_PROBE_CONNECT_LAN, &options) != KLECM_RESULT_SUCCESS)
            return 16;
        int first = waitSemaphore(m_oProbeAnswerSync, m_pProbeAnswerSemaphore, firstAnswerMs);
        if (first == 1)
            return 8;
        if (first != 0)
            return 16;
        if (IsRequestEnd())
            return 15;
        int window = waitSemaphore(m_oProbeStopSync, m_pProbeStopSemaphore, kProbeWindowMs);
        if (window == 0)
            return 15;
        if (window != 1)
            return 16;
        if (IsRequestEnd())
            return 15;
        ecm->StopProbe();
        if (IsRequestEnd())
            return 15;

        std::list<CKLString> answered;
        communication->GetProbeNIFInfoMACAddressList(answered);
        if (answered.empty())
            return 16;
        if (answered.size() > 1)
            return 9;
        auto* found = dynamic_cast<CKLHBKNIFInfo*>(communication->GetNIFInfo(answered.front()));
        if (!found)
            return 16;
        // Only the printer the user chose gets the home network's settings.
        if (!deviceAllowed(found->GetMACAddress()))
            return 8;
        device = found;
        unsigned int state = readUInt(*found, "KLPC.07_0000", 0xFFFF) & 0xFFFF;
        if (state == 0x7000)
            return 10;
        if (state == 0x3000)
            return 11;
        if (state != 0)
            return 7;
        if (readUInt(*found, "KLPC.07_0000.HardwareType", 0) != hardwareType)
            return 8;
        unsigned short supported = 0;
        getFW()->GetSupportCablelessTypeVersion(supported);
        if ((readUInt(*found, "KLPC.07_0000.CablelessSetupType", 0xFFFF) & 0xFFFF) > supported)
            return 20;
        return 0;
    });
    replaceSemaphore(m_oProbeStopSync, m_pProbeStopSemaphore, false);
    replaceSemaphore(m_oProbeAnswerSync, m_pProbeAnswerSemaphore, false);
    return result;
}

_KLECS_RESULT CHBKCablelessSetupManager::getSimpleAPInfoTargetDevice(CKLHBKNIFInfo& device, _HBKCSH_WLANSETUPINFO& info)
{
    HBKCSHWipe(info);
    return step([&]() -> _KLECS_RESULT {
        if (!(readUInt(device, "KLPC.07_0000.CablelessSetupCapability", 0) & 0x2))
            return 17;
        if (!device.IsDummyNIFInfo()) {
            CKLProperty& number = property(device, "DeviceNumber", false);
            unsigned char saved = number.ToByte(0);
            number.Set(static_cast<unsigned char>(128));
            device.SetUnicast(KLECM_CONNECT_LAN_KLPC, false);
            _KLECM_RESULT run = runDeviceFunction(device, "CablelessGetSimpleAPInfo", KLECM_TIMEOUT_GET_DETAIL,
                                                  KLECM_SUFFIX_AUTO, nullptr, nullptr, nullptr, nullptr);
            number.Set(saved);
            if (run != KLECM_RESULT_SUCCESS)
                return CHBKCablelessSetupManager::CommandResultOf(run, false);
        }
        CKLString ssid = readText(device, "KLPC.07_0030.SSID");
        if (ssid.GetLength() < 1 || ssid.GetLength() > 32)
            return 19;
        int supported = static_cast<int>(readUInt(device, "KLPC.07_0030.SupportClientCount", 0));
        int clients = static_cast<int>(readUInt(device, "KLPC.07_0030.ClientCount", 0));
        if (clients >= supported)
            return 18;
        if (readUInt(device, "KLPC.07_0030.SecurityMode", 0) != 4)
            return 19;
        CKLString key = readText(device, "KLPC.07_0030.SecurityPassword");
        CKLWipeOnExit wipeKey(key);
        if (key.GetLength() < 8 || key.GetLength() > 64)
            return 19;
        HBKCSHCopyText(info.SSID, sizeof info.SSID, ssid);
        info.STAMode = 1;
        info.SecurityMode = 4;
        HBKCSHCopyText(info.Password, sizeof info.Password, key);
        return 0;
    });
}

_KLECS_RESULT CHBKCablelessSetupManager::unlockTargetDevice(CKLHBKNIFInfo& device)
{
    return step([&]() -> _KLECS_RESULT {
        if (device.IsDummyNIFInfo())
            return 0;
        property(device, "KLPC.LockMode", true).Set(static_cast<unsigned char>(240));
        property(device, "KLPC.LockTimeout", true).Set(static_cast<unsigned short>(60));
        device.SetUnicast(KLECM_CONNECT_LAN_KLPC, true);
        _KLECM_RESULT run = runDeviceFunction(device, "CablelessSetupUnlock", KLECM_TIMEOUT_UNLOCK, KLECM_SUFFIX_UNICAST,
                                              "Option.Unlock.Timeout", "Option.Unlock.Retry", "500", "9");
        if (run == KLECM_RESULT_SUCCESS)
            return 0;
        if (run != KLECM_RESULT_COMMUNICATION_ERROR && run != KLECM_RESULT_TIMEOUT)
            return CHBKCablelessSetupManager::CommandResultOf(run, false);
        device.SetUnicast(KLECM_CONNECT_LAN_KLPC, false);
        return CHBKCablelessSetupManager::CommandResultOf(runDeviceFunction(device, "CablelessSetupUnlock", KLECM_TIMEOUT_UNLOCK, KLECM_SUFFIX_AUTO,
                                               "Option.Unlock.Timeout", "Option.Unlock.Retry", "500", "9"),
                             false);
    });
}

_KLECS_RESULT CHBKCablelessSetupManager::setDetailTargetDevice(CKLHBKNIFInfo& device, const _HBKCSH_WLANINFO& network)
{
    return step([&]() -> _KLECS_RESULT {
        if (device.IsDummyNIFInfo())
            return 0;
        CKLProperty& number = property(device, "DeviceNumber", false);
        unsigned char saved = number.ToByte(0);
        CKLProperty& staMode = property(device, "KLPC.07_0010.STAMode", true);
        CKLProperty& channel = property(device, "KLPC.07_0010.Channel", true);
        CKLProperty& ssid = property(device, "KLPC.07_0010.SSID", true);
        CKLProperty& security = property(device, "KLPC.07_0010.SecurityMode", true);
        CKLProperty& key = property(device, "KLPC.07_0010.SecurityPassword", true);
        int length = network.HasPassword ? static_cast<int>(strnlen(network.Password, sizeof network.Password - 1)) : 0;

        int mode = SentSecurityModeOf(network.SecurityMode, network.STAMode, length);
        if (mode < 0)
            return 2;
        staMode.Set(static_cast<unsigned char>(network.STAMode & 0xFF));
        channel.Set(static_cast<unsigned char>(11));
        unsigned char name[32];
        std::memcpy(name, network.SSID, sizeof name);
        ssid.Set(name, static_cast<int>(sizeof name));
        security.Set(static_cast<unsigned char>(mode & 0xFF));
        unsigned char phrase[64] = {};
        std::memcpy(phrase, network.Password, static_cast<std::size_t>(length));
        key.Set(phrase, length);
        HBKCSHWipe(phrase);

        bool storage = false;
        if (getFW()->GetProductType() == 0 && (readUInt(device, "KLPC.07_0000.CablelessSetupCapability", 0) & 0x1)) {
            CKLProperty& shared = property(device, "KLPC.07_0020.EnableShared", true);
            CKLProperty& reserved = property(device, "KLPC.07_0020.Reserved", true);
            shared.Set(static_cast<unsigned char>(getFW()->GetDestinationCode() == "JP" ? 0 : 1));
            reserved.Set(static_cast<unsigned char>(0));
            storage = true;
        }
        number.Set(static_cast<unsigned char>(128));
        _KLECM_RESULT run = runDeviceFunction(device, "CablelessSetupSetDetailWirelessLAN", KLECM_TIMEOUT_SET_DETAIL,
                                              KLECM_SUFFIX_AUTO, "Option.SetDetail.Timeout", "Option.SetDetail.Retry",
                                              "2000", "9");
        number.Set(saved);
        // The key stays in the tree no longer than the command that sends it.
        key.Set(phrase, 0);
        if (run != KLECM_RESULT_SUCCESS)
            return CHBKCablelessSetupManager::CommandResultOf(run, false);
        if (storage) {
            run = runDeviceFunction(device, "CablelessSetupSetDetailStorage", KLECM_TIMEOUT_SET_DETAIL, KLECM_SUFFIX_AUTO,
                                    "Option.SetDetail.Timeout", "Option.SetDetail.Retry", "2000", "9");
            if (run != KLECM_RESULT_SUCCESS)
                return CHBKCablelessSetupManager::CommandResultOf(run, false);
        }
        return 0;
    });
}

_KLECS_RESULT CHBKCablelessSetupManager::lockTargetDevice(CKLHBKNIFInfo& device)
{
    return step([&]() -> _KLECS_RESULT {
        if (device.IsDummyNIFInfo())
            return 0;
        property(device, "KLPC.LockMode", true).Set(static_cast<unsigned char>(1));
        property(device, "KLPC.LockTimeout", true).Set(static_cast<unsigned short>(60));
        return CHBKCablelessSetupManager::CommandResultOf(runDeviceFunction(device, "CablelessSetupLock", KLECM_TIMEOUT_LOCK, KLECM_SUFFIX_AUTO,
                                               "Option.Lock.Timeout", "Option.Lock.Retry", "2000", "9"),
                             false);
    });
}

_KLECS_RESULT CHBKCablelessSetupManager::rebootPollingTargetDevice(_HBKCSH_IPADDRESSINFO* bindAddress,
                                                                   CKLHBKNIFInfo& device, bool keepFirstWait)
{
    return step([&]() -> _KLECS_RESULT {
        KLECMOptionMap options;
        if (!keepFirstWait)
            options["Option.RebootPolling.FirstWait"] = "0";
        if (m_eConnectionMode == 6 || m_eConnectionMode == 9)
            options["Option.RebootPolling.FirstResponseTimeout"] = "15000";
        options["Option.CheckUnicast.Timeout"] = "3000";
        options["Option.CheckUnicast.Retry"] = "7";
        options["Option.RebootPolling.ExecGetDetail"] = "true";
        options["Option.RebootPolling.WaitForAutoIP"] = "30000";
        options["Option.RebootPolling.EnableLocalDBCInfo"] = "true";
        getFW()->GetCommunicationManager()->AddLocalDBCInfoOption(5, options, true);
        if (bindAddress) {
            options["Option.RebootPolling.EnableBindAddress"] = "true";
            options["Option.BindAddress.1.KLMDSockModulePath"] = "KLPC.UDP";
            options["Option.BindAddress.1.IPAddress"] = bindAddress->IPAddress;
            options["Option.BindAddress.1.SubNetmask"] = bindAddress->SubnetMask;
        }
        _KLECM_RESULT run = device.startCommand(KLECM_COMMAND_REBOOT_POLLING, KLECM_CONNECT_LAN_KLPC, nullptr, &options);
        if (run != KLECM_RESULT_SUCCESS)
            return CHBKCablelessSetupManager::CommandResultOf(run, true);
        if (device.CreateOptimizeSSIDList() != KLHBK_RESULT_SUCCESS || device.ConvertCurrentSSID() != KLHBK_RESULT_SUCCESS
            || device.ConvertDefaultGateway() != KLHBK_RESULT_SUCCESS)
            return 16;
        return 0;
    });
}
