// The facade's manager of the screen sequence. This build keeps what the other managers and the
// facade ask of it (the start modes, setup values passed on to the target device, the probe flag)
// and answers every screen operation with the result 23 ("not run"), thrown, until the sequence
// engine joins it; the facade turns that into each operation's fallback.
#pragma once

#include <netsetup/managers/CHBKManagerBase.h>

class CKLHBKNIFInfo;

class CHBKAppSequenceManager : public CHBKManagerBase {
public:
    CHBKAppSequenceManager() = default;
    ~CHBKAppSequenceManager() override;

    virtual void Initialize(CKLHBK* facade, _KLHBK_APPMODE appMode, const CKLXmlElement* element,
                            _KLHBK_CONNECTIONMODE connectionMode);
    virtual void Terminate();

    // Selecting a target connects its family's setup sequence; without a sequence there is
    // nothing to connect, which is no failure.
    virtual void ConnectSetupSequence(CKLHBKNIFInfo* record);
    virtual void DisconnectSetupSequence() {}
    virtual void SequenceStatusReset() {}
    virtual int GetLastSequenceError() const { return 1004; }
    // 0: the current screen has no phase.
    virtual int GetPhaseID() const { return 0; }
    virtual uint32_t GetSetupCategory() const { return m_sendType; }
    // The send-type bits the sequence's procedures gather (set directly until they run).
    virtual void SetSetupCategory(uint32_t bits) { m_sendType = bits; }

    virtual CKLString GetSetupValue(const char* key) const;
    virtual _KLHBK_RESULT CheckSetupValue(const char* key, const char* value, CKLString& message) const;
    virtual _KLHBK_RESULT CheckSetupValues(_KLHBK_SETUP_ITEM_GROUP group, const KLHBKStringMap& values,
                                           CKLString& errorKey, CKLString& message, int* detail) const;
    virtual _KLHBK_RESULT SetSetupValue(const char* key, const char* value, CKLString& message);
    virtual void DeleteSetupValue(const char* key);
    virtual void DeleteSetupValues(_KLHBK_SETUP_ITEM_GROUP group);
    virtual bool IsSetupValueModify(const char* key) const;

    virtual _KLHBK_APPMODE GetApplicationMode() const { return m_appMode; }
    virtual _KLHBK_CONNECTIONMODE GetConnectionType() const { return m_connectionMode; }
    virtual _KLHBK_WIRELESS_SETUP_METHOD GetWirelessSetupMethodInt() const { return m_wirelessSetupMethod; }
    virtual void SetWirelessSetupMethodInt(_KLHBK_WIRELESS_SETUP_METHOD method) { m_wirelessSetupMethod = method; }
    virtual void SetProbeTimeout(bool flag) { m_probeTimeout = flag; }
    virtual bool IsProbeTimeout() const { return m_probeTimeout; }
    virtual void SetFailedSetup(_KLHBK_RESULT result) { m_failedSetup = result; }

    // Screen operations of the sequence engine: each throws 23 in this build.
    [[noreturn]] void notRun() const { throw KLHBK_RESULT_NOT_RUN; }

private:
    _KLHBK_APPMODE m_appMode = 0;
    _KLHBK_CONNECTIONMODE m_connectionMode = 0;
    _KLHBK_WIRELESS_SETUP_METHOD m_wirelessSetupMethod = 0;
    uint32_t m_sendType = 0;
    bool m_probeTimeout = false;
    _KLHBK_RESULT m_failedSetup = KLHBK_RESULT_SUCCESS;
};
