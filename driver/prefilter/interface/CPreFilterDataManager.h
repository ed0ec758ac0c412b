// The job data of one prefilter handle: the CUPS arguments and environment, the input and output PDF,
// the queue's PPD, the print settings, and the debug manager when the debug folder exists.
#pragma once

#include <driver/utility/CDataManager.h>

#include <cstdint>

class CPDFDataManager;
class CPrefilterDebugManager;
class CPreFilterPPDFile;
class CSettingManager;

class CPreFilterDataManager : public CDataManager {
public:
    CPreFilterDataManager() = default;
    ~CPreFilterDataManager() override;
    CPreFilterDataManager(const CPreFilterDataManager&) = delete;
    CPreFilterDataManager& operator=(const CPreFilterDataManager&) = delete;

    // Arguments, PDF (the bytes, else the file or standard input), PPD, print settings (the dictionary,
    // else the convert manager's), in this order; the first failure's code. The CUPS options are not used.
    DriverStatus OnInitialize(std::uint32_t argc, char** argv, char** envp, void const* cupsOptions,
        void const* printSettings, unsigned long pdfLength, const unsigned char* pdfBytes);
    // A replay (three arguments with a debug folder) takes the recorded arguments instead.
    DriverStatus InitializeArgument(std::uint32_t argc, char** argv, char** envp) override;
    DriverStatus InitializeDebugManager(std::uint32_t argc, char** argv, char** envp);
    DriverStatus InitializePDFData(unsigned long length, const unsigned char* bytes);
    DriverStatus InitializePDFData();
    DriverStatus InitializePPDFile();
    DriverStatus InitializePrintSetting(void const* printSettings);
    void CleanupClass();

    CSettingManager* GetSettingManager() const { return m_settingManager; }
    CPDFDataManager* GetPDFDataManager() const { return m_pdfDataManager; }
    CPreFilterPPDFile* GetPPDFile() const { return m_ppdFile; }
    CPrefilterDebugManager* GetDebugManager() const { return m_debugManager; }

private:
    CSettingManager* m_settingManager = nullptr;
    CPDFDataManager* m_pdfDataManager = nullptr;
    CPreFilterPPDFile* m_ppdFile = nullptr;
    CPrefilterDebugManager* m_debugManager = nullptr;
};
