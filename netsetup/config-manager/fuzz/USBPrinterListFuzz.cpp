// Reads arbitrary JSON as the plug-in's printer list record and a selection: every entry named
// "InfoAddress" becomes an opaque address, as the plug-in hands them out, so entries reach the
// command-set classification whatever else they hold.
#include <netsetup/config-manager/CUSBDriverWrapper.h>

#include <platform/core/Json.h>

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace {

class Address : public platform::Object {};

platform::Value withAddresses(const platform::Value& value, int depth = 0)
{
    if (depth > 8)
        return value;
    if (value.isArray()) {
        platform::Value out = platform::Value::array();
        for (std::size_t i = 0; i < value.size(); ++i)
            out.append(withAddresses(value.at(i), depth + 1));
        return out;
    }
    if (!value.isDictionary())
        return value;
    platform::Value out = platform::Value::dictionary();
    for (const auto& key : value.keys())
        out.set(key, key == "InfoAddress" ? platform::Value::opaque(platform::makeRef<Address>())
                                          : withAddresses(value.get(key), depth + 1));
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string_view text(reinterpret_cast<const char*>(data), size);
    // The first line is the selection, the rest the list record.
    std::size_t split = text.find('\n');
    auto selection = platform::Json::parse(split == std::string_view::npos ? std::string_view() : text.substr(0, split));
    auto record = platform::Json::parse(split == std::string_view::npos ? text : text.substr(split + 1));
    if (!record)
        return 0;
    platform::Value chosen = selection ? withAddresses(selection.value()) : platform::Value();
    for (const auto& printer : CUSBDriverWrapper::ReadPrinterList(withAddresses(record.value()), chosen)) {
        if (printer.kind == 0 || !printer.address || printer.dummySize < 0)
            __builtin_trap();
    }
    return 0;
}
