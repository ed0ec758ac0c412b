// Device-information reader.
#include <netsetup/facade/CKLSFDeviceInfo.h>

#include <netsetup/xml-script/PXP_Parser.h>

#include <fstream>

namespace {
const PXP_ConfigData kDeviceInfoConfig = {32704, 32, 100, 4096, 32, 512, 1024, 10};

// Builds the name as written in the file: "a" and "b" give "a:b", while a null or empty prefix
// gives just "b". A null name counts as empty.
std::string qualified(const char* prefix, const char* name)
{
    std::string result;
    if (prefix && *prefix) {
        result = prefix;
        result += ':';
    }
    result += name ? name : "";
    return result;
}
}

int CKLSFDeviceInfo::GetDeviceProperty(const char* filePath, const char* name, std::string& value)
{
    // Both pointers go into strings below, which must not be built from null.
    if (!filePath || !name)
        return -3;
    // The cache is matched by the path text alone, so a name found in it is answered without
    // opening the file. A name it lacks leads to a new read.
    if (!m_cachedProperties.empty() && m_cachedPath == filePath) {
        auto found = m_cachedProperties.find(name);
        if (found != m_cachedProperties.end()) {
            value = found->second;
            return 0;
        }
    }
    try {
        std::ifstream file(filePath, std::ios::binary);
        if (!file.is_open())
            return -1;
        PXP_Parser parser;
        CKLPXPStream input(&file);
        std::map<std::string, std::string> collected;
        if (parser.initialize(kDeviceInfoConfig) && parser.setInput(&input)) {
            for (;;) {
                int event = parser.next();
                if (event == PXP_EVENT_ERROR || event == PXP_EVENT_END_DOCUMENT || event == PXP_EVENT_NONE)
                    break;
                // The element must carry no prefix: "x:DInfo" does not match.
                if (event != PXP_EVENT_START_TAG || qualified(parser.getPrefix(), parser.getLocalName()) != "DInfo")
                    continue;
                for (int k = 0; k < parser.getAttributeCount(); ++k) {
                    const char* text = parser.getAttributeValue(k);
                    collected[qualified(parser.getAttributePrefix(k), parser.getAttributeName(k))] = text ? text : "";
                }
                // The first DInfo decides, and the rest of the document is not parsed.
                break;
            }
        }
        if (collected.empty()) {
            m_cachedProperties.clear();
            return -5;
        }
        auto found = collected.find(name);
        // An unknown name leaves both value and the cache as they were.
        if (found == collected.end())
            return -5;
        value = found->second;
        // Properties and path change together, so that the cache never answers for another file.
        m_cachedProperties.swap(collected);
        m_cachedPath = filePath;
        return 0;
    } catch (...) {
        return -5;
    }
}
