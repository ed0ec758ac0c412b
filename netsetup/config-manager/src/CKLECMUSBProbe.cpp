// The USB probe thread.
#include <netsetup/config-manager/CKLECMUSBProbe.h>

#include <netsetup/config-manager/CKLECM.h>
#include <netsetup/config-manager/CUSBDriverWrapper.h>
#include <netsetup/config-manager/KLECMResult.h>
#include <netsetup/core/EKLException.h>

#include <platform/core/Clock.h>

#include <chrono>
#include <list>

CKLECMUSBProbe::CKLECMUSBProbe() { m_wake.Create(1, 0); }

CKLECMUSBProbe::~CKLECMUSBProbe()
{
    try {
        Terminate();
    } catch (...) {
        KLECMSwallowCurrentException();
    }
}

void CKLECMUSBProbe::Initialize(CKLECM* manager, IKLECMUSBProbeCallbackIF* callback)
{
    if (!manager || !callback)
        throw new EKLUnexpectedException("KLECM", "KLECMUSBProbe", __LINE__);
    m_owner = manager;
    m_callback = callback;
}

void CKLECMUSBProbe::Terminate() { StopUSBProbe(); }

bool CKLECMUSBProbe::StartUSBProbe()
{
    try {
        if (!m_owner || !m_callback)
            throw new EKLUnexpectedException("KLECM", "KLECMUSBProbe", __LINE__);
        StopUSBProbe();
        if (m_owner->GetPropertyBoolean("Initialize.QOSVManager.Disable") ||
            m_owner->GetPropertyBoolean("Initialize.USBDriverWrapper.Disable"))
            return true;
        // A wake-up left by an earlier stop must not cut the first wait short.
        m_wake.Wait(0);
        m_passes = 0;
        m_running = true;
        Start(nullptr);
        return true;
    } catch (...) {
        m_running = false;
        KLECMRethrowAsFamily("KLECMUSBProbe", __LINE__);
    }
}

void CKLECMUSBProbe::StopUSBProbe()
{
    try {
        if (!IsStarted())
            return;
        SetRequestEnd(true);
        m_wake.Post();
        // A device that stays silent must not hold the stop for its reads' time-outs.
        if (m_owner)
            m_owner->GetUSBDriverWrapper()->CancelIO(true);
        End();
        if (m_owner)
            m_owner->GetUSBDriverWrapper()->CancelIO(false);
    } catch (...) {
        KLECMRethrowAsFamily("KLECMUSBProbe", __LINE__);
    }
}

void CKLECMUSBProbe::SetupPrinterConfig(const CKLString& printerName)
{
    if (m_owner)
        m_owner->GetUSBDriverWrapper()->SetupPrinterConfig(printerName);
}

void CKLECMUSBProbe::SetupScannerConfig(const CKLString& scannerName, const CKLString& productId)
{
    if (m_owner)
        m_owner->GetUSBDriverWrapper()->SetupScannerConfig(scannerName, productId);
}

bool CKLECMUSBProbe::WaitForPasses(int count)
{
    std::unique_lock<std::mutex> lock(m_passMutex);
    // The bound only guards a test against a hang.
    return m_passChanged.wait_for(lock, std::chrono::seconds(60), [&] { return m_passes >= count || !m_running; }) &&
           m_passes >= count;
}

void CKLECMUSBProbe::OnThread(void*)
{
    struct Ended {
        CKLECMUSBProbe& probe;
        ~Ended()
        {
            std::lock_guard<std::mutex> lock(probe.m_passMutex);
            probe.m_running = false;
            probe.m_passChanged.notify_all();
        }
    } ended{*this};
    try {
        if (!m_owner || !m_callback)
            return;
        CUSBDriverWrapper* wrapper = m_owner->GetUSBDriverWrapper();
        int interval = m_owner->getOptionInt("Option.USBProbe.Interval", nullptr);
        if (interval <= 0)
            interval = kDefaultInterval;
        auto& clock = platform::Clock::current();
        for (bool first = true;; first = false) {
            if (!first) {
                auto next = clock.now() + std::chrono::milliseconds(interval);
                for (;;) {
                    if (IsRequestEnd())
                        return;
                    // One reading per round, rounded up: a thread that lost the processor between a
                    // check and a second reading would find the deadline just passed and ask for
                    // -1 ms, which is a wait without end.
                    auto left = std::chrono::ceil<std::chrono::milliseconds>(next - clock.now()).count();
                    if (left <= 0)
                        break;
                    m_wake.Wait(static_cast<int>(left < 500 ? left : 500));
                }
            }
            if (IsRequestEnd())
                return;
            std::list<CKLString> identifiers;
            if (wrapper->CreateConnections(identifiers, this) != KLECM_RESULT_SUCCESS)
                return;
            for (const CKLString& identifier : identifiers) {
                if (IsRequestEnd())
                    return;
                try {
                    IKLECMUSBConnectionIF* connection = wrapper->GetConnection(identifier);
                    if (connection && m_callback)
                        m_callback->OnUSBProbe(this, connection);
                } catch (...) {
                    KLECMSwallowCurrentException();
                }
            }
            std::lock_guard<std::mutex> lock(m_passMutex);
            ++m_passes;
            m_passChanged.notify_all();
        }
    } catch (...) {
        KLECMSwallowCurrentException();
    }
}
