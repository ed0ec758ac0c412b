// The engine's worker thread. A derived class overrides OnThread and polls IsRequestEnd; the
// owner starts it with Start and stops it with End, which waits for the system thread.
//
// Each run has its own control block, a CKLThreadController, shared by the owner and the system
// thread; the last of the two to let go deletes it. The thread object must outlive its run: the
// owner calls End before destroying it (the destructor does not).
#pragma once

#include <netsetup/core/CKLLockableObject.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <pthread.h>

class CKLThread;

typedef void (*KLThreadFunction)(void* argument);

class CKLThreadController : public virtual CKLLockableObject {
public:
    CKLThreadController();
    ~CKLThreadController() override;

    virtual void Initialize(CKLThread* owner, KLThreadFunction function, void* argument);
    // 0 on success, else the error of the thread creation.
    virtual int Start();
    // Requests the end, gives up the owner's hold and joins, unless called on the thread itself.
    virtual void End();
    virtual bool IsSelf();
    virtual bool IsStarted();
    virtual void SetRequestEnd(bool flag);
    virtual bool IsRequestEnd();
    virtual void Release(bool fromThread);
    virtual void ExitThread();

    // Sleeps on the platform clock until `milliseconds` have passed or the end is requested.
    void SleepUnlessEnded(int milliseconds);
    // The controller of the engine thread that calls, null on any other thread.
    static CKLThreadController* Current();

private:
    static void* controllerThreadFunction(void* controller);

    CKLThread* m_owner;
    KLThreadFunction m_function;
    void* m_argument;
    bool m_requestEnd;
    bool m_ownerHolds;
    bool m_started;
    bool m_created;
    pthread_t m_thread;
    // Wakes the thread's own sleeps when its end is requested.
    std::mutex m_sleepMutex;
    std::condition_variable_any m_sleepWake;
};

class CKLThread {
public:
    CKLThread();
    virtual ~CKLThread();
    CKLThread(const CKLThread&) = delete;
    CKLThread& operator=(const CKLThread&) = delete;

    // A running thread object is not started twice (the argument is still replaced).
    virtual void Start(void* argument = nullptr);
    virtual void Start(KLThreadFunction function, void* argument);
    virtual bool IsStarted();
    virtual void SetRequestEnd(bool flag);
    // True when there is no run.
    virtual bool IsRequestEnd();
    virtual void End();
    virtual void OnThread(void* argument);
    virtual CKLThreadController* createController();

    // Sleeps on the platform clock. On an engine thread the sleep ends early once that thread's
    // end is requested, so an owner waiting for the thread never waits out a pause (nor, on a
    // clock that only the owner moves, for ever).
    static void Sleep(int milliseconds);

private:
    static void threadFunc(void* thread);

    // Written by the owner, read by the worker through IsRequestEnd.
    std::atomic<CKLThreadController*> m_controller;
    void* m_argument;
};
