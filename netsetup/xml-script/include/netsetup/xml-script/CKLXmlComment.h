// A comment node; its text is never escaped.
#pragma once

#include <netsetup/xml-script/CKLXmlCharacterData.h>

class CKLXmlComment : public CKLXmlCharacterData {
public:
    int GetNodeType() const override;
    const CKLString& GetNodeName() const override;
    void Destroy() override;
    void SaveNode(IKLStream& stream, int depth, bool first, bool inlineFlag) override;
    virtual CKLXmlComment& operator=(const CKLXmlComment& other);
};
