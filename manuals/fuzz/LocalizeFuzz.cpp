// The string table "LOCALIZE.XML".
#include <booklamp/CLocalizeStringManager.h>

#include <cstddef>
#include <cstdint>
#include <string_view>

// Runs the same raw bytes through the string-table reader once per language code; the results are
// dropped, so only a crash or sanitizer report counts.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string_view document(reinterpret_cast<const char*>(data), size);
    (void)CLocalizeStringManager::localizableStringsFromDocument(document, "EN");
    (void)CLocalizeStringManager::localizableStringsFromDocument(document, "JA");
    return 0;
}
