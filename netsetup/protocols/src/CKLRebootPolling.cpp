// Polling a restarting printer until it answers again.
#include <netsetup/protocols/CKLRebootPolling.h>

#include <netsetup/core/EKLException.h>
#include <netsetup/protocols/CKLPC.h>

#include <platform/core/Clock.h>

#include <chrono>

CKLRebootPolling::CKLRebootPolling() : m_maxTimeout(300000), m_allElapsedTime(0), m_stop(false)
{
    SetTimeoutList("-1,10");
}

CKLRebootPolling::~CKLRebootPolling() = default;

void CKLRebootPolling::AddPath(const char* name, CKLPC* instance, CKLPCPacketList* list)
{
    m_paths.push_back(Path{name ? name : "", instance, list});
}

void CKLRebootPolling::SetTimeoutList(const char* text)
{
    m_timeouts.clear();
    std::string all = text ? text : "";
    size_t start = 0;
    for (;;) {
        size_t bar = all.find('|', start);
        std::string piece = all.substr(start, bar == std::string::npos ? std::string::npos : bar - start);
        size_t comma = piece.find(',');
        if (comma != std::string::npos) {
            CKLString threshold(piece.substr(0, comma).c_str());
            CKLString timeout(piece.substr(comma + 1).c_str());
            m_timeouts.emplace_back(threshold.ToInt32(0), timeout.ToInt32(0));
        }
        if (bar == std::string::npos)
            break;
        start = bar + 1;
    }
}

int CKLRebootPolling::GetCycleTimeout(int elapsedMilliseconds) const
{
    for (const auto& [threshold, timeout] : m_timeouts)
        if (threshold < 0 || elapsedMilliseconds < threshold)
            return timeout;
    return 0;
}

CKLString CKLRebootPolling::RebootPolling(CKLTarget* target)
{
    using namespace std::chrono;
    m_stop = false;
    platform::Clock& clock = platform::Clock::current();
    const auto start = clock.now();
    const auto deadline = clock.deadlineAfter(milliseconds(m_maxTimeout > 0 ? m_maxTimeout : 0));
    for (;;) {
        for (const Path& path : m_paths) {
            if (m_stop)
                KL_THROW(EKLStopFunctionException, "KLMDRebootPolling", "KLMDRebootPolling");
            if (clock.now() >= deadline)
                KL_THROW(EKLTimeoutException, "KLMDRebootPolling", "KLMDRebootPolling");
            int elapsed = static_cast<int>(duration_cast<milliseconds>(clock.now() - start).count()) + m_allElapsedTime;
            int cycle = GetCycleTimeout(elapsed);
            auto left = duration_cast<milliseconds>(deadline - clock.now()).count();
            path.instance->SetTimeout(static_cast<int>(cycle < left ? cycle : left));
            path.instance->SetRetry(1);
            try {
                path.instance->Request(path.list, target, true);
                return CKLString(path.name.c_str());
            } catch (EKLTimeoutException* e) {
                e->Destroy();
            } catch (EKLCommunicationException* e) {
                // A printer on its way back may refuse the connection; the next cycle tries again.
                e->Destroy();
            } catch (EKLOpenException* e) {
                e->Destroy();
            }
            // A cycle that failed at once still waits out its time-out, so a refusing path does
            // not spin.
            auto cycleEnd = start + milliseconds(elapsed - m_allElapsedTime + cycle);
            if (clock.now() < cycleEnd && cycleEnd < deadline)
                clock.sleepUntil(cycleEnd);
        }
        if (m_paths.empty()) {
            if (clock.now() >= deadline)
                KL_THROW(EKLTimeoutException, "KLMDRebootPolling", "KLMDRebootPolling");
            clock.sleepUntil(deadline);
        }
    }
}
