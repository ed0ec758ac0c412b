// The facade's manager of the cableless and simple access-point Wi-Fi setup, run on a thread of its
// own. This build keeps the start parameters; the setup itself is not built yet, so it is never
// available and Execute answers 23 ("not run").
#pragma once

#include <netsetup/core/CKLThread.h>
#include <netsetup/managers/CHBKManagerBase.h>

class CHBKCablelessSetupManager : public CHBKManagerBase, public CKLThread {
public:
    CHBKCablelessSetupManager() = default;
    ~CHBKCablelessSetupManager() override;

    // Failures are caught inside; an SSID over 32 bytes or a password over 64 is not kept.
    virtual void Initialize(CKLHBK* facade, const CKLXmlElement* element, _KLHBK_CONNECTIONMODE connectionMode,
                            _KLHBK_WACMODE wacMode, bool helpFlag, bool guideless, const char* ssid,
                            const char* password, bool adhoc, bool usbKeychain);
    // Clears the kept network name and pass phrase.
    virtual void Terminate();
    virtual bool IsAvailable() { return false; }
    virtual _KLHBK_RESULT Execute(int firstLimit, int secondLimit);
    virtual void Stop() {}
    // Whether a running setup may be stopped now.
    virtual bool IsCanDoStop() { return false; }
    virtual _KLHBK_RESULT StopAsync() { return KLHBK_RESULT_NOT_RUN; }
    virtual bool IsWLanError5GHzFrequencyBand() { return false; }
    virtual bool IsWLanUseWPASecurityInAdhoc() { return false; }
    virtual bool IsWLanUseUnsupportedWEPKeyIndex() { return false; }
    virtual bool GetStartupWLanInfo(KLHBKStringMap& info) { (void)info; return false; }
    virtual bool GetCurrentWLanInfo(KLHBKStringMap& info, bool flag) { (void)info; (void)flag; return false; }

    // Read by the setup thread; the facade's ExecuteCablelessSetup writes it before Execute.
    bool m_startFlag = false;

    bool HasKeptCredentials() const { return m_ssid.GetLength() > 0 || m_password.GetLength() > 0; }

private:
    _KLHBK_CONNECTIONMODE m_connectionMode = 0;
    _KLHBK_WACMODE m_wacMode = 0;
    bool m_guideless = false;
    CKLString m_ssid;
    CKLString m_password;
};
