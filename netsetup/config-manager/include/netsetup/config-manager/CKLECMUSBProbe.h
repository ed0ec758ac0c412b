// The USB probe thread: while a probe that includes USB runs, it asks the USB driver wrapper for the
// attached devices at once and then every five seconds, and offers each connection to its callback
// (the probe orchestration), one after the other on this thread.
//
// A stop wakes the wait at once; a callback under way is not interrupted. Fields are written only
// by Initialize, before the thread runs.
#pragma once

#include <netsetup/config-manager/KLECMTypes.h>
#include <netsetup/core/CKLSemaphore.h>
#include <netsetup/core/CKLThread.h>

#include <atomic>
#include <condition_variable>
#include <mutex>

class CKLECM;
class CKLECMUSBProbe;
class IKLECMUSBConnectionIF;

class IKLECMUSBProbeCallbackIF {
public:
    virtual void OnUSBProbe(CKLECMUSBProbe* probe, IKLECMUSBConnectionIF* connection) = 0;
    virtual ~IKLECMUSBProbeCallbackIF() = default;
};

class CKLECMUSBProbe : public CKLThread {
public:
    // Milliseconds between passes, counted from the end of one pass.
    static constexpr int kDefaultInterval = 5000;

    CKLECMUSBProbe();
    ~CKLECMUSBProbe() override;

    // Throws an engine exception for a null manager or callback.
    virtual void Initialize(CKLECM* manager, IKLECMUSBProbeCallbackIF* callback);
    virtual void Terminate();
    // True without a thread when the service or the USB wrapper is switched off.
    virtual bool StartUSBProbe();
    // Ends the thread and waits for it; nothing when none runs.
    virtual void StopUSBProbe();
    virtual void SetupPrinterConfig(const CKLString& printerName);
    virtual void SetupScannerConfig(const CKLString& scannerName, const CKLString& productId);

    void OnThread(void* argument) override;

    // Passes finished since the thread started; WaitForPasses blocks until `count` are done or the
    // thread has ended (tests).
    int GetPassCount() const { return m_passes; }
    bool WaitForPasses(int count);

private:
    CKLECM* m_owner = nullptr;
    IKLECMUSBProbeCallbackIF* m_callback = nullptr;
    CKLSemaphore m_wake;
    std::atomic<int> m_passes{0};
    std::atomic<bool> m_running{false};
    std::mutex m_passMutex;
    std::condition_variable m_passChanged;
};
