// The input and output PDF of a prefilter job: the input bytes (given by the caller, or read from the
// file argument or standard input), the parsed document over them, and the reconstructed PDF that the
// rewrite fills and the handle hands out.
#pragma once

#include <driver/utility/CBuffer.h>
#include <driver/utility/CCFMutableData.h>

#include <platform/graphics/PdfDocument.h>

#include <cstdint>

class CCFString;
class CPreFilterDataManager;

class CPDFDataManager {
public:
    // Input larger than this is refused (-108) before it is held; the platform parses no larger document.
    static constexpr std::uint64_t kMaxInputSize = platform::graphics::PdfDocument::maxDocumentSize;

    virtual ~CPDFDataManager() = default;

    // Reads the bytes (null: the file or standard input), parses them and creates the empty output.
    DriverStatus OnInitialize(CPreFilterDataManager* dataManager, unsigned long length, const unsigned char* bytes);
    // -108 for null bytes or length 0.
    DriverStatus ReadPDFData(unsigned long length, const unsigned char* bytes);
    DriverStatus ReadPDFFile();
    // Exactly six arguments: CUPS passes the job on standard input.
    bool IsInputFromStdin() const;
    // An input file that cannot be opened is no error here; the empty input fails at the document step.
    DriverStatus ReadPDFFileFromPath();
    DriverStatus ReadPDFFileFromStream(int descriptor = 0);
    // -108 when the input is no readable PDF.
    DriverStatus CreatePDFDocument();

    const platform::graphics::PdfDocument* GetPDFDocument() const { return m_document.get(); }
    CBuffer* GetPDFData() { return &m_input; }
    CCFMutableData* GetReconstructPDFData() { return &m_reconstructed; }
    // Queue name, "_", job ID.
    DriverStatus GetDuplicateSpoolFileName(CCFString* name) const;
    // In the print-cache folder, which is created when missing.
    DriverStatus GetDuplicateSpoolFilePath(CCFString* path) const;
    // -50 when the path needs more than 254 bytes.
    DriverStatus GetDuplicateSpoolFilePath(char (*path)[255]) const;

private:
    CPreFilterDataManager* m_dataManager = nullptr;
    platform::Ref<platform::graphics::PdfDocument> m_document;
    CBuffer m_input;
    CCFMutableData m_reconstructed;
};
