// Fuzz target: answers of the update server through the parser and the duplicate rules.
#include <updraft/QBCenPrinterDriver.h>
#include <updraft/QBCenProductSoftwareInfo.h>
#include <updraft/QBCenUpdateModels.h>

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string text(reinterpret_cast<const char*>(data), size);
    std::optional<platform::Error> error;
    auto all = QBCenUpdateModels::parseDriverUpdateInfo(text, std::nullopt, {}, &error);
    QBCenPrinterDriver drivers(text, std::vector<std::string> { "XP-100", "" });
    QBCenProductSoftwareInfo software(text);
    // A filter or a rule only ever takes records away.
    if (drivers.count() > all.size() || software.count() > all.size())
        std::abort();
    for (const auto& model : all)
        (void)model->description();
    (void)drivers.description();
    return 0;
}
