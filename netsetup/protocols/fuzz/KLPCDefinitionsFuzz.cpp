// Feeds arbitrary bytes as a definition container: its "KLPC" document analysed as the
// configuration protocol's definitions (packet lists, functions, packet and data formats, fields),
// then the whole container given to the engine's start-up (module mapping, property root, the
// drivers' definitions) and a device tree built from it.
#include <netsetup/core/EKLException.h>
#include <netsetup/modules/CKLCMApi.h>
#include <netsetup/modules/CKLCMApiConfig.h>
#include <netsetup/modules/CKLTarget.h>
#include <netsetup/protocols/CKLMDKLPC.h>
#include <netsetup/xml-script/CKLDefineLoader.h>
#include <netsetup/xml-script/CKLXmlDocument.h>

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 20))
        return 0;
    // The loader reads in place and its scripts point into the bytes, so they outlive it.
    std::vector<unsigned char> bytes(data, data + size);
    bytes.push_back(0);
    CKLMDKLPC driver;
    try {
        CKLDefineLoader loader;
        loader.Load(bytes.data(), static_cast<int>(size));
        if (CKLXmlDocument* document = loader.GetDocument("KLPC", false))
            driver.AnalyzesDefinitions(nullptr, document->GetRootElement());
    } catch (EKLException* e) {
        e->Destroy();
    }
    CKLCMApi api;
    try {
        CKLCMApiConfig config;
        config.SetDefineData(bytes.data(), static_cast<int>(size));
        config.SetModuleLibraries(&CKLCMApi::InitializeModuleLibraries);
        api.Initialize(&config, nullptr);
        api.GetPacketCount("Probe", "Probe");
        if (CKLTarget* target = api.CreateTarget()) {
            target->GetRootProperty();
            target->Destroy(true);
        }
    } catch (EKLException* e) {
        e->Destroy();
    }
    api.Terminate();
    return 0;
}
