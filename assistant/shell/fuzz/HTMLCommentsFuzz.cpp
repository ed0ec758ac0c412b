// The comment reader of the medium's HTML pages over any bytes, decoded as the pages are.
#include <torvane/ZULHTMLParser.h>

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <system_error>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    for (auto encoding : { QBINIEncoding::UTF8, QBINIEncoding::UTF16 }) {
        std::error_code error;
        auto text = QBINIFile::decodeText(bytes, encoding, error);
        if (!text)
            continue;
        ZULHTMLParser parser(*text);
        (void)parser.containsShowSSID();
        (void)parser.containsCheckBox();
        (void)parser.containsShow5000MHz();
    }
    return 0;
}
