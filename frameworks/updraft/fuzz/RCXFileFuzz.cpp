// Fuzz target: RCX files through the parser and the comparisons; the input's last line is the device version.
#include <updraft/QBRCXDataModel.h>
#include <updraft/QBRCXParser.h>

#include <cstdint>
#include <cstdlib>
#include <string_view>

// Aborts when a comparison result leaves the range -1 to 1, or when a model rebuilt from its own
// dictionary differs in information or version check kind. The parser gets the whole input,
// version line included, and rejected input ends the run early. Without a line end the version is
// empty; for "1.20" the second comparison also gets the first half, "1.".
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    auto cut = bytes.rfind('\n');
    std::string_view version = cut == std::string_view::npos ? std::string_view() : bytes.substr(cut + 1);
    auto model = QBRCXDataModel::initWithRCXData(bytes);
    if (!model)
        return 0;
    for (int result : { model->compareVersion(version), model->compareVersion(version, version.substr(0, version.size() / 2)),
             model->compareVersionWithRCXDataModel(*model) })
        if (result < -1 || result > 1)
            std::abort();
    auto restored = QBRCXDataModel::initWithDictionary(model->dictionaryRepresentation());
    if (!restored || restored->information() != model->information() || restored->versionCheckKind() != model->versionCheckKind())
        std::abort();
    return 0;
}
