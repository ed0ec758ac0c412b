// Reads arbitrary bytes as the facade's settings document: the communication manager's filters,
// minimum hardware type and options and the string manager's file list are read from it, as a
// start-up does, without starting the configuration manager.
#include <netsetup/core/CKLMemoryStream.h>
#include <netsetup/facade/CKLHBK.h>
#include <netsetup/managers/KLHBKResult.h>
#include <netsetup/xml-script/CKLXmlDocument.h>
#include <netsetup/xml-script/CKLXmlNodeList.h>

#include <cstddef>
#include <cstdint>

namespace {
// Exposes the element readers of the communication manager.
class ReadingManager : public CHBKCommunicationManager {
public:
    // Walks the direct children of the element and passes each one with a known name to its
    // reader; other names are ignored, and a null element is accepted.
    void read(const CKLXmlElement* element)
    {
        if (!element)
            return;
        const CKLXmlNodeList* children = element->GetChildNodes();
        for (CKLXmlNodeConstIterator it = children->ConstIterator(); !it.IsDone(); it.Next()) {
            const IKLXmlNode* node = it.Current();
            // The node type must be checked before the cast below, which is unchecked and valid
            // for element nodes only.
            if (!node || node->GetNodeType() != KL_XML_ELEMENT_NODE)
                continue;
            auto* child = static_cast<const CKLXmlElement*>(node);
            // The outputs are made anew for each child and then dropped: the readers are run for
            // their handling of the input, not for their results.
            KLHBKDeviceFilterList list;
            CKLHBKDeviceFilterInfo filter;
            KLECMOptionMap options;
            if (child->GetNodeName() == "SupportDeviceFiltering")
                analyzeSupportDeviceFilteringElement(child, list);
            else if (child->GetNodeName() == "DisplayDeviceFiltering")
                analyzeDisplayDeviceFilteringElement(child, filter);
            else if (child->GetNodeName() == "KLECMConf")
                analyzeKLECMConfigElement(child, options);
        }
    }
};
}

// The facade is built once and shared by all inputs, while the document and the manager are made
// anew for each.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static CKLHBK facade;
    try {
        CKLMemoryStream stream;
        stream.Open(KL_OPEN_MODE_WRITE);
        stream.Write(data, static_cast<int>(size));
        stream.Close();
        CKLXmlDocument document;
        document.Load(stream);
        const CKLXmlElement* root = document.GetRootElement();
        if (!root)
            return 0;
        ReadingManager manager;
        // The manager is given its facade before any reader runs.
        manager.setFW(&facade);
        // Every element found goes through all the readers whatever its name, so a file list or a
        // value attribute is tried on each of the three.
        for (const char* name : {"CommunicationManager", "StringManager", "KLPCMaxType"}) {
            const CKLXmlElement* element = root->GetFirstElementByTagName(name);
            if (!element)
                continue;
            manager.read(element);
            CKLString basePath;
            KLXmlFileInfoList files;
            if (const CKLXmlElement* info = element->GetFirstElementByTagName("StringInfo"))
                manager.analyzeFileList(info->GetFirstElementByTagName("FileList"), basePath, files);
            unsigned char type = 0;
            element->GetAttribute("value").HexStringToByte(type);
        }
    } catch (...) {
        // One handler covers the whole input, so an exception while reading one element also skips
        // the names after it.
        KLHBKSwallowCurrentException();
    }
    return 0;
}
