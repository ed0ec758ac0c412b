// Reads arbitrary bytes as a dummy property-info file and as a dummy printer list.
#include <netsetup/config-manager/CKLECMDummyProbe.h>
#include <netsetup/core/EKLException.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>

namespace {

// The readers as the probe's thread runs them, outside a thread.
class Reader : public CKLECMDummyProbe {
public:
    bool IsRequestEnd() override { return false; }
    void read(const char* path)
    {
        loadDummyPropertyInfoXML(path);
        loadDummyPrinterListXML(path);
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string path = "/tmp/klecm-dummy-fuzz-" + std::to_string(::getpid()) + ".xml";
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return 0;
    std::fwrite(data, 1, size, file);
    std::fclose(file);
    Reader reader;
    try {
        reader.read(path.c_str());
    } catch (EKLException* e) {
        e->Destroy();
    } catch (_KLECM_RESULT) {
    }
    std::remove(path.c_str());
    return 0;
}
