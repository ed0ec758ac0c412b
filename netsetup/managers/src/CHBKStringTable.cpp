// String table.
#include <netsetup/managers/CHBKStringTable.h>

#include <netsetup/config-manager/CKLECMDummyProbe.h>
#include <netsetup/xml-script/CKLXmlDocument.h>
#include <netsetup/xml-script/CKLXmlNodeList.h>

CKLString CHBKStringTable::NamespaceURI()
{
    return CKLECMDummyProbe::NamespaceURI("/Linkmere/Resource/Common/StringInfo/1-0");
}

void CHBKStringTable::Analyzes(const CKLXmlDocument* document)
{
    if (!document || document->GetVersion().CompareNoCase("1.0") != 0 ||
        document->GetEncoding().CompareNoCase("utf-8") != 0)
        return;
    const CKLXmlElement* root = document->GetRootElement();
    CKLString uri = NamespaceURI();
    if (!root || root->GetLocalName() != "String" || root->GetNamespaceURI().CompareNoCase(uri) != 0)
        return;
    m_langCode = root->GetAttribute("xml:lang");
    m_rightToLeft = root->GetAttribute("dir").CompareNoCase("rtl") == 0;
    const CKLXmlNodeList* children = root->GetChildNodes();
    for (CKLXmlNodeConstIterator it = children->ConstIterator(); !it.IsDone(); it.Next()) {
        const IKLXmlNode* node = it.Current();
        if (!node || node->GetNodeType() != KL_XML_ELEMENT_NODE)
            continue;
        if (node->GetLocalName() == "s" && node->GetNamespaceURI().CompareNoCase(uri) == 0)
            analyzesString(static_cast<const CKLXmlElement*>(node));
    }
}

void CHBKStringTable::analyzesString(const CKLXmlElement* element)
{
    CKLString id = element->GetAttribute("id");
    if (id.GetLength() == 0 || m_strings.count(id))
        return;
    m_strings[id] = {element->GetText(), element->GetAttribute("shortcut")};
}

CKLString CHBKStringTable::GetString(const char* key, CKLString* shortcut) const
{
    CKLString result(key ? key : "");
    auto found = m_strings.find(result);
    if (found == m_strings.end())
        return result;
    if (shortcut)
        *shortcut = found->second.shortcut;
    return found->second.text;
}

void CHBKStringTable::RemoveAll()
{
    m_strings.clear();
    m_langCode.Clear();
    m_rightToLeft = false;
}
