// Loads arbitrary bytes as an XML document through the pull parser and writes the tree back.
#include <netsetup/core/CKLMemoryStream.h>
#include <netsetup/core/EKLException.h>
#include <netsetup/core/CKLStringStream.h>
#include <netsetup/xml-script/CKLXmlDocument.h>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CKLMemoryStream stream;
    stream.Open(KL_OPEN_MODE_WRITE);
    stream.Write(data, static_cast<int>(size));
    stream.Close();
    CKLXmlDocument document;
    try {
        document.Load(stream);
        CKLStringStream out;
        document.SetFormatFlag(size % 2 == 0);
        document.Save(out);
    } catch (EKLException* e) {
        e->Destroy();
    }
    return 0;
}
