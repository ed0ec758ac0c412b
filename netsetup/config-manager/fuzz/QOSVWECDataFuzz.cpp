// Reads arbitrary bytes as a config-data reply: the first line is an element path, the rest the
// XML. The path and a few fixed ones are looked up, and each value found is written back out.
#include <netsetup/config-manager/CQOSVWECDataUtility.h>
#include <netsetup/config-manager/KLECMResult.h>
#include <netsetup/core/CKLMemoryStream.h>
#include <netsetup/core/EKLException.h>
#include <netsetup/xml-script/CKLXmlDocument.h>

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

void lookUp(const CKLXmlElement& root, const char* path)
{
    CKLString value;
    CQOSVWECDataUtility::GetElementByPath(root, path);
    if (!CQOSVWECDataUtility::GetData(root, path, value))
        return;
    CKLString element;
    try {
        CQOSVWECDataUtility::MakeWECDataElement(element, "ijcp:Value", "1", value, "wec");
    } catch (EKLException* e) {
        e->Destroy();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string input(reinterpret_cast<const char*>(data), size);
    size_t newline = input.find('\n');
    std::string path = newline == std::string::npos ? std::string() : input.substr(0, newline);
    std::string xml = newline == std::string::npos ? input : input.substr(newline + 1);

    CKLXmlDocument document;
    try {
        CKLMemoryStream stream;
        stream.Open(KL_OPEN_MODE_WRITE);
        stream.Write(reinterpret_cast<const unsigned char*>(xml.data()), static_cast<int>(xml.size()));
        stream.Close();
        document.Load(stream);
    } catch (...) {
        KLECMSwallowCurrentException();
        return 0;
    }
    CKLXmlElement* root = document.GetRootElement();
    if (!root)
        return 0;
    lookUp(*root, path.c_str());
    static const char* const kPaths[] = {
        "G@ijcp:NWDataInfo.D@ijcp:IPAddress",
        "G@ijcp:NWDataInfo.L@ijcp:SSIDList.G@ijcp:SSID[1].D@ijcp:Name",
        "ijcp:NWDataInfo.ijcp:SSIDList",
    };
    for (const char* fixed : kPaths)
        lookUp(*root, fixed);
    return 0;
}
