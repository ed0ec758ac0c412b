// What the configuration manager reports: probed devices and the end of each device command.
// Every operation does nothing by default, so an implementer overrides only what it needs.
#pragma once

#include <netsetup/config-manager/KLECMTypes.h>

class CKLECMNIFInfo;

class IKLECMCallbackIF {
public:
    virtual ~IKLECMCallbackIF() = default;
    virtual void OnProbe(CKLECMNIFInfo*, _KLECM_CONNECT_TYPE, bool unicast, bool alreadyReported)
    {
        (void)unicast;
        (void)alreadyReported;
    }
    virtual void OnCheckUnicast(CKLECMNIFInfo*, _KLECM_CONNECT_TYPE, _KLECM_RESULT, bool unicast) { (void)unicast; }
    virtual void OnGetSupportInformation(CKLECMNIFInfo*, _KLECM_CONNECT_TYPE, _KLECM_RESULT) {}
    virtual void OnGetListInfo(CKLECMNIFInfo*, _KLECM_CONNECT_TYPE, _KLECM_RESULT) {}
    virtual void OnGetDetail(CKLECMNIFInfo*, _KLECM_CONNECT_TYPE, _KLECM_RESULT) {}
    virtual void OnGetWirelessLANInfo(CKLECMNIFInfo*, _KLECM_CONNECT_TYPE, _KLECM_RESULT) {}
    virtual void OnCheckPassword(CKLECMNIFInfo*, _KLECM_CONNECT_TYPE, _KLECM_RESULT) {}
    virtual void OnSetDetail(CKLECMNIFInfo*, _KLECM_CONNECT_TYPE, _KLECM_RESULT) {}
    virtual void OnFactReset(CKLECMNIFInfo*, _KLECM_CONNECT_TYPE, _KLECM_RESULT) {}
    virtual void OnRebootPolling(CKLECMNIFInfo*, _KLECM_CONNECT_TYPE, _KLECM_RESULT, bool unicast) { (void)unicast; }
    virtual void OnGetNetworkDiagnosis(CKLECMNIFInfo*, _KLECM_CONNECT_TYPE, _KLECM_RESULT) {}
    virtual void OnSetupWebService(CKLECMNIFInfo*, _KLECM_CONNECT_TYPE, _KLECM_RESULT) {}
    virtual void OnDeleteWebService(CKLECMNIFInfo*, _KLECM_CONNECT_TYPE, _KLECM_RESULT) {}
    virtual void OnCommandProgress(CKLECMNIFInfo*, CKLString event, _KLECM_COMMAND, int value)
    {
        (void)event;
        (void)value;
    }
};
