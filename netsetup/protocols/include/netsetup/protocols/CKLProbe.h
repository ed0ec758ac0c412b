// Discovers devices: one receive thread per path sends the path's probe packet list 1 + retry
// times, one retry interval apart, listens for replies between and after the sends, merges each
// replying device into the probe's target list (by its "MACAddress" key property) and posts an OnProbe callback
// through the module controller. The probe runs until Stop.
//
// Callbacks carry the code 1 when the device merged into a target already listed, 0 for a new one;
// the callback's target belongs to the probe and lives as long as it.
#pragma once

#include <netsetup/modules/CKLCallbackInfo.h>
#include <netsetup/protocols/Forward.h>

#include <memory>
#include <mutex>
#include <vector>

class CKLProbeRecvThread;

class CKLProbe {
public:
    CKLProbe(CKLModuleController* controller, KLCallbackFunc onProbe, void* user);
    virtual ~CKLProbe();
    CKLProbe(const CKLProbe&) = delete;
    CKLProbe& operator=(const CKLProbe&) = delete;

    // `instance` (borrowed) sends `list` over its transport; broadcast instances take any reply.
    void AddPath(CKLPC* instance, CKLPCPacketList* list);
    void SetRetryCount(int count) { m_retryCount = count; }
    void SetRetryInterval(int milliseconds) { m_retryInterval = milliseconds; }
    void SetInterval(int milliseconds) { m_interval = milliseconds; }
    virtual void Probe();
    // Ends every receive thread and waits for them.
    virtual void Stop();
    int GetTargetCount() const;

private:
    friend class CKLProbeRecvThread;
    // Merges `found` into the list; returns the listed target and whether it was merged.
    CKLTarget* margeOrAddTarget(CKLPC* instance, CKLTarget& found, bool& merged);

    CKLModuleController* m_controller;
    KLCallbackFunc m_onProbe;
    void* m_user;
    int m_retryCount = 0;
    int m_retryInterval = 10000;
    int m_interval = 10000;
    std::vector<std::pair<CKLPC*, CKLPCPacketList*>> m_paths;
    std::vector<std::unique_ptr<CKLProbeRecvThread>> m_threads;
    mutable std::mutex m_targetsLock;
    std::vector<std::unique_ptr<CKLTarget>> m_targets;
};
