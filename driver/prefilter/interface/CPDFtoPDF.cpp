// The converter behind a prefilter handle.
#include "interface/CPDFtoPDF.h"

#include "interface/CNVPDFtoPDF.h"
#include "interface/CPDFConverter.h"
#include "interface/CPDFDataManager.h"
#include "interface/CPassManager.h"
#include "interface/CPreFilterDataManager.h"
#include "interface/CPrefilterDebugManager.h"
#include "interface/CPrintModeManager.h"
#include "interface/PrintParameter.h"

#include <driver/utility/CBuffer.h>
#include <driver/utility/CCFData.h>
#include <driver/utility/CCFMutableData.h>
#include <driver/utility/CCFString.h>

#include <platform/core/File.h>
#include <platform/core/SystemRoot.h>
#include <platform/graphics/DataConsumer.h>
#include <platform/graphics/DataProvider.h>
#include <platform/graphics/PdfContext.h>
#include <platform/graphics/PdfDocument.h>
#include <platform/graphics/PdfPage.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace pg = platform::graphics;

// Runs one prefilter job, from building its data and parameters to writing the resulting PDF.
// OnInitialize must come first: it fixes the in-memory flag that the output functions and the
// throw pass consult, then creates the two objects this class owns. PrintOut picks a pass from the
// pass-mode words, and a rewrite that fails or yields nothing falls back to the throw pass. The
// passes send their output through the OutputData overloads, which end in the one taking raw
// bytes. After an in-memory run the caller fetches the rewrite with GetPDFData.
CPDFtoPDF::~CPDFtoPDF() { CleanupClass(); }

// Both pointers end up null, so the function can be called again, and the destructor may follow an
// explicit call.
void CPDFtoPDF::CleanupClass()
{
    delete m_dataManager;
    m_dataManager = nullptr;
    delete m_printParameter;
    m_printParameter = nullptr;
}

DriverStatus CPDFtoPDF::OnInitialize(std::uint32_t argc, char** argv, char** envp, void const* cupsOptions,
    void const* printSettings, unsigned long pdfLength, const unsigned char* pdfBytes)
{
    // Set before any step can fail, because the throw pass below depends on it to tell a refusal
    // from passing the input on.
    m_inMemory = pdfBytes != nullptr;
    DriverStatus status = InitializeDataManager(argc, argv, envp, cupsOptions, printSettings, pdfLength, pdfBytes);
    if (status == kDriverNoErr)
        status = InitializePrintParameter();
    // The throw pass copes with members that were never created. Its own status is dropped, so the
    // caller sees the failure that led here.
    if (status != kDriverNoErr)
        DoThrowPassMode();
    return status;
}

DriverStatus CPDFtoPDF::InitializeDataManager(std::uint32_t argc, char** argv, char** envp, void const* cupsOptions,
    void const* printSettings, unsigned long pdfLength, const unsigned char* pdfBytes)
{
    m_dataManager = new (std::nothrow) CPreFilterDataManager;
    if (!m_dataManager)
        return kDriverMemFullErr;
    // The object stays in m_dataManager even when this fails, so the throw pass can still reach
    // any input already read.
    return m_dataManager->OnInitialize(argc, argv, envp, cupsOptions, printSettings, pdfLength, pdfBytes);
}

DriverStatus CPDFtoPDF::InitializePrintParameter()
{
    m_printParameter = new (std::nothrow) PrintParameter;
    if (!m_printParameter)
        return kDriverMemFullErr;
    // The parameters are built from the data manager, which is why it has to be initialized before
    // them.
    return m_printParameter->OnInitialize(m_dataManager);
}

CPDFDataManager* CPDFtoPDF::GetPDFDataManager() const
{
    return m_dataManager ? m_dataManager->GetPDFDataManager() : nullptr;
}

