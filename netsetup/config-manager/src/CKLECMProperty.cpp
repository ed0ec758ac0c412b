// Device-record property nodes.
#include <netsetup/config-manager/CKLECMProperty.h>

#include <netsetup/config-manager/KLECMResult.h>

#include <cstring>
#include <string>

const CKLProperty* CKLECMProperty::GetConstProperty(const char* name) const
{
    try {
        return Properties(name);
    } catch (...) {
        KLECMSwallowCurrentException();
        return nullptr;
    }
}

const CKLProperty* CKLECMProperty::PathToConstProperty(const char* key) const
{
    if (!key || !*key)
        return nullptr;
    const CKLProperty* node = this;
    const char* cursor = key;
    try {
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
    } catch (...) {
        KLECMSwallowCurrentException();
        return node == this ? nullptr : node;
    }
    return node;
}

void CKLECMProperty::RemoveProperty(const char* key, bool prune)
{
    RemovePropertyBelow(*this, key, prune);
}

void CKLECMProperty::RemovePropertyBelow(CKLProperty& node, const char* key, bool prune)
{
    try {
        std::string remaining = key ? key : "";
        while (!remaining.empty()) {
            size_t dot = remaining.rfind('.');
            if (dot == 0)
                return;
            std::string leaf = dot == std::string::npos ? remaining : remaining.substr(dot + 1);
            remaining = dot == std::string::npos ? std::string() : remaining.substr(0, dot);
            CKLProperty* parent = remaining.empty() ? nullptr : node.PathToProperty(remaining.c_str(), false);
            if (parent) {
                parent->RemoveAt(leaf.c_str());
                if (!prune || parent->GetCount() != 0)
                    return;
            } else if (!prune) {
                return;
            }
        }
    } catch (...) {
        KLECMSwallowCurrentException();
    }
}
