// The base of text and comment nodes: a value and nothing else.
#pragma once

#include <netsetup/xml-script/IKLXmlNode.h>

class CKLXmlCharacterData : public IKLXmlNode {
public:
    CKLXmlCharacterData();
    ~CKLXmlCharacterData() override;

    const CKLString& GetNodeValue() const override;
    void SetNodeValue(const char* value) override;
    void Clear() override;

protected:
    CKLString m_value;
};
