// The command classes' diagnostic log.
#include <driver/filter/device/CCommandLog.h>

#include <driver/utility/CCFDictionary.h>
#include <driver/utility/CCFString.h>
#include <driver/utility/CCFURL.h>
#include <driver/utility/UFileManager.h>

#include <cstdio>

namespace {
// Writes a tab-separated log in which each command adds cells to a row. CreateLogFile puts these
// five headings, followed by the command's own columns, at the top of a new file;
// WritePrintSetting then fills the five and WriteParam the rest. The order of the headings and of
// the cells must stay the same, since nothing else ties them together.
constexpr char kColumns[] = "PaperSize\tMedia\tInk\tInputResolution\tOutputResolution\t";
} // namespace

DriverStatus CCommandLog::CreateLogFile(const CCFURL& folder, const CCFString& fileName, const CCFString& columns)
{
    // An existing log is opened for appending without a second heading line, so the columns passed
    // in count only when the file is new.
    if (UFileManager::IsExist(folder, fileName))
        return Open(folder, fileName, kFileModeAppendUpdate);
    CCFURL created;
    DriverStatus status = UFileManager::CreateFile(folder, fileName, &created);
    if (status == kDriverNoErr)
        status = UFileManager::SetPermission(created, 0666);
    if (status == kDriverNoErr)
        status = Open(created, kFileModeAppendUpdate);
    if (status == kDriverNoErr)
        WriteText(kColumns + columns.GetUTF8());
    return status;
}

DriverStatus CCommandLog::WritePrintSetting(const CCFDictionary& printSettings)
{
    // The cells are written only after all the required values were read, so a missing key leaves
    // no partial row.
    std::int32_t paper = 0, media = 0, color = 0, inputH = 0, inputV = 0, outputH = 0, outputV = 0;
    DriverStatus status = printSettings.GetValue("PaperSizeID", &paper);
    if (status == kDriverNoErr)
        status = printSettings.GetValue("MediaID", &media);
    if (status == kDriverNoErr)
        status = printSettings.GetValue("ColorID", &color);
    if (status == kDriverNoErr)
        status = printSettings.GetValue("InputResolutionH", &inputH);
    if (status == kDriverNoErr)
        status = printSettings.GetValue("InputResolutionV", &inputV);
    if (status != kDriverNoErr)
        return status;
    // The output resolution is optional: without it the cell reads "0*0" and the row keeps its
    // number of columns.
    if (printSettings.GetValue("OutputResolutionH", &outputH) != kDriverNoErr)
        outputH = 0;
    if (printSettings.GetValue("OutputResolutionV", &outputV) != kDriverNoErr)
        outputV = 0;
    char cells[160];
    // Seven numbers of at most 11 characters, seven separators and the terminator need 85 bytes,
    // well within the buffer.
    std::snprintf(cells, sizeof cells, "%d\t%d\t%d\t%d*%d\t%d*%d\t", paper, media, color, inputH, inputV, outputH, outputV);
    WriteText(cells);
    return kDriverNoErr;
}

DriverStatus CCommandLog::WriteParam(const CCFString& hex, const CCFString& decimal)
{
    WriteText("0x" + hex.GetUTF8() + "(" + decimal.GetUTF8() + ")\t");
    return kDriverNoErr;
}

// The value appears in both notations in one cell: 10 becomes "0x0A(10)" and a tab. No line end is
// added, so the next cell joins the same row.
DriverStatus CCommandLog::WriteParam(std::uint8_t value)
{
    CCFString hex, decimal;
    DriverStatus status = hex.CreateWithFormat("%02X", unsigned(value));
    if (status == kDriverNoErr)
        status = decimal.CreateWithFormat("%d", int(value));
    return status == kDriverNoErr ? WriteParam(hex, decimal) : status;
}

// With one argument the pointer is taken as a string for CCFString, with two as raw bytes.
// Dropping the count from a call would still compile but change its meaning.
void CCommandLog::Write(void const* string)
{
    if (!string)
        return;
    CCFString text(string, 1);
    WriteText(text.GetUTF8());
}

void CCommandLog::Write(const void* bytes, std::uint32_t count)
{
    // A closed log or empty data is passed over silently, so callers need not check first.
    if (!IsOpen() || !bytes || count == 0)
        return;
    std::uint32_t written = 0;
    WriteData(bytes, count, &written);
}
