// The model's data bundle in the driver's "SupportPrinters" folder and its "SupportPrinter.xml" table.
#pragma once

#include <driver/utility/CCFBundle.h>
#include <driver/utility/CCFDictionary.h>
#include <driver/utility/CCFString.h>

#include <cstdint>

class CSupportPrinterList : public CCFBundle {
public:
    // Binds <base>/SupportPrinters/<model>.data and reads its table; -50 when any of it is missing.
    DriverStatus OnInitialize(const CCFString& basePath, const CCFString& model);
    // The "NVVEKAttribute" text; -50 when missing.
    DriverStatus GetVEKAttribute(CCFString* attribute) const;
    // The same parsed as hexadecimal (low 32 bits).
    DriverStatus GetVEKAttribute(std::uint32_t* attribute) const;
    const CCFString& GetBundlePath() const { return m_path; }
    const CCFDictionary& GetTable() const { return m_table; }

private:
    CCFString m_path;
    CCFDictionary m_table;
};
