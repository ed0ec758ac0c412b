// What the facade and its managers tell the bundle front. Every operation does nothing by
// default. Calls arrive on the facade's thread (start and end) and on the configuration manager's
// threads (devices and commands); a listener must not take the facade's access lock or wait for
// those threads.
#pragma once

#include <netsetup/managers/KLHBKTypes.h>

class CKLHBKNIFInfo;

class IKLHBKCallbackIF {
public:
    virtual void OnInitialize(_KLHBK_RESULT) {}
    virtual void OnTerminate() {}
    virtual void OnProbe(CKLHBKNIFInfo*, CKLString, _KLHBK_CONNECT_TYPE, bool, bool) {}
    virtual void OnCheckUnicast(CKLHBKNIFInfo*, CKLString, _KLHBK_CONNECT_TYPE, _KLHBK_RESULT, bool) {}
    virtual void OnGetSupportInformation(CKLHBKNIFInfo*, CKLString, _KLHBK_CONNECT_TYPE, _KLHBK_RESULT) {}
    virtual void OnGetListInfo(CKLHBKNIFInfo*, CKLString, _KLHBK_CONNECT_TYPE, _KLHBK_RESULT) {}
    virtual void OnGetDetail(CKLHBKNIFInfo*, CKLString, _KLHBK_CONNECT_TYPE, _KLHBK_RESULT) {}
    virtual void OnGetWirelessLANInfo(CKLHBKNIFInfo*, CKLString, _KLHBK_CONNECT_TYPE, _KLHBK_RESULT) {}
    virtual void OnCheckPassword(CKLHBKNIFInfo*, CKLString, _KLHBK_CONNECT_TYPE, _KLHBK_RESULT) {}
    virtual void OnSetDetail(CKLHBKNIFInfo*, CKLString, _KLHBK_CONNECT_TYPE, _KLHBK_RESULT) {}
    virtual void OnFactReset(CKLHBKNIFInfo*, CKLString, _KLHBK_CONNECT_TYPE, _KLHBK_RESULT) {}
    virtual void OnRebootPolling(CKLHBKNIFInfo*, CKLString, _KLHBK_CONNECT_TYPE, _KLHBK_RESULT, bool) {}
    virtual void OnGetNetworkDiagnosis(CKLHBKNIFInfo*, CKLString, _KLHBK_CONNECT_TYPE, _KLHBK_RESULT) {}
    virtual void OnCommandProgress(CKLHBKNIFInfo*, CKLString, _KLHBK_COMMAND, int) {}
    virtual void OnInternalError(_KLHBK_ERROR) {}
    virtual void OnExecuteCablelessSetup(_KLECS_RESULT, CKLHBKNIFInfo*, _KLEASYAPP_EXIT_CODE) {}
    virtual void OnCablelessSetupProgress(_KLECS_STEP) {}
    virtual void OnUpdateButtonsInCablelessSetup() {}
    // 0: try again; anything else stops the setup.
    virtual int OnCablelessSetupAlert(_KLECS_ALERTID) { return 0; }
    virtual ~IKLHBKCallbackIF() = default;
};
