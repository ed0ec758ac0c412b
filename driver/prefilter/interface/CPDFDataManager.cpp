// The input and output PDF of a prefilter job.
#include "interface/CPDFDataManager.h"

#include "interface/CPreFilterDataManager.h"

#include <driver/utility/CCFString.h>
#include <driver/utility/CCFURL.h>
#include <driver/utility/CCString.h>
#include <driver/utility/UNorvoCache.h>

#include <platform/graphics/DataProvider.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <unistd.h>

// Loads the job's PDF, parses it, and sets up the empty data object that receives the rewrite.
// OnInitialize stores the data manager first, because the choice between file and standard input
// reads the job's argument count through it. Every read path fills m_input, and CreatePDFDocument
// then parses that buffer, so a document exists only after a successful read. The duplicate spool
// functions build on one another: queue name and job ID give the file name, the cache folder is
// put in front, and the last overload copies the path into a fixed array.
DriverStatus CPDFDataManager::OnInitialize(CPreFilterDataManager* dataManager, unsigned long length,
    const unsigned char* bytes)
{
    m_dataManager = dataManager;
    DriverStatus status = bytes ? ReadPDFData(length, bytes) : ReadPDFFile();
    if (status != kDriverNoErr)
        return status;
    return m_reconstructed.CreateMutableData(0);
}

DriverStatus CPDFDataManager::ReadPDFData(unsigned long length, const unsigned char* bytes)
{
    if (!bytes || length == 0 || length > kMaxInputSize)
        return kDriverMemFullErr;
    DriverStatus status = m_input.Allocate(bytes, std::uint32_t(length));
    return status == kDriverNoErr ? CreatePDFDocument() : status;
}

bool CPDFDataManager::IsInputFromStdin() const
{
    return m_dataManager && m_dataManager->GetArgument().GetCount() == 6;
}

DriverStatus CPDFDataManager::ReadPDFFile()
{
    // The readers only fill m_input. A reader that reports no error may still have left it empty,
    // and CreatePDFDocument then turns that into a failure.
    DriverStatus status = IsInputFromStdin() ? ReadPDFFileFromStream() : ReadPDFFileFromPath();
    return status == kDriverNoErr ? CreatePDFDocument() : status;
}

DriverStatus CPDFDataManager::ReadPDFFileFromPath()
{
    CCString path;
    if (!m_dataManager || m_dataManager->GetArgument().GetAt(CCUPSFilterArgument::kFile, &path) != kDriverNoErr)
        return kDriverMemFullErr;
    FILE* file = std::fopen(path, "r");
    if (!file)
        return kDriverNoErr;
    // The size stays -1 when a seek fails. Neither that nor an empty file allocates anything, so
    // both end at the document step like a file that did not open.
    long size = -1;
    if (std::fseek(file, 0, SEEK_END) == 0) {
        size = std::ftell(file);
        // Measuring leaves the position at the end of the file; without this return to the start,
        // fread would get no bytes.
        if (std::fseek(file, 0, SEEK_SET) != 0)
            size = -1;
    }
    DriverStatus status = kDriverNoErr;
    if (size > 0 && std::uint64_t(size) <= kMaxInputSize) {
        status = m_input.Allocate(std::uint32_t(size), 1);
        // A short read leaves zeros behind the bytes read; the parse then judges the document.
        if (status == kDriverNoErr)
            (void)std::fread(m_input.GetBuffer(), 1, std::size_t(size), file);
    } else if (size > 0) {
        status = kDriverMemFullErr;
    }
    std::fclose(file);
    return status;
}

DriverStatus CPDFDataManager::ReadPDFFileFromStream(int descriptor)
{
    // Reads come in chunks of 1 MiB. An input of 2.5 MiB takes two full chunks and a half one that
    // ends the loop; one of exactly 2 MiB needs a third round, which gets 0 bytes and stops.
    constexpr std::size_t kChunk = 0x100000;
    std::vector<unsigned char> chunk(kChunk);
    std::vector<unsigned char> collected;
    for (;;) {
        std::size_t got = 0;
        // A chunk is filled unless the stream ends; a short chunk ends the read.
        while (got < kChunk) {
            // A pipe may deliver less than was asked for, so each read continues behind the bytes
            // already in the chunk. An interrupted call is simply repeated.
            ssize_t n = ::read(descriptor, chunk.data() + got, kChunk - got);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;
            got += std::size_t(n);
        }
        // Tested before the append, so collected never grows beyond the limit, however long the
        // stream runs.
        if (collected.size() + got > kMaxInputSize)
            return kDriverMemFullErr;
        collected.insert(collected.end(), chunk.begin(), chunk.begin() + std::ptrdiff_t(got));
        if (got < kChunk)
            break;
    }
    if (collected.empty())
        return kDriverMemFullErr;
    return m_input.Allocate(collected.data(), std::uint32_t(collected.size()));
}

DriverStatus CPDFDataManager::CreatePDFDocument()
{
    if (!m_input.GetBuffer() || m_input.GetSize() == 0)
        return kDriverMemFullErr;
    auto provider = platform::graphics::DataProvider::withBytes(m_input.GetBuffer(), m_input.GetSize());
    auto document = platform::graphics::PdfDocument::create(provider);
    if (!document)
        return kDriverMemFullErr;
    // Replaced only after a successful parse; on failure m_document keeps what it held.
    m_document = *document;
    return kDriverNoErr;
}

DriverStatus CPDFDataManager::GetDuplicateSpoolFileName(CCFString* name) const
{
    if (!m_dataManager || !name)
        return kDriverMemFullErr;
    CCFString queue;
    DriverStatus status = m_dataManager->GetQueueName(&queue);
    std::int32_t job = 0;
    if (status == kDriverNoErr)
        status = m_dataManager->GetJobID(&job);
    if (status != kDriverNoErr)
        return status;
    // The name becomes a file name in the cache folder: a queue name that would leave it is refused.
    const std::string text = queue.GetUTF8();
    if (text.empty() || text.find('/') != std::string::npos || text == "." || text == "..")
        return kDriverParamErr;
    // Queue "Office" and job 42 give "Office_42".
    return name->Create((text + "_" + std::to_string(job)).c_str());
}

DriverStatus CPDFDataManager::GetDuplicateSpoolFilePath(CCFString* path) const
{
    CCFURL folder;
    CCFString folderPath, name;
    DriverStatus status = UNorvoCache::GetPrintCache(&folder, 1);
    if (status == kDriverNoErr)
        status = folder.CopyFileSystemPath(&folderPath, 0, kPathStylePOSIX);
    if (status == kDriverNoErr)
        status = GetDuplicateSpoolFileName(&name);
    if (status != kDriverNoErr)
        return status;
    return path->Create((folderPath.GetUTF8() + "/" + name.GetUTF8()).c_str());
}

DriverStatus CPDFDataManager::GetDuplicateSpoolFilePath(char (*path)[255]) const
{
    // Cleared before anything can fail, so the caller finds an empty string after an error, and
    // the copy below needs no terminator of its own.
    std::memset(*path, 0, sizeof *path);
    CCFString text;
    DriverStatus status = GetDuplicateSpoolFilePath(&text);
    if (status != kDriverNoErr)
        return status;
    const std::string utf8 = text.GetUTF8();
    // The last byte is kept for the terminating zero: 254 bytes fit, while 255 are refused rather
    // than cut, since a cut path would name another file.
    if (utf8.size() > sizeof *path - 1)
        return kDriverParamErr;
    std::memcpy(*path, utf8.data(), utf8.size());
    return kDriverNoErr;
}
