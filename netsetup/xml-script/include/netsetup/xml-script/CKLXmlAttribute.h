// An attribute: a name as written (prefix included) and a value.
#pragma once

#include <netsetup/xml-script/IKLXmlNode.h>

class CKLXmlAttribute : public IKLXmlNode {
public:
    CKLXmlAttribute();
    ~CKLXmlAttribute() override;

    int GetNodeType() const override;
    const CKLString& GetNodeName() const override;
    const CKLString& GetNodeValue() const override;
    void SetNodeValue(const char* value) override;
    void Destroy() override;
    void Clear() override;
    void SaveNode(IKLStream& stream, int depth, bool first, bool inlineFlag) override;
    void setNodeName(const char* name) override;
    void SetPrefix(const char* prefix) override;
    virtual CKLXmlAttribute& operator=(const CKLXmlAttribute& other);

private:
    CKLString m_name;
    CKLString m_value;
};
