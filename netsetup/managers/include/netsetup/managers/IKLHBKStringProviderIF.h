// Localised texts for the facade: the front's provider, or the string manager's.
#pragma once

#include <netsetup/core/CKLString.h>

class IKLHBKStringProviderIF {
public:
    virtual CKLString GetString(const char* key) const = 0;
    virtual CKLString GetLangCode() const = 0;
    virtual bool IsRightToLeftLanguage() const = 0;
    virtual ~IKLHBKStringProviderIF() = default;
};
