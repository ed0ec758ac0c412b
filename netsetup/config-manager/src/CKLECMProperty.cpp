// Device-record property nodes.
#include <netsetup/config-manager/CKLECMProperty.h>

#include <cstring>
#include <string>

const CKLProperty* CKLECMProperty::PathToConstProperty(const char* key) const
{
    if (!key || !*key)
        return nullptr;
    const CKLProperty* node = this;
    const char* cursor = key;
    while (*cursor) {
        const char* dot = std::strchr(cursor, '.');
        size_t length = dot ? static_cast<size_t>(dot - cursor) : std::strlen(cursor);
        if (length == 0)
            return nullptr;
        node = node->Properties(std::string(cursor, length).c_str());
        if (!node)
            return nullptr;
        if (!dot)
            break;
        cursor = dot + 1;
    }
    return node;
}
