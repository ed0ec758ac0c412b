// A prefilter library for the tests: the four entry points; "Initialize" fails with the status in the
// print setting "TestPrefilterOpenResult" when it is there; "Convert" answers as the print setting
// "TestPrefilterResult" says (0: the PDF bytes with two comments appended, the words of the whole-page
// turn it was handed, "%NVRotate180 R Nup N", and the marker "%converted"; else that status). With
// the settings "TestPrefilterReady" and "TestPrefilterGo" (FIFO paths), Convert first writes a byte to
// the one and then waits for a byte from the other, so a test can act while the conversion runs.
#include <driver/filter/pipeline/SLumisiftParameter.h>

#include <platform/core/Value.h>

#include <cstring>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace {
struct Handle {
    std::vector<std::uint8_t> pdf;
    std::int64_t result = 0;
    std::string ready, go;
    std::string turnWords;
    platform::Value converted;
};

void handshake(const Handle& h)
{
    if (h.ready.empty() || h.go.empty())
        return;
    char byte = 1;
    int ready = open(h.ready.c_str(), O_WRONLY);
    if (ready >= 0) {
        (void)!write(ready, &byte, 1);
        close(ready);
    }
    int go = open(h.go.c_str(), O_RDONLY);
    if (go >= 0) {
        (void)!read(go, &byte, 1);
        close(go);
    }
}
} // namespace

extern "C" {

__attribute__((visibility("default"))) int32_t Lumisift_Initialize(const SLumisiftParameter* parameter, void** handle)
{
    if (!parameter || !handle || !parameter->pdfBytes || parameter->pdfLength == 0)
        return -50;
    platform::Value settings = platform::Value::retained(
        const_cast<platform::Object*>(static_cast<const platform::Object*>(parameter->printSetting)));
    if (settings.isDictionary() && settings.get("TestPrefilterOpenResult").isNumber())
        return int32_t(settings.get("TestPrefilterOpenResult").toInteger());
    auto* created = new Handle;
    const auto* bytes = static_cast<const std::uint8_t*>(parameter->pdfBytes);
    created->pdf.assign(bytes, bytes + parameter->pdfLength);
    platform::Value result = settings.isDictionary() ? settings.get("TestPrefilterResult") : platform::Value();
    created->result = result.isNumber() ? result.toInteger() : 0;
    auto word = [&](const char* key) {
        platform::Value value = settings.isDictionary() ? settings.get(key) : platform::Value();
        return value.isNumber() ? std::to_string(value.toInteger()) : std::string("none");
    };
    created->turnWords = "\n%NVRotate180 " + word("NVRotate180") + " Nup " + word("Nup");
    if (settings.isDictionary() && settings.get("TestPrefilterReady").isString() && settings.get("TestPrefilterGo").isString()) {
        created->ready = settings.get("TestPrefilterReady").asString();
        created->go = settings.get("TestPrefilterGo").asString();
    }
    *handle = created;
    return 0;
}

__attribute__((visibility("default"))) int32_t Lumisift_Convert(void* handle)
{
    auto* h = static_cast<Handle*>(handle);
    if (!h)
        return -108;
    handshake(*h);
    if (h->result != 0)
        return int32_t(h->result);
    std::vector<std::uint8_t> out = h->pdf;
    const std::string marker = h->turnWords + "\n%converted\n";
    out.insert(out.end(), marker.begin(), marker.end());
    h->converted = platform::Value::data(std::move(out));
    return 0;
}

__attribute__((visibility("default"))) int32_t Lumisift_GetPDFData(void* handle, const void** data)
{
    auto* h = static_cast<Handle*>(handle);
    if (!h || !data || !h->converted.isData())
        return -108;
    *data = h->converted.object();
    return 0;
}

__attribute__((visibility("default"))) int32_t Lumisift_Terminate(void* handle)
{
    if (!handle)
        return -108;
    delete static_cast<Handle*>(handle);
    return 0;
}
}
