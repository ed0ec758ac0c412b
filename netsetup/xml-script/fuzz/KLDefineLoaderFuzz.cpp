// Loads arbitrary bytes as a definition container and writes what was read back out.
#include <netsetup/core/CKLMemoryStream.h>
#include <netsetup/xml-script/CKLDefineLoader.h>

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<unsigned char> bytes(data, data + size);
    CKLDefineLoader loader;
    try {
        loader.Load(bytes.data(), static_cast<int>(bytes.size()));
    } catch (EKLException* e) {
        e->Destroy();
    }
    try {
        CKLMemoryStream out;
        loader.Save(out);
    } catch (EKLException* e) {
        e->Destroy();
    }
    return 0;
}
