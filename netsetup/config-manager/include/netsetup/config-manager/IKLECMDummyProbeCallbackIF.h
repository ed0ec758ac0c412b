// Receives the devices a dummy probe makes from its files.
#pragma once

#include <netsetup/config-manager/KLECMTypes.h>

class CKLECMDummyProbe;
class CKLECMNIFInfo;

class IKLECMDummyProbeCallbackIF {
public:
    virtual ~IKLECMDummyProbeCallbackIF() = default;
    // The record is temporary: the receiver keeps only what it merges into its own.
    virtual void OnDummyProbe(CKLECMDummyProbe* probe, CKLECMNIFInfo* record, _KLECM_CONNECT_TYPE type) = 0;
};
