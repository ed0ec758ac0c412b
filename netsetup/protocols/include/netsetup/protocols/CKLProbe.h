// The probe module's instance object: discovers devices. Its one method "Probe" starts one
// receive thread per sub-instance (the paths the module mapping chains below it) and returns at
// once; each thread sends its path's probe packet list 1 + "Probe_RetryCount" times,
// "Probe_RetryInterval" apart, listens between and after the sends (at most "Probe_Interval" per
// wait), merges each answering device into the call's target list and posts it as a probe result.
// The probe runs until the framework stops the instance; Stop ends and joins every thread.
//
// The probe's lock guards the thread table only; the threads never take it.
#pragma once

#include <netsetup/core/CKLLockableObject.h>
#include <netsetup/modules/IKLModInstanceIF.h>

#include <memory>

class CKLProbeRecvThread;
template <typename Thread> class TKLThreadTable;

class CKLProbe : public IKLModInstanceIF, public CKLLockableObject {
public:
    CKLProbe();
    ~CKLProbe() override;

    void DestroyInstance(CKLModuleInstance* instance, CKLModuleParamCollection* params) override;
    // "Probe" exactly; any other method raises EKLUnsupportedException.
    void CallMethod(CKLModuleInstance* instance, CKLModuleParamCollection* params) override;
    void Stop(CKLModuleInstance* instance, CKLModuleParamCollection* params) override;
    virtual void Probe(CKLModuleInstance* instance, CKLModuleParamCollection* params);
    int GetThreadCount();

private:
    void removeAllThread();

    std::unique_ptr<TKLThreadTable<CKLProbeRecvThread>> m_threads;
};
