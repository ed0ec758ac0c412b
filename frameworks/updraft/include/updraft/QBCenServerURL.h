// The URL of one update-server request: base of the URL mode, language, content category, product classes.
#pragma once

#include <platform/core/URL.h>

#include <optional>
#include <string>

class QBCenServerURL {
public:
    // Product classes, as bits of `productCategories`.
    enum ProductCategory : unsigned { INK = 1, AIO = 2, LA = 4, LFP = 8, SC = 16, SW = 32 };

    // Language from the framework's strings, everything else 0.
    QBCenServerURL();
    // Each argument that is present (non-empty, non-zero) replaces the field.
    QBCenServerURL(const std::string& languageCode, unsigned ctiCategory, unsigned urlMode, unsigned productCategories);
    // The country code is taken and not used.
    QBCenServerURL(const std::string& languageCode, const std::string& countryCode, unsigned ctiCategory,
        unsigned urlMode, unsigned productCategories);

    // The product classes the server is asked for with a content category.
    static unsigned productCategoriesForCTI(unsigned cti);
    // The base URL of a mode; empty for a mode outside 1 to 6.
    static std::string baseURLForMode(unsigned mode);

    std::string urlString() const;
    // Nothing when the text is no valid URL (a mode without base).
    std::optional<platform::URL> url() const;

    std::string languageCode;
    unsigned ctiCategory = 0;
    unsigned urlMode = 0;
    unsigned productCategories = 0;
};
