// The prefilter's debug mode: switched on by the mere presence of the folder "NVpdftopdfDebug" in the
// user's own cache folder (never created here). It records each job's arguments and input PDF there so
// the job can be run again from these files alone, and names the dated copies of the input and output.
//
// The folder must be the user's own real folder (no link, not writable by others); files are written
// private (0600) and replace a link at their name instead of following it.
#pragma once

#include <driver/utility/DriverStatus.h>

#include <cstdint>
#include <filesystem>

class CBuffer;
class CCFString;

class CPrefilterDebugManager {
public:
    static constexpr const char* kFolder = "~/Library/Caches/Norvo/IJPrinter/NVpdftopdfDebug";
    static constexpr const char* kParameterFile = "DebugParameter.xml";
    static constexpr const char* kSpoolFile = "SpoolPDF.pdf";

    virtual ~CPrefilterDebugManager();

    // The debug folder as a host path; -50 when it is missing or not the user's own real folder.
    static DriverStatus GetDebugFolder(std::filesystem::path* folder);

    // Three arguments: a replay, the recorded arguments are loaded. Otherwise the caller's are recorded.
    DriverStatus OnInitialize(std::uint32_t argc, char** argv, char** envp);
    std::uint32_t GetArgumentCount() const { return m_count; }
    char** GetArgumentPP() const { return m_arguments; }
    DriverStatus GetDebugSpoolFilePath(CCFString* path) const;
    DriverStatus GetDebugParameterPath(CCFString* path) const;
    // The folder and the local time as "YYYY_MMDD_HHMM_SS"; the caller appends "_In"/"_Out" and ".pdf".
    DriverStatus GetDebugOutputPDFFileName(CCFString* name) const;
    DriverStatus WriteArgumentParam();
    DriverStatus InitializeDebugSetting();
    // Copies the input PDF to "SpoolPDF.pdf"; a file that cannot be written is no error.
    DriverStatus CopySpoolPDFFile(const CBuffer* pdf);

private:
    void CleanupClass();

    std::uint32_t m_count = 0;
    char** m_arguments = nullptr;
    bool m_borrowed = true;
};