DriverStatus CPDFtoPDF::PrintOut()
{
    CPassManager* passes = m_printParameter ? m_printParameter->GetPassManager() : nullptr;
    if (!passes || !GetPDFDataManager())
        return kDriverMemFullErr;
    // Word 1 must equal 1 exactly, and it wins over the other two: with word 1 at 1 and bits set
    // in word 3 the job is still copied. With all three words at 0 the job goes to the throw pass.
    if (passes->GetNPassMode(1) == 1)
        return Do0PassProcess();
    if (passes->GetNPassMode(2) != 0 || passes->GetNPassMode(3) != 0)
        return Do1_2PassProcess();
    return DoThrowPassMode();
}

namespace {

// Where the duplicate spool file lies on this machine: its path is a system path, resolved under the
// system root like every other.
DriverStatus duplicateSpoolFile(const CPDFDataManager& pdf, std::string* host)
{
    char path[255];
    DriverStatus status = pdf.GetDuplicateSpoolFilePath(&path);
    if (status != kDriverNoErr)
        return status;
    // From here on the path is a location on the host, ready for OutputData. One that does not
    // resolve is reported as a parameter error.
    auto resolved = platform::SystemRoot::tryResolve(path);
    if (!resolved)
        return kDriverParamErr;
    *host = resolved->string();
    return kDriverNoErr;
}

// The debug manager's dated name with a suffix, as a path of at most 254 bytes.
DriverStatus debugPath(const CCFString& base, const char* suffix, char (*path)[255])
{
    std::memset(*path, 0, sizeof *path);
    const std::string text = base.GetUTF8() + suffix + ".pdf";
    // The suffix and ".pdf" count towards the limit: with "_Out" they take 8 bytes, which leaves
    // 246 for the base name.
    if (text.size() > sizeof *path - 1)
        return kDriverParamErr;
    std::memcpy(*path, text.data(), text.size());
    return kDriverNoErr;
}

} // namespace

DriverStatus CPDFtoPDF::Do0PassProcess()
{
    CPDFDataManager* pdf = GetPDFDataManager();
    // The input goes to standard output before the spool path is worked out, so a job whose
    // duplicate cannot be named has still been passed on.
    OutputData(*pdf->GetPDFData(), nullptr);
    std::string path;
    DriverStatus status = duplicateSpoolFile(*pdf, &path);
    if (status != kDriverNoErr)
        return status;
    OutputData(*pdf->GetPDFData(), path.c_str());
    return kDriverNoErr;
}

DriverStatus CPDFtoPDF::Do1_2PassProcess()
{
    CPDFDataManager* pdf = GetPDFDataManager();
    CPassManager* passes = m_printParameter->GetPassManager();
    CPDFConverter converter;
    // Any non-zero result leads to the fallback below, including the 1 that means there was
    // nothing to rewrite. Word 3 is looked at after the run: when it is 0, as when only word 2 has
    // bits, the rewrite is discarded even if it succeeded.
    DriverStatus status = converter.DoProcess(m_printParameter);
    // An empty document is no rewrite either (pages printed as they stand that could not be put in).
    if (status != kDriverNoErr || passes->GetNPassMode(3) == 0 || pdf->GetReconstructPDFData()->GetLength() <= 0) {
        // An abandoned rewrite is no result: the handle hands out nothing of it.
        CCFMutableData* rewritten = pdf->GetReconstructPDFData();
        // Emptied over its whole length, since a run that stopped midway may have left part of a
        // PDF in it.
        if (rewritten->IsValid())
            rewritten->Delete(MakeTextRange(0, rewritten->GetLength()));
        return DoThrowPassMode();
    }
    // Declared outside the block because destination points into this string, which must live
    // until the rewrite has been written.
    std::string duplicate;
    const char* destination = nullptr;
    // In memory nothing is written, so no destination is needed.
    if (!m_inMemory && (std::uint32_t(passes->GetNPassMode(3)) & CPassManager::kObjectDistinction)) {
        // With object distinction, standard output carries the untouched input and the rewrite
        // goes to the duplicate spool file. Without it destination stays null, and the rewrite
        // itself goes to standard output.
        OutputData(*pdf->GetPDFData(), nullptr);
        status = duplicateSpoolFile(*pdf, &duplicate);
        if (status != kDriverNoErr)
            return status;
        destination = duplicate.c_str();
    }
    status = OutputData(*pdf->GetReconstructPDFData(), destination);
    if (status != kDriverNoErr)
        return status;
    // The job's result is already out at this point. Each debug step runs only if the one before
    // it succeeded, and the first failure becomes the returned status.
    if (CPrefilterDebugManager* debug = m_dataManager->GetDebugManager()) {
        CCFString base;
        char in[255], out[255];
        status = debug->GetDebugOutputPDFFileName(&base);
        if (status == kDriverNoErr)
            status = debugPath(base, "_In", &in);
        if (status == kDriverNoErr)
            status = debugPath(base, "_Out", &out);
        if (status == kDriverNoErr)
            status = OutputData(*pdf->GetPDFData(), in);
        if (status == kDriverNoErr)
            status = OutputData(*pdf->GetReconstructPDFData(), out);
        if (status != kDriverNoErr)
            return status;
    }
    return kDriverNoErr;
}

