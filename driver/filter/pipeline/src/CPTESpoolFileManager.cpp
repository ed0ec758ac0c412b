// The job's PDF, the spool thread and its prefilter and composition steps.
#include <driver/filter/pipeline/CPTESpoolFileManager.h>

#include <driver/filter/pipeline/CPDFDocumentConvertNUp.h>
#include <driver/filter/pipeline/CPDFDocumentConvertOrientation.h>
#include <driver/filter/pipeline/CPTECancelManager.h>
#include <driver/filter/pipeline/CPTEDataManager.h>
#include <driver/filter/pipeline/CPTELumisiftSystem.h>

#include <driver/utility/CCString.h>

#include <cerrno>
#include <cstdio>
#include <vector>

#include <unistd.h>

// Loads the job's PDF into memory and turns it into the PDF to be printed. OnInitialize reads
// standard input or a file and opens it as m_spoolFile. ProcessPDF then starts a thread that runs
// the prefilter and the page composition, each of which leaves its result in m_printPDF. The
// thread works on members of this object, so the print PDF is ready only once the thread has run
// through, and the destructor closes the thread first.
CPTESpoolFileManager::~CPTESpoolFileManager() { CleanupClass(); }

DriverStatus CPTESpoolFileManager::OnInitialize(CPTEDataManager* dataManager, CPTECancelManager* cancelManager)
{
    SetManagers(dataManager, cancelManager);
    return ReadPDFFile();
}

// A CUPS filter gets its own name and five arguments, 6 in all; a seventh, at index 6, names the
// input file.
bool CPTESpoolFileManager::IsInputFromStdin() const { return m_dataManager->GetArgument().GetCount() == 6; }

DriverStatus CPTESpoolFileManager::ReadPDFFile()
{
    // Preset to an error, which stands if the path argument cannot be fetched.
    DriverStatus status = kDriverParamErr;
    if (IsInputFromStdin()) {
        status = ReadPDFFileFromStream(STDIN_FILENO);
    } else {
        CCString path;
        if (m_dataManager->GetArgument().GetAt(6, &path) == kDriverNoErr)
            status = ReadPDFFileFromPath(path);
    }
    if (status != kDriverNoErr)
        return status;
    return OpenDocument(&m_spoolFile);
}

// A pipe may deliver less than a whole block before its end, so only the end of the stream ends the read.
DriverStatus CPTESpoolFileManager::ReadPDFFileFromStream(int fd)
{
    std::vector<std::uint8_t> bytes;
    std::uint8_t block[1024];
    for (;;) {
        ssize_t count = ::read(fd, block, sizeof block);
        // A signal may interrupt the wait for data; this is not the end of the stream.
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            break;
        // Tested before the block is added, so the buffer never grows beyond the limit.
        if (bytes.size() + std::size_t(count) > kMaxPDFSize)
            return kDriverParamErr;
        bytes.insert(bytes.end(), block, block + count);
    }
    if (bytes.empty())
        return kDriverParamErr;
    return m_pdfData.CreateData(bytes.data(), std::int32_t(bytes.size()));
}

DriverStatus CPTESpoolFileManager::ReadPDFFileFromPath(const char* path)
{
    std::FILE* file = path ? std::fopen(path, "rb") : nullptr;
    if (!file)
        return kDriverParamErr;
    DriverStatus status = kDriverParamErr;
    // A failed seek gives -1, as ftell does on failure, so the test for a positive size refuses
    // both along with an empty file.
    long size = std::fseek(file, 0, SEEK_END) == 0 ? std::ftell(file) : -1;
    if (size > 0 && std::size_t(size) <= kMaxPDFSize && std::fseek(file, 0, SEEK_SET) == 0) {
        std::vector<std::uint8_t> bytes(std::size_t(size), 0);
        // A file that yields fewer bytes than its size is refused, not taken as a shortened PDF.
        if (std::fread(bytes.data(), 1, bytes.size(), file) == bytes.size())
            status = m_pdfData.CreateData(bytes.data(), std::int32_t(bytes.size()));
    }
    std::fclose(file);
    return status;
}

