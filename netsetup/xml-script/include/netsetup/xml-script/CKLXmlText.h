// A text node.
#pragma once

#include <netsetup/xml-script/CKLXmlCharacterData.h>

class CKLXmlText : public CKLXmlCharacterData {
public:
    int GetNodeType() const override;
    const CKLString& GetNodeName() const override;
    void Destroy() override;
    void SaveNode(IKLStream& stream, int depth, bool first, bool inlineFlag) override;
    virtual CKLXmlText& operator=(const CKLXmlText& other);
};