namespace {

// Every page of the input drawn turned by 180 degrees about page 1's media box; nullopt on any failure.
std::optional<std::vector<std::uint8_t>> turnedPages(const CBuffer& input)
{
    // Parses the raw input again, so it does not depend on the document held by the job data.
    auto document = pg::PdfDocument::create(pg::DataProvider::withBytes(input.GetBuffer(), input.GetSize()));
    if (!document || (*document)->pageCount() == 0)
        return std::nullopt;
    auto first = (*document)->page(1);
    if (!first)
        return std::nullopt;
    const pg::Rect box = first->box(pg::PdfBox::Media);
    std::vector<std::uint8_t> bytes;
    auto context = pg::PdfContext::create(pg::DataConsumer::appendingTo(bytes), box);
    if (!context)
        return std::nullopt;
    // The translation acts on the page's points before the rotation does. For a box at (10, 20)
    // sized 600 by 800 it is (-620, -840): the corner (10, 20) moves to (-610, -820), and the half
    // turn takes it to (610, 820), the opposite corner of the same box.
    for (std::size_t number = 1; number <= (*document)->pageCount(); ++number) {
        auto page = (*document)->page(number);
        if (!page)
            return std::nullopt;
        (*context)->beginPage();
        (*context)->rotateCTM(float(std::numbers::pi));
        // About the box's centre, so a box off the origin stays on the page.
        (*context)->translateCTM(-(box.width + 2 * box.x), -(box.height + 2 * box.y));
        (*context)->drawPdfPage(*page);
        (*context)->endPage();
    }
    // The PDF is complete only once the context has been closed, so bytes must not be returned
    // before that succeeds.
    if (!(*context)->close())
        return std::nullopt;
    return bytes;
}

} // namespace

DriverStatus CPDFtoPDF::DoThrowPassMode()
{
    if (m_inMemory)
        return kDriverParamErr;
    CPDFDataManager* pdf = GetPDFDataManager();
    if (!pdf)
        return kDriverMemFullErr;
    const CBuffer& input = *pdf->GetPDFData();
    CPrintModeManager* modes = m_printParameter ? m_printParameter->GetPrintModeManager() : nullptr;
    // Turning needs the print modes, a request for it and some input. If one is missing, the input
    // is sent as it stands.
    if (modes && modes->NeedPDFRotate() && input.GetBuffer()) {
        std::optional<std::vector<std::uint8_t>> turned;
        // An exception while drawing must not cost the job its output: it counts as a failed turn,
        // and the unturned input is sent instead.
        try {
            turned = turnedPages(input);
        } catch (...) {
            turned.reset();
        }
        if (turned && !turned->empty()) {
            OutputData(turned->data(), turned->size(), nullptr);
            return kDriverNoErr;
        }
        DriverStatus status = OutputData(input, nullptr);
        return status;
    }
    OutputData(input, nullptr);
    return kDriverNoErr;
}

