/*
 * Splits a CUPS option string into name and value pairs and builds a dictionary of printing data
 * from them. ParseCUPSOptions has to run first, because CreateCUPSPrintingData walks the stored
 * list with the help of m_parseData, which is given a pointer back to this parser.
 * AdjustCUPSPrintingData gets the finished dictionary last and decides the result.
 */
#include <driver/utility/CCUPSOptionParser.h>

#include <driver/utility/CCFString.h>
#include <driver/utility/UPlatformRef.h>

DriverStatus CCUPSOptionParser::ParseCUPSOptions(const char* options)
{
    m_options = platform::print::parseJobOptions(options ? options : "");
    return kDriverNoErr;
}

// The pointer leads into m_options, so the next ParseCUPSOptions call makes it invalid.
const platform::print::JobOption* CCUPSOptionParser::GetOption(std::int32_t index) const
{
    if (index < 0 || std::size_t(index) >= m_options.size())
        return nullptr;
    return &m_options[std::size_t(index)];
}

DriverStatus CCUPSOptionParser::GetCUPSOptionAt(std::int32_t index, CCFString* name, CCFString* value) const
{
    const platform::print::JobOption* option = GetOption(index);
    if (!option)
        return kDriverMemFullErr;
    // Either output may be null when the caller wants just the other one.
    if (name) {
        name->SetStringEncoding(m_encoding);
        DriverStatus status = name->Create(option->first.c_str());
        if (status != kDriverNoErr)
            return status;
    }
    if (value) {
        value->SetStringEncoding(m_encoding);
        return value->Create(option->second.c_str());
    }
    return kDriverNoErr;
}

DriverStatus CCUPSOptionParser::CreateCUPSPrintingData(void const* const* embedKeys, std::int32_t count, CCUPSPrintingData* data)
{
    if (!data)
        return kDriverMemFullErr;
    // The array is kept by pointer, not copied, so it must outlive its use by this parser.
    m_embedKeys = embedKeys;
    m_embedKeyCount = embedKeys ? count : 0;
    DriverStatus status = data->CreateMutableDictionary(0, nullptr, nullptr);
    if (status != kDriverNoErr)
        return status;
    m_parseData.OnInitialize(this);
    std::int32_t index = 0;
    while (index < GetCUPSOptionsCount()) {
        std::int32_t before = index;
        CCFString key;
        CCFObject value;
        // One call may take several options and move index itself, for example from 2 to 5.
        status = m_parseData.CreateCUPSOptionParseData(&index, &key, &value);
        if (status != kDriverNoErr)
            return status;
        data->SetValue(key, value.GetTypeRef());
        if (index == before)
            ++index; // every step consumes an option; never loop on one
    }
    return AdjustCUPSPrintingData(data);
}
