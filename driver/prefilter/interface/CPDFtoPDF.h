// The converter behind a prefilter handle: builds the job data and print parameters, then runs one of
// three passes: copy, rewrite (through the interpreter, with the photo passes) or throw (at most every
// page turned by 180 degrees).
//
// In-memory mode (the caller passed the PDF bytes) writes nothing anywhere: the rewritten PDF stays in
// the job data, and the throw pass is a refusal (-50) so the caller keeps its own PDF. Stream mode (no
// bytes) reads the job's PDF itself and writes its result to standard output, like a CUPS filter.
#pragma once

#include <driver/utility/DriverStatus.h>

#include <cstdint>

class CBuffer;
class CCFData;
class CPDFDataManager;
class CPreFilterDataManager;
class PrintParameter;

class CPDFtoPDF {
public:
    CPDFtoPDF() = default;
    virtual ~CPDFtoPDF();
    CPDFtoPDF(const CPDFtoPDF&) = delete;
    CPDFtoPDF& operator=(const CPDFtoPDF&) = delete;

    // A failing step runs the throw pass (stream mode passes the input on) and returns the failure.
    virtual DriverStatus OnInitialize(std::uint32_t argc, char** argv, char** envp, void const* cupsOptions,
        void const* printSettings, unsigned long pdfLength, const unsigned char* pdfBytes);
    virtual DriverStatus PrintOut();
    virtual DriverStatus InitializeDataManager(std::uint32_t argc, char** argv, char** envp, void const* cupsOptions,
        void const* printSettings, unsigned long pdfLength, const unsigned char* pdfBytes);
    virtual DriverStatus InitializePrintParameter();
    virtual DriverStatus Do0PassProcess();
    virtual DriverStatus Do1_2PassProcess();
    virtual DriverStatus DoThrowPassMode();
    // Null bytes -108, length 0 -50; null path: standard output. Writes in both modes.
    virtual DriverStatus OutputData(const unsigned char* bytes, std::uint64_t length, const char* path);
    // These three write nothing in in-memory mode.
    virtual DriverStatus OutputData(const CBuffer& buffer, const char* path);
    virtual DriverStatus OutputData(const CCFData& data, const char* path);
    virtual DriverStatus OutputData(const char* inputPath, const char* outputPath);
    virtual DriverStatus ReadFile(const char* path, CBuffer* buffer);
    virtual DriverStatus DeletePDFFile(const char* path);
    void CleanupClass();

    CPDFDataManager* GetPDFDataManager() const;
    CPreFilterDataManager* GetDataManager() const { return m_dataManager; }
    PrintParameter* GetPrintParameter() const { return m_printParameter; }
    bool IsInMemory() const { return m_inMemory; }
    // Where standard output goes (tests of stream mode redirect it).
    void SetOutputDescriptor(int descriptor) { m_output = descriptor; }

protected:
    CPreFilterDataManager* m_dataManager = nullptr;
    PrintParameter* m_printParameter = nullptr;
    std::uint8_t m_inMemory = 0;
    int m_output = 1;
};
