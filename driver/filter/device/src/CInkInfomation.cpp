// The ink records of a status reply as columns.
#include <driver/filter/device/CInkInfomation.h>

#include <driver/filter/device/UASCIIStatus.h>

#include <driver/utility/CCFData.h>

#include <memory>
#include <vector>

namespace {
// Columns of an ASCII ink entry: first digit, second digit, the last two digits as one byte.
constexpr long kASCIIColumns = 3;
// Four characters make three columns because the last two share one byte: "1A2F" gives 1, 10 and
// 47.
constexpr unsigned long kASCIIEntryLength = 4;
} // namespace

// Both formats end in StoreColumns, so readers see the same layout. A null pointer passes only
// with size 0, which the binary reader refuses and the ASCII reader treats as no entries.
DriverStatus CInkInfomation::OnInitialize(const unsigned char* parameter, unsigned long size, bool ascii)
{
    if (!parameter && size > 0)
        return kDriverMemFullErr;
    return ascii ? InitializeASCIIInkInfomation(parameter, size) : InitializeBinaryInkInfomation(parameter, size);
}

// Column 0 holds, for each ink, the first byte of its binary record or the first digit of its
// ASCII entry.
DriverStatus CInkInfomation::GetM1Parameter(CCFData* codes) const
{
    return GetAt(0, codes);
}

DriverStatus CInkInfomation::InitializeBinaryInkInfomation(const unsigned char* parameter, unsigned long size)
{
    // The first byte is the record length and the divisor below, so zero must be refused here.
    if (size == 0 || parameter[0] == 0)
        return kDriverParamErr;
    const long recordLength = parameter[0];
    // Bytes after the last whole record are ignored: of 8 bytes with record length 3, the 7 after
    // the first give two inks.
    return StoreColumns(parameter + 1, long((size - 1) / recordLength), recordLength);
}

DriverStatus CInkInfomation::InitializeASCIIInkInfomation(const unsigned char* parameter, unsigned long size)
{
    std::vector<unsigned char> records;
    unsigned long at = 0;
    // A semicolon ends the list and commas between entries are skipped: "1A2F,0B64;" gives the
    // records 1, 10, 47 and 0, 11, 100.
    while (at < size && parameter[at] != ';') {
        if (parameter[at] == ',') {
            ++at;
            continue;
        }
        // A cut-off last entry is dropped, while the whole entries before it are kept.
        if (size - at < kASCIIEntryLength)
            break;
        records.push_back(UASCIIStatus::GetHexCharCodeToNumber(parameter[at]));
        records.push_back(UASCIIStatus::GetHexCharCodeToNumber(parameter[at + 1]));
        records.push_back(UASCIIStatus::GetHexCharCodeToNumber(parameter + at + 2));
        at += kASCIIEntryLength;
    }
    return StoreColumns(records.data(), long(records.size() / kASCIIColumns), kASCIIColumns);
}

// Turns records into columns: 1, 10, 47 and 0, 11, 100 become {1, 0}, {10, 11} and {47, 100}.
DriverStatus CInkInfomation::StoreColumns(const unsigned char* records, long inkCount, long columnCount)
{
    std::vector<std::unique_ptr<CCFData>> columns;
    std::vector<void const*> refs;
    for (long column = 0; column < columnCount; ++column) {
        std::vector<unsigned char> bytes(static_cast<std::size_t>(inkCount));
        for (long ink = 0; ink < inkCount; ++ink)
            bytes[std::size_t(ink)] = records[ink * columnCount + column];
        auto data = std::make_unique<CCFData>();
        DriverStatus status = data->CreateData(bytes.data(), std::int32_t(inkCount));
        if (status != kDriverNoErr)
            return status;
        // refs holds bare references, so the objects in columns must outlive the CreateArray call.
        refs.push_back(data->GetTypeRef());
        columns.push_back(std::move(data));
    }
    // The old array goes only once every new column exists, so a failure above leaves the previous
    // contents usable.
    Release();
    DriverStatus status = CreateArray(refs.data(), std::int32_t(refs.size()), nullptr);
    if (status == kDriverNoErr) {
        m_inkCount = inkCount;
        m_columnCount = columnCount;
    }
    return status;
}
