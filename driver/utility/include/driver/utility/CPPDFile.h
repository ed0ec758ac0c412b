// An open PPD.
#pragma once

#include <driver/utility/DriverTypes.h>
#include <driver/utility/DriverStatus.h>

#include <platform/print/PpdFile.h>

#include <memory>

class CCFString;
class CPPDAttribute;

class CPPDFile {
public:
    virtual ~CPPDFile() { ClosePPD(); }

    // Closes any open PPD, then opens the file (a host path, as CUPS names it); -108 when it cannot be opened.
    DriverStatus OpenPPD(const char* path);
    void ClosePPD() { m_ppd.reset(); }
    unsigned char FindAttribute(const char* keyword, const char* specifier, CPPDAttribute* attribute) const;
    unsigned char HasAttribute(const char* keyword, const char* specifier) const;
    TextEncoding GetStringEncoding() const { return m_encoding; }
    // The model name: the product string without "(", ")" and the maker's prefix "NORVO ".
    DriverStatus GetDeviceID(CCFString* model) const;
    const platform::print::PpdFile* GetPPD() const { return m_ppd.get(); }

private:
    std::unique_ptr<platform::print::PpdFile> m_ppd;
    TextEncoding m_encoding = kTextEncodingUTF8;
};
