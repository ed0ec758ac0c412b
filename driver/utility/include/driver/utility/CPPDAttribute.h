// One attribute of an open PPD; valid while the PPD stays open.
#pragma once

#include <driver/utility/DriverStatus.h>

#include <platform/print/PpdFile.h>

class CCFString;
class CPPDFile;

class CPPDAttribute {
public:
    virtual ~CPPDAttribute() = default;
    void OnInitialize(const platform::print::PpdAttribute& attribute, const CPPDFile* file)
    {
        m_attribute = attribute;
        m_file = file;
    }
    // The value text, read in the PPD's encoding.
    DriverStatus GetValue(CCFString* value) const;
    const platform::print::PpdAttribute& GetAttribute() const { return m_attribute; }

private:
    platform::print::PpdAttribute m_attribute;
    const CPPDFile* m_file = nullptr;
};
