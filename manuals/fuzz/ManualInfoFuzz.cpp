// "MANUINFO.XML" as the catalogue and the launch-path builder read it.
#include <booklamp/BLXMLDocument.h>

#include <cstddef>
#include <cstdint>
#include <string_view>

// Parses raw bytes as XML and, if that succeeds, looks up each name from both ends of the root's
// children.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    auto document = BLXMLDocument::parse(std::string_view(reinterpret_cast<const char*>(data), size));
    // Refused input, such as malformed XML, is an ordinary outcome here, not a finding.
    if (!document)
        return 0;
    for (std::string_view name : {"DeviceID", "DriverName", "ManualType", "Language", "FileName", "MarketName",
             "Option", "ManualExp"}) {
        (void)document->firstText(name);
        (void)document->lastText(name);
    }
    return 0;
}
