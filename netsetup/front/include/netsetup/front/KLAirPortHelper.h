// The computer's current Wi-Fi network as the device list needs it, built once from the Wi-Fi helper's
// answer and kept for the life of the object. Main thread only.
#pragma once

#include <wifi-helper/KLSFAirPort.h>

#include <platform/core/Value.h>

#include <cstdint>

class KLAirPortHelper {
public:
    // `helper` null: the Wi-Fi helper bundle's shared object.
    explicit KLAirPortHelper(KLSFAirPort* helper = nullptr) : m_helper(helper) { }

    // The helper's current-network dictionary with "SSIDNameRaw", "SSIDName", "CommunicationMode",
    // "SecurityMode", "SSIDPasswordRaw" and "SSIDPassword" added; null without a helper or an answer.
    // An answer that is no dictionary, a name that is no data or longer than 32 bytes, or a security
    // mode that is no integer counts as no answer.
    platform::Value GetCurrentSSIDDictionary(bool withPassword);
    // Whether the current network needs a pass phrase the computer stores but the dictionary lacks.
    bool CheckNeedPasswordFromKeychain();
    bool IsRequireAdminForAirPortControl();

    // The device list's security mode of a helper security number (KLSFSecurity...): 254 for unknown
    // numbers; 1 (WEP of unknown kind) gives 255.
    static std::int64_t SecurityModeOf(std::int64_t helperMode);

private:
    KLSFAirPort* helper() const;
    void addStoredPassword(KLSFAirPort& helper);

    KLSFAirPort* m_helper;
    platform::Value m_ssidDictionary;
};
