// Fuzz target: what the firmware pages read from outside: the update server's header and body lists (split
// at the first NUL) as the check chooses the updater from them, and the updater's output in pieces.
#include <finish/ZULFWUpdatePages.h>
#include <finish/ZULFWUpdaterCheck.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string_view input(reinterpret_cast<const char*>(data), size);
    auto split = input.find('\0');
    std::string headerText(input.substr(0, split));
    std::string bodyText(split == std::string_view::npos ? std::string_view() : input.substr(split + 1));
    QBCenFWUpdateHeader header(headerText, std::vector<std::string> { "NORVO NV-Demo 300" });
    QBCenFWUpdateBody body(bodyText);
    for (bool networkInterface : { false, true }) {
        auto entry = ZULFWUpdaterCheck::chooseEntry(header, body, "NORVO NV-Demo 300", networkInterface);
        // Only an HTTPS location is ever chosen.
        if (entry && entry->downloadURL.scheme() != "https")
            std::abort();
    }
    // The same bytes as the updater's output, cut into pieces of a size the input chooses.
    ZULFWUpdateViewController::OutputReader reader;
    std::size_t piece = size ? 1 + data[0] % 16 : 1;
    int results = 0;
    for (std::size_t at = 0; at < size; at += piece)
        results += reader.read(input.substr(at, piece)).result ? 1 : 0;
    results += reader.finish().result ? 1 : 0;
    if (results > 1)
        std::abort(); // the end is reported once
    return 0;
}
