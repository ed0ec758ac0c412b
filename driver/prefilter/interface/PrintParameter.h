// The object every stage of a prefilter job is given: the job data and the three managers it owns (pass
// modes, font configuration, photo settings).
#pragma once

#include <driver/utility/DriverStatus.h>

class CFont;
class CPassManager;
class CPreFilterDataManager;
class CPrintModeManager;

class PrintParameter {
public:
    PrintParameter() = default;
    virtual ~PrintParameter();
    PrintParameter(const PrintParameter&) = delete;
    PrintParameter& operator=(const PrintParameter&) = delete;

    // A failing step switches every pass off (all three words 0) and still reports success, so the job
    // goes on through the throw pass; -50 only when there is no pass manager at all.
    DriverStatus OnInitialize(CPreFilterDataManager* dataManager);
    DriverStatus InitializePassManager();
    DriverStatus InitializeFontManager();
    DriverStatus InitializePrintModeManager();
    void CleanupClass();

    CPreFilterDataManager* GetDataManager() const { return m_dataManager; }
    CPassManager* GetPassManager() const { return m_passManager; }
    CFont* GetFont() const { return m_font; }
    CPrintModeManager* GetPrintModeManager() const { return m_printModeManager; }

    // A prefilter job is never cancelled from inside: no cancel procedure, no callback.
    virtual void* GetJobCancelProc() { return nullptr; }
    virtual void* GetJobCancelProcData() { return nullptr; }
    virtual void* GetCollbackProcPtr() { return nullptr; }

private:
    CPreFilterDataManager* m_dataManager = nullptr;
    CPassManager* m_passManager = nullptr;
    CFont* m_font = nullptr;
    CPrintModeManager* m_printModeManager = nullptr;
};