DriverStatus CPDFtoPDF::OutputData(const unsigned char* bytes, std::uint64_t length, const char* path)
{
    if (!bytes)
        return kDriverMemFullErr;
    if (length == 0)
        return kDriverParamErr;
    if (path) {
        // Written private and whole, replacing (never following) whatever stands at the name.
        auto written = platform::File::writeAtomically(path,
            std::string_view(reinterpret_cast<const char*>(bytes), std::size_t(length)), 0600u);
        return written ? kDriverNoErr : kDriverMemFullErr;
    }
    std::uint64_t done = 0;
    while (done < length) {
        // A write may take only part of the bytes. If 6 of 10 are accepted, the next call starts
        // at offset 6 with 4 left.
        ssize_t n = ::write(m_output, bytes + done, std::size_t(length - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return kDriverMemFullErr;
        done += std::uint64_t(n);
    }
    return kDriverNoErr;
}

DriverStatus CPDFtoPDF::OutputData(const CBuffer& buffer, const char* path)
{
    if (m_inMemory)
        return kDriverNoErr;
    return OutputData(buffer.GetBuffer(), buffer.GetSize(), path);
}

DriverStatus CPDFtoPDF::OutputData(const CCFData& data, const char* path)
{
    if (m_inMemory)
        return kDriverNoErr;
    // A negative length is raised to 0, which the raw overload refuses. Cast directly, -1 would
    // become a huge unsigned count.
    return OutputData(data.GetBytePtr(), std::uint64_t(std::max(data.GetLength(), 0)), path);
}

DriverStatus CPDFtoPDF::OutputData(const char* inputPath, const char* outputPath)
{
    if (m_inMemory)
        return kDriverNoErr;
    CBuffer buffer;
    // ReadFile reports no error for a file it cannot open and leaves the buffer as it was, so
    // refusing empty data is left to OutputData.
    DriverStatus status = ReadFile(inputPath, &buffer);
    return status == kDriverNoErr ? OutputData(buffer, outputPath) : status;
}

DriverStatus CPDFtoPDF::ReadFile(const char* path, CBuffer* buffer)
{
    if (!path || !buffer)
        return kDriverMemFullErr;
    FILE* file = std::fopen(path, "r");
    if (!file)
        return kDriverNoErr;
    struct stat info {};
    DriverStatus status = kDriverNoErr;
    // The size comes from the open file, not from its path, so it belongs to the file being read
    // even if the name is replaced meanwhile. An empty file leaves the buffer alone.
    if (::fstat(fileno(file), &info) == 0 && info.st_size > 0) {
        if (std::uint64_t(info.st_size) > CPDFDataManager::kMaxInputSize)
            status = kDriverMemFullErr;
        else if ((status = buffer->Allocate(std::uint32_t(info.st_size), 1)) == kDriverNoErr)
            (void)std::fread(buffer->GetBuffer(), 1, std::size_t(info.st_size), file);
    }
    std::fclose(file);
    return status;
}

DriverStatus CPDFtoPDF::DeletePDFFile(const char* path)
{
    if (m_inMemory)
        return kDriverNoErr;
    struct stat info {};
    // lstat does not follow a symbolic link, so a dangling link still counts as present, and
    // unlink removes the link, not its target.
    if (!path || ::lstat(path, &info) != 0)
        return kDriverParamErr;
    return ::unlink(path) == 0 ? kDriverNoErr : kDriverParamErr;
}

DriverStatus CNVPDFtoPDF::GetPDFData(const void** data) const
{
    CPDFDataManager* pdf = GetPDFDataManager();
    // The output object is created as the last step of loading the PDF, so a job whose input could
    // not be read or parsed ends here with an error.
    if (!pdf || !data || !pdf->GetReconstructPDFData()->IsValid())
        return kDriverMemFullErr;
    *data = pdf->GetReconstructPDFData()->GetTypeRef();
    return kDriverNoErr;
}
