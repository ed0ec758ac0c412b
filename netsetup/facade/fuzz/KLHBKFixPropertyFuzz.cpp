// Reads arbitrary bytes as a fixed-property file and merges what it gives into a device record for
// the default set and hardware type 0x1A.
#include <netsetup/core/CKLMemoryStream.h>
#include <netsetup/core/EKLException.h>
#include <netsetup/managers/CKLHBKNIFInfo.h>
#include <netsetup/managers/CKLHBKQOSVXMLConverter.h>
#include <netsetup/managers/KLHBKResult.h>
#include <netsetup/xml-script/CKLXmlDocument.h>

#include <cstddef>
#include <cstdint>

// Loads the input as XML, has the converter analyse it into a table, then runs the converter's
// merge by hardware type. A document that throws while loading or being analysed ends the input
// early with 0, as a rejected document is an ordinary outcome here.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CKLHBKQOSVXMLConverter converter;
    KLHBKFixPropertyTable table;
    try {
        CKLMemoryStream stream;
        stream.Open(KL_OPEN_MODE_WRITE);
        stream.Write(data, static_cast<int>(size));
        stream.Close();
        CKLXmlDocument document;
        document.Load(stream);
        converter.analyzeFixPropertyInfo(document, table);
    } catch (...) {
        KLHBKSwallowCurrentException();
        return 0;
    }
    // Each type gets a fresh record, so nothing merged for type 0 is present when 0x1A runs.
    for (uint32_t hardwareType : {0u, 0x1Au}) {
        CKLHBKNIFInfo record;
        CKLVariant type;
        type.Set(static_cast<unsigned int>(hardwareType));
        record.SetPropertyValue("KLPC.00_0005.HardwareType", type);
        // The try sits inside the loop so that an exception for type 0 does not skip 0x1A.
        try {
            converter.margeFixPropertyByHardwareType(record, hardwareType, KLECM_COMMAND_GET_DETAIL);
        } catch (...) {
            KLHBKSwallowCurrentException();
        }
    }
    return 0;
}
