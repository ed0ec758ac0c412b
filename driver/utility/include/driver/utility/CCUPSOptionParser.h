// Turns the job options text into one dictionary of typed values (strings, 32-bit integers, doubles,
// Booleans, one- and two-level arrays, and sub-dictionaries under embed keys).
//
// Bad values never fail the parse: an unreadable number is 0 and anything not containing "true" is false.
// A name the grammar cannot hold (three array levels) ends the parse with -50.
#pragma once

#include <driver/utility/CCUPSOptionParseData.h>
#include <driver/utility/CCUPSPrintingData.h>
#include <driver/utility/DriverTypes.h>

#include <platform/print/JobOptions.h>

#include <cstdint>
#include <vector>

class CCUPSOptionParser {
public:
    CCUPSOptionParser() = default;
    virtual ~CCUPSOptionParser() = default;

    // Forgets the options parsed before, then parses the text with the CUPS option grammar. Always 0.
    DriverStatus ParseCUPSOptions(const char* options);
    std::int32_t GetCUPSOptionsCount() const { return std::int32_t(m_options.size()); }
    // Each wanted part as a platform string read as UTF-8; -108 out of range.
    DriverStatus GetCUPSOptionAt(std::int32_t index, CCFString* name, CCFString* value) const;
    const platform::print::JobOption* GetOption(std::int32_t index) const;
    void const* const* GetCUPSPMPrintingSystemDataEmbedKey() const { return m_embedKeys; }
    std::int32_t GetCUPSPMPrintingSystemDataEmbedKeyCount() const { return m_embedKeyCount; }

    // Builds the dictionary. `embedKeys` are platform strings (or null); the first failing step's status
    // is returned and the dictionary keeps what was set before it.
    DriverStatus CreateCUPSPrintingData(void const* const* embedKeys, std::int32_t count, CCUPSPrintingData* data);
    // Hook run on every dictionary the parser completes.
    virtual DriverStatus AdjustCUPSPrintingData(CCUPSPrintingData*) { return kDriverNoErr; }

private:
    CCUPSOptionParseData m_parseData;
    std::vector<platform::print::JobOption> m_options;
    TextEncoding m_encoding = kTextEncodingUTF8;
    void const* const* m_embedKeys = nullptr;
    std::int32_t m_embedKeyCount = 0;
};
