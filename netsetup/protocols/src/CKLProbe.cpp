// Device discovery over the configuration protocol.
#include <netsetup/protocols/CKLProbe.h>

#include <netsetup/core/CKLThread.h>
#include <netsetup/core/EKLException.h>
#include <netsetup/modules/CKLModuleController.h>
#include <netsetup/modules/CKLProperty.h>
#include <netsetup/modules/CKLTarget.h>
#include <netsetup/protocols/CKLPC.h>

#include <platform/core/Clock.h>

#include <algorithm>
#include <chrono>

class CKLProbeRecvThread : public CKLThread {
public:
    CKLProbeRecvThread(CKLProbe& probe, CKLPC* instance, CKLPCPacketList* list)
        : m_probe(probe), m_instance(instance), m_list(list)
    {
    }
    ~CKLProbeRecvThread() override { End(); }
    void OnThread(void*) override;

private:
    CKLProbe& m_probe;
    CKLPC* m_instance;
    CKLPCPacketList* m_list;
};

void CKLProbeRecvThread::OnThread(void*)
{
    using namespace std::chrono;
    platform::Clock& clock = platform::Clock::current();
    int sends = 0;
    auto lastSend = clock.now();
    while (!IsRequestEnd()) {
        auto elapsed = duration_cast<milliseconds>(clock.now() - lastSend).count();
        try {
            if (sends == 0 || (sends <= m_probe.m_retryCount && elapsed >= m_probe.m_retryInterval)) {
                lastSend = clock.now();
                ++sends;
                CKLTarget scratch;
                m_instance->Request(m_list, &scratch, false);
                elapsed = 0;
            }
        } catch (EKLException* e) {
            // A failed send is retried at the next interval; the receive below still listens.
            e->Destroy();
        }
        long long wait = m_probe.m_interval;
        if (sends <= m_probe.m_retryCount)
            wait = std::max<long long>(0, std::min<long long>(wait, m_probe.m_retryInterval - elapsed));
        m_instance->SetTimeout(static_cast<int>(wait));
        m_instance->SetRetry(1);
        CKLTarget found;
        try {
            m_instance->Recv(&found);
        } catch (EKLTimeoutException* e) {
            e->Destroy();
            CKLThread::Sleep(100);
            continue;
        } catch (EKLStopFunctionException* e) {
            e->Destroy();
            return;
        } catch (EKLException* e) {
            if (m_probe.m_controller && m_probe.m_onProbe)
                m_probe.m_controller->PostCallbackUser(nullptr, nullptr, m_probe.m_onProbe, -1, m_probe.m_user, e);
            else
                e->Destroy();
            return;
        }
        bool merged = false;
        CKLTarget* listed = m_probe.margeOrAddTarget(m_instance, found, merged);
        if (m_probe.m_controller && m_probe.m_onProbe)
            m_probe.m_controller->PostCallbackUser(nullptr, listed, m_probe.m_onProbe, merged ? 1 : 0, m_probe.m_user,
                                                   nullptr);
    }
}

CKLProbe::CKLProbe(CKLModuleController* controller, KLCallbackFunc onProbe, void* user)
    : m_controller(controller), m_onProbe(onProbe), m_user(user)
{
}

CKLProbe::~CKLProbe() { Stop(); }

void CKLProbe::AddPath(CKLPC* instance, CKLPCPacketList* list) { m_paths.emplace_back(instance, list); }

void CKLProbe::Probe()
{
    Stop();
    for (auto& [instance, list] : m_paths) {
        auto thread = std::make_unique<CKLProbeRecvThread>(*this, instance, list);
        thread->Start(nullptr);
        m_threads.push_back(std::move(thread));
    }
}

void CKLProbe::Stop()
{
    for (auto& thread : m_threads)
        thread->SetRequestEnd(true);
    for (auto& thread : m_threads)
        thread->End();
    m_threads.clear();
}

int CKLProbe::GetTargetCount() const
{
    std::lock_guard<std::mutex> hold(m_targetsLock);
    return static_cast<int>(m_targets.size());
}

CKLTarget* CKLProbe::margeOrAddTarget(CKLPC* instance, CKLTarget& found, bool& merged)
{
    CKLProperty* mac = instance->GetKeyProperty(&found, "MACAddress", false);
    CKLString key = mac ? mac->ToString("") : CKLString();
    std::lock_guard<std::mutex> hold(m_targetsLock);
    for (auto& target : m_targets) {
        CKLTargetLock lock(target.get());
        CKLProperty* listed = instance->GetKeyProperty(target.get(), "MACAddress", false);
        if (key.GetLength() > 0 && listed && listed->ToString("").Compare(key) == 0) {
            target->GetRootProperty()->Marge(*found.GetRootProperty());
            merged = true;
            return target.get();
        }
    }
    auto added = std::make_unique<CKLTarget>();
    added->GetRootProperty()->Assign(*found.GetRootProperty());
    merged = false;
    m_targets.push_back(std::move(added));
    return m_targets.back().get();
}
