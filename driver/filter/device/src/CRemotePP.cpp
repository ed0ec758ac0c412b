// The paper-path command and its log.
#include <driver/filter/device/CRemotePP.h>

#include <driver/filter/device/CCommandLog.h>

#include <driver/utility/CCFString.h>

namespace {
constexpr char kInitial[] = {'P', 'P', 3, 0, 0, 0, 0};

struct PaperPath {
    long index;
    std::uint8_t m1;
    std::uint8_t m2;
};
constexpr PaperPath kPaperPaths[] = {
    {1, 1, 0xFF}, {2, 1, 0x00}, {3, 1, 0x01}, {4, 1, 0x00}, {5, 2, 0x00}, {6, 2, 0x01}, {7, 3, 0x01},
    {8, 2, 0x00}, {9, 1, 0x02}, {10, 3, 0x00}, {11, 2, 0x01}, {12, 3, 0x00}, {13, 2, 0x02}, {14, 1, 0xFE},
    {15, 3, 0x01}, {16, 3, 0x80}, {17, 1, 0x03}, {18, 1, 0x04}, {19, 1, 0xFD}, {20, 1, 0xFB},
};
} // namespace

CRemotePP::CRemotePP()
{
    Create(kInitial, sizeof kInitial);
}

DriverStatus CRemotePP::GetParam(long paperPathIndex, unsigned short* parameter)
{
    if (!parameter)
        return kDriverMemFullErr;
    for (const PaperPath& path : kPaperPaths) {
        if (path.index == paperPathIndex) {
            auto* bytes = reinterpret_cast<unsigned char*>(parameter);
            bytes[0] = path.m1;
            bytes[1] = path.m2;
            return kDriverNoErr;
        }
    }
    return kDriverParamErr;
}

DriverStatus CRemotePP::WriteCommandParam(const CCFURL* folder, const CCFDictionary* printSettings, std::uint8_t endLine)
{
    if (!folder)
        return kDriverMemFullErr;
    CCFString name, columns;
    DriverStatus status = name.Create("PP.xls");
    if (status == kDriverNoErr)
        status = columns.Create("m1[Paper Kind]\tm2[Paper ID]\n");
    CCommandLog log;
    if (status == kDriverNoErr)
        status = log.CreateLogFile(*folder, name, columns);
    if (status == kDriverNoErr && printSettings)
        status = log.WritePrintSetting(*printSettings);
    unsigned char m1 = 0, m2 = 0;
    if (status == kDriverNoErr)
        status = GetParameter(5, &m1);
    if (status == kDriverNoErr)
        status = GetParameter(6, &m2);
    if (status == kDriverNoErr)
        status = log.WriteParam(m1);
    if (status == kDriverNoErr)
        status = log.WriteParam(m2);
    if (status == kDriverNoErr && endLine)
        log.Write("\n", 1);
    return status;
}
