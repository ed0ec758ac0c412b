// Job-language SET lines.
#include <driver/filter/device/CEJLSet.h>

#include <driver/utility/CCFString.h>

// Builds "@EJL SET key=value" lines from numeric settings. Each setter maps its number to a short
// text and leaves a null pointer where it has none, which is refused here before the base class
// releases its buffer, so an unsupported number keeps the previous line.
DriverStatus CEJLSet::CreateSet(const char* key, const char* value)
{
    if (!value)
        return kDriverParamErr;
    CCFString command, keyString, valueString;
    DriverStatus status = command.Create("SET");
    if (status == kDriverNoErr)
        status = keyString.Create(key);
    if (status == kDriverNoErr)
        status = valueString.Create(value);
    return status == kDriverNoErr ? CreateWithString(command, keyString, valueString, kTextEncodingASCII, false) : status;
}

DriverStatus CEJLSet::SetStaple(long position)
{
    const char* value = nullptr;
    // Positions such as 2 and 5 have no text and are refused.
    switch (position) {
    case 1: case 3: value = "LE"; break;
    case 4: case 6: value = "RI"; break;
    case 7: value = "TOP"; break;
    default: break;
    }
    return CreateSet("SO", value);
}

DriverStatus CEJLSet::SetPrintQuality(long quality)
{
    static constexpr const char* kValues[] = {"DR", "NM", "HI", "SU", "BE", "FA"};
    // The position in the table is the quality number, so 2 gives "@EJL SET PQ=HI". The bound must
    // follow the table's length.
    return CreateSet("PQ", quality >= 0 && quality <= 5 ? kValues[quality] : nullptr);
}

DriverStatus CEJLSet::SetPaperUnit(unsigned long unit)
{
    const char* value = nullptr;
    // The numbers have gaps: 4 to 8, for example, select no unit and build no line.
    switch (unit) {
    case 1: value = "AU"; break;
    case 2: value = "MP"; break;
    case 3: value = "LC1"; break;
    case 9: value = "LC2"; break;
    case 17: value = "LC3"; break;
    case 18: value = "LC4"; break;
    case 20: value = "LC5"; break;
    default: break;
    }
    return CreateSet("PU", value);
}
