// Fuzz target: INI file bytes decoded in each encoding, split, parsed and looked up.
#include <keyleaf/QBINIFile.h>

#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

// Feeds arbitrary bytes to the INI reader and aborts when one of its promises is broken, which the
// fuzzer reports as a crash. Each encoding is decoded, parsed and looked up in turn, and the raw
// bytes are then parsed without decoding.
void check(bool condition)
{
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    for (auto encoding : {QBINIEncoding::ASCII, QBINIEncoding::UTF8, QBINIEncoding::UTF16}) {
        std::error_code error;
        auto text = QBINIFile::decodeText(bytes, encoding, error);
        // Exactly one of the two must be set: a text or an error.
        check(text.has_value() != static_cast<bool>(error));
        if (!text)
            continue;
        QBINIFile file;
        file.parseINIString(*text);
        // Even an empty text gives one entry.
        check(!file.entries().empty());
        std::optional<std::string> section;
        for (const auto& entry : file.entries()) {
            if (!entry->line()) {
                check(entry->type() == QBINIEntryTypeOther);
                continue;
            }
            check(!entry->line()->empty());
            auto info = entry->info();
            // Ranges count characters and size() counts bytes; characters are never more than
            // bytes, so the bound holds for multi-byte text too.
            for (auto range : {info.key, info.value, info.section})
                check(range.location + range.length <= entry->line()->size());
            if (entry->type() == QBINIEntryTypeSection)
                section = entry->section();
            // Only presence is checked, since an earlier line with the same key and section may
            // supply another value.
            if (entry->type() == QBINIEntryTypeKeyValue && section)
                check(file.valueForKey(*entry->key(), *section).has_value());
        }
        file.allKeys();
    }
    // The raw bytes, not valid text of any encoding, must still parse safely.
    QBINIFile raw;
    raw.parseINIString(bytes);
    return 0;
}