DriverStatus CPTESpoolFileManager::OpenDocument(CCGPDFDocument* document)
{
    // The provider is built from whatever m_pdfData holds at the time: the received bytes on the
    // first call, and the converted ones once the prefilter has replaced them.
    DriverStatus status = m_provider.CreateWithCFData(m_pdfData.GetTypeRef());
    if (status == kDriverNoErr)
        status = document->Create(m_provider);
    return status;
}

DriverStatus CPTESpoolFileManager::ProcessPDF()
{
    // The thread object stays after the thread has finished, so a second start is refused until
    // CleanupClass has run.
    if (m_thread)
        return kDriverParamErr;
    m_thread = std::make_unique<XThread>(0, nullptr);
    // m_thread has to be set before the thread is opened, because the new thread sets its run
    // state through it at once.
    return m_thread->Open(ProcessPDFThreadHandler, this);
}

bool CPTESpoolFileManager::IsRunning() const { return m_thread && m_thread->GetRunState() == XThread::kRunning; }

void* CPTESpoolFileManager::ProcessPDFThreadHandler(void* manager)
{
    static_cast<CPTESpoolFileManager*>(manager)->ProcessPDFThread();
    return nullptr;
}

DriverStatus CPTESpoolFileManager::ProcessPDFThread()
{
    m_thread->SetRunState(XThread::kRunning);
    const auto* abort = m_cancelManager->IsAbort();
    DriverStatus status = kDriverNoErr;
    // The flag is looked at between the steps, so a cancel skips what has not begun but does not
    // interrupt a step from here.
    if (!abort->load())
        status = PreFiltering();
    if (status == kDriverNoErr && !abort->load())
        status = ConvertPDF();
    // Reached after success, failure and cancel alike, so whoever polls IsRunning sees it end.
    m_thread->SetRunState(XThread::kFinished);
    return status;
}

DriverStatus CPTESpoolFileManager::PreFiltering()
{
    // A prefilter that cannot be bound or opened, like a conversion that fails, leaves the job to be
    // printed as it was received: dropping the step must never drop the pages.
    auto system = std::make_unique<CPTELumisiftSystem>();
    if (system->OnInitialize(m_dataManager, m_pdfData) == kDriverNoErr && system->Convert() == kDriverNoErr) {
        CCFData converted;
        DriverStatus status = system->GetPDFData(&converted);
        if (status == kDriverNoErr)
            status = system->Terminate();
        if (status != kDriverNoErr)
            return status;
        // The library was given a pointer to the old bytes, so they are replaced only after
        // Terminate has closed its handle.
        m_pdfData.Attach(converted.GetTypeRef(), 1);
        m_pagesTurned = system->TurnsPages();
    }
    return OpenDocument(&m_printPDF);
}

DriverStatus CPTESpoolFileManager::ConvertPDF()
{
    CPDFDocumentConvertNUp nup;
    DriverStatus status = nup.OnInitialize(m_dataManager);
    // N-up composition comes first, and the orientation step then works on the composed sheets.
    if (status == kDriverNoErr)
        status = nup.Get(&m_printPDF);
    if (status != kDriverNoErr)
        return status;
    CPDFDocumentConvertOrientation orientation;
    // The 180-degree turn is done once: by the prefilter's rewrite when it made one, else here.
    orientation.SetPagesTurned(m_pagesTurned);
    status = orientation.OnInitialize(m_dataManager);
    return status == kDriverNoErr ? orientation.Get(&m_printPDF) : status;
}

void CPTESpoolFileManager::CleanupClass()
{
    if (m_thread) {
        // The thread uses this manager and m_thread up to its last step, so it is closed before
        // the thread object is dropped.
        m_thread->Close();
        m_thread.reset();
    }
}
