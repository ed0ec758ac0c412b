// The threads a probe or reboot-polling instance object runs, one per sub-instance, guarded by the
// owner's lock. The threads never take that lock: EndAll holds it while it joins them.
#pragma once

#include <netsetup/core/CKLLockableObject.h>
#include <netsetup/modules/CKLObjectLock.h>

#include <map>

class CKLModuleInstance;

template <typename Thread> class TKLThreadTable {
public:
    ~TKLThreadTable() = default;

    // Files the thread under its sub-instance and starts it; without the lock it is freed unstarted.
    void Start(CKLLockableObject* owner, CKLModuleInstance* sub, Thread* thread)
    {
        CKLObjectLock hold(owner);
        if (!hold.IsHeld()) {
            delete thread;
            return;
        }
        m_threads[sub] = thread;
        thread->Start(nullptr);
    }
    // Asks every thread to end, joins them all and only then frees them, since one thread may wait
    // on another's completion.
    void EndAll(CKLLockableObject* owner)
    {
        CKLObjectLock hold(owner);
        if (!hold.IsHeld())
            return;
        for (auto& entry : m_threads)
            entry.second->SetRequestEnd(true);
        for (auto& entry : m_threads)
            entry.second->End();
        for (auto& entry : m_threads)
            delete entry.second;
        m_threads.clear();
    }
    Thread* Find(CKLModuleInstance* sub) const
    {
        auto found = m_threads.find(sub);
        return found == m_threads.end() ? nullptr : found->second;
    }
    int GetCount(CKLLockableObject* owner) const
    {
        CKLObjectLock hold(owner);
        return static_cast<int>(m_threads.size());
    }

private:
    std::map<CKLModuleInstance*, Thread*> m_threads;
};
