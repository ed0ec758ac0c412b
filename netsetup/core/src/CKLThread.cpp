// Worker threads and their run controllers.
#include <netsetup/core/CKLThread.h>

#include <netsetup/core/EKLException.h>

#include <platform/core/Clock.h>

#include <chrono>
#include <new>

#define KL_TH_FILE "KLThread"

CKLThreadController::CKLThreadController()
    : m_owner(nullptr), m_function(nullptr), m_argument(nullptr), m_requestEnd(false), m_ownerHolds(true),
      m_started(true), m_created(false), m_thread()
{
}

CKLThreadController::~CKLThreadController() = default;

void CKLThreadController::Initialize(CKLThread* owner, KLThreadFunction function, void* argument)
{
    m_owner = owner;
    m_function = function;
    m_argument = argument;
}

namespace {
thread_local CKLThreadController* t_currentController = nullptr;
} // namespace

CKLThreadController* CKLThreadController::Current() { return t_currentController; }

void* CKLThreadController::controllerThreadFunction(void* argument)
{
    CKLThreadController* controller = static_cast<CKLThreadController*>(argument);
    t_currentController = controller;
    if (controller->m_function)
        controller->m_function(controller->m_argument);
    t_currentController = nullptr;
    controller->ExitThread();
    return nullptr;
}

int CKLThreadController::Start()
{
    CKLThreadLock lock(&m_sync);
    lock.Lock();
    int r = pthread_create(&m_thread, nullptr, &CKLThreadController::controllerThreadFunction, this);
    m_created = r == 0;
    return r;
}

void CKLThreadController::End()
{
    SetRequestEnd(true);
    bool self = IsSelf();
    bool created;
    pthread_t handle;
    {
        CKLThreadLock lock(&m_sync);
        lock.Lock();
        created = m_created;
        handle = m_thread;
    }
    Release(false);
    if (self)
        pthread_detach(handle);
    else if (created)
        pthread_join(handle, nullptr);
}

bool CKLThreadController::IsSelf()
{
    CKLThreadLock lock(&m_sync);
    lock.Lock();
    return m_created && pthread_equal(m_thread, pthread_self());
}

bool CKLThreadController::IsStarted()
{
    CKLThreadLock lock(&m_sync);
    lock.Lock();
    return m_started;
}

void CKLThreadController::SetRequestEnd(bool flag)
{
    {
        CKLThreadLock lock(&m_sync);
        lock.Lock();
        m_requestEnd = flag;
    }
    if (flag) {
        // Taken once, so a sleeper that saw no request yet is already waiting when told.
        { std::lock_guard wake(m_sleepMutex); }
        m_sleepWake.notify_all();
    }
}

void CKLThreadController::SleepUnlessEnded(int milliseconds)
{
    platform::Clock& clock = platform::Clock::current();
    const auto deadline = clock.deadlineAfter(std::chrono::milliseconds(milliseconds));
    std::unique_lock lock(m_sleepMutex);
    while (!IsRequestEnd()) {
        if (!clock.waitUntil(m_sleepWake, lock, deadline))
            return;
    }
}

bool CKLThreadController::IsRequestEnd()
{
    CKLThreadLock lock(&m_sync);
    lock.Lock();
    return m_requestEnd;
}

void CKLThreadController::Release(bool fromThread)
{
    bool survives;
    {
        CKLThreadLock lock(&m_sync);
        lock.Lock();
        if (fromThread) {
            m_started = false;
            survives = m_ownerHolds;
        } else {
            m_ownerHolds = false;
            survives = m_started;
        }
    }
    if (!survives)
        delete this;
}

void CKLThreadController::ExitThread()
{
    Release(true);
}

CKLThread::CKLThread() : m_controller(nullptr), m_argument(nullptr) {}

CKLThread::~CKLThread() = default;

void CKLThread::Start(void* argument)
{
    // The argument is written only once no run of this thread can read it: not while one runs,
    // and after the previous run has been joined.
    if (IsStarted())
        return;
    KL_TRY
    {
        End();
    }
    KL_TRANSLATE(KL_STD_TAG, KL_TH_FILE)
    m_argument = argument;
    Start(&CKLThread::threadFunc, this);
}

void CKLThread::Start(KLThreadFunction function, void* argument)
{
    KL_TRY
    {
        if (IsStarted())
            return;
        End();
        CKLThreadController* controller = createController();
        if (!controller)
            KL_THROW(EKLMemoryAllocException, KL_STD_TAG, KL_TH_FILE);
        controller->Initialize(this, function, argument);
        m_controller = controller;
        if (controller->Start() != 0) {
            // No system thread holds the controller; the next End releases it without joining.
            controller->Release(true);
            KL_THROW(EKLStartThreadException, KL_STD_TAG, "KLThreadController");
        }
    }
    KL_TRANSLATE(KL_STD_TAG, KL_TH_FILE)
}

bool CKLThread::IsStarted()
{
    CKLThreadController* controller = m_controller;
    return controller ? controller->IsStarted() : false;
}

void CKLThread::SetRequestEnd(bool flag)
{
    CKLThreadController* controller = m_controller;
    if (controller)
        controller->SetRequestEnd(flag);
}

bool CKLThread::IsRequestEnd()
{
    CKLThreadController* controller = m_controller;
    return controller ? controller->IsRequestEnd() : true;
}

void CKLThread::End()
{
    KL_TRY
    {
        CKLThreadController* controller = m_controller.exchange(nullptr);
        if (controller)
            controller->End();
    }
    KL_TRANSLATE(KL_STD_TAG, KL_TH_FILE)
}

void CKLThread::OnThread(void*) {}

CKLThreadController* CKLThread::createController()
{
    return new (std::nothrow) CKLThreadController;
}

void CKLThread::threadFunc(void* argument)
{
    CKLThread* thread = static_cast<CKLThread*>(argument);
    try {
        thread->OnThread(thread->m_argument);
    } catch (EKLException* e) {
        e->Destroy();
    } catch (...) {
    }
}

void CKLThread::Sleep(int milliseconds)
{
    if (milliseconds <= 0)
        return;
    if (CKLThreadController* controller = CKLThreadController::Current())
        controller->SleepUnlessEnded(milliseconds);
    else
        platform::Clock::current().sleepFor(std::chrono::milliseconds(milliseconds));
}
