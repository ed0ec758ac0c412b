// The job's PDF from reading to the end of the job: the spool file as read, and the print PDF that the
// spool thread makes of it through the prefilter library, N-up composition and orientation.
//
// The spool thread is the only writer of the print PDF, the PDF data and the provider while it runs; the
// main thread reads them only after IsRunning turned false.
#pragma once

#include <driver/utility/CCFData.h>
#include <driver/utility/CCGDataProvider.h>
#include <driver/utility/CCGPDFDocument.h>
#include <driver/utility/XThread.h>

#include <memory>

class CPTECancelManager;
class CPTEDataManager;

class CPTESpoolFileManager {
public:
    // The most the filter reads of a job's PDF.
    static constexpr std::size_t kMaxPDFSize = 0x7FFFFFFF;

    virtual ~CPTESpoolFileManager();
    // Reads the PDF (standard input for six arguments, else the file of argument 6); -50 when there is
    // none or it is no readable PDF.
    DriverStatus OnInitialize(CPTEDataManager* dataManager, CPTECancelManager* cancelManager);
    // Only remembers both (OnInitialize does this first).
    void SetManagers(CPTEDataManager* dataManager, CPTECancelManager* cancelManager)
    {
        m_dataManager = dataManager;
        m_cancelManager = cancelManager;
    }
    // Starts the spool thread; IsRunning is true from its return until the thread has finished.
    DriverStatus ProcessPDF();
    bool IsRunning() const;

    CCGPDFDocument* GetSpoolFile() { return &m_spoolFile; }
    CCGPDFDocument* GetPrintPDF() { return &m_printPDF; }
    CCFData* GetPDFData() { return &m_pdfData; }

    // Everything up to the end of the stream.
    DriverStatus ReadPDFFileFromStream(int fd);
    DriverStatus ReadPDFFileFromPath(const char* path);

    // The thread's two steps, each also usable on its own.
    DriverStatus PreFiltering();
    DriverStatus ConvertPDF();
    void CleanupClass();

private:
    DriverStatus ReadPDFFile();
    bool IsInputFromStdin() const;
    DriverStatus OpenDocument(CCGPDFDocument* document);
    static void* ProcessPDFThreadHandler(void* manager);
    DriverStatus ProcessPDFThread();

    CPTEDataManager* m_dataManager = nullptr;
    CPTECancelManager* m_cancelManager = nullptr;
    CCGDataProvider m_provider;
    CCGPDFDocument m_printPDF;
    CCGPDFDocument m_spoolFile;
    CCFData m_pdfData;
    // The prefilter's rewrite turned the pages by 180 degrees.
    bool m_pagesTurned = false;
    std::unique_ptr<XThread> m_thread;
};
