// One receive thread of the probe module: drives one sub-instance (a path) with the probe's
// parameters, into a working target of its own that each reply fills.
#pragma once

#include <netsetup/core/CKLThread.h>

class CKLModuleController;
class CKLModuleInstance;
class CKLModuleParamCollection;
class CKLTarget;
class EKLException;

class CKLProbeRecvThread : public CKLThread {
public:
    CKLProbeRecvThread(CKLModuleParamCollection* params, CKLModuleInstance* sub);
    ~CKLProbeRecvThread() override;

    void OnThread(void* argument) override;

private:
    // Posts an exception record when the call has a listener, else destroys it.
    void postException(EKLException* exception, CKLTarget* target);
    void probe(CKLTarget* working, CKLTarget* fresh);

    CKLModuleInstance* m_sub;
    CKLModuleParamCollection* m_params;
    CKLModuleController* m_controller;
};
