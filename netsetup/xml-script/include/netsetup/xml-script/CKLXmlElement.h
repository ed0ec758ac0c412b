// An element: a name, an owning attribute map and an owning child list.
#pragma once

#include <netsetup/xml-script/CKLXmlNamedNodeMap.h>
#include <netsetup/xml-script/IKLXmlNode.h>

enum KLXML_JUDGE : int32_t {
    KLXML_JUDGE_LESS = 0,
    KLXML_JUDGE_GREATER = 1,
    KLXML_JUDGE_LESS_EQUAL = 2,
    KLXML_JUDGE_GREATER_EQUAL = 3,
    KLXML_JUDGE_EQUAL = 4,
    KLXML_JUDGE_NOT_EQUAL = 5,
};

class CKLXmlElement : public IKLXmlNode {
public:
    CKLXmlElement();
    ~CKLXmlElement() override;

    int GetNodeType() const override;
    const CKLString& GetNodeName() const override;
    CKLXmlNamedNodeMap* GetAttributes() override;
    const CKLXmlNamedNodeMap* GetAttributes() const override;
    CKLXmlNodeList* GetChildNodes() const override;
    void SetPrefix(const char* prefix) override;
    void Destroy() override;
    void Clear() override;
    void SaveNode(IKLStream& stream, int depth, bool first, bool inlineFlag) override;
    void setNodeName(const char* name) override;

    virtual void SetNodeName(const char* name);
    virtual CKLXmlElement& operator=(const CKLXmlElement& other);
    virtual void CopyChildNodes(const CKLXmlElement* source, bool clear);
    virtual void MargeElement(const CKLXmlElement* source, const char* keyAttribute);
    virtual void RemoveElements(const char* attribute, const char* value, KLXML_JUDGE relation);
    virtual const CKLString& GetTagName() const;
    virtual CKLString GetAttribute(const char* name) const;
    virtual int GetAttributeInt32Value(const char* name, int defaultValue) const;
    virtual bool GetAttributeBooleanValue(const char* name, bool defaultValue) const;
    virtual CKLXmlAttribute* GetAttributeNode(const char* name) const;
    virtual void RemoveAttribute(const char* name);
    // Error code 4 for a null name or value, or when a new attribute is needed without an owner.
    virtual void SetAttribute(const char* name, const char* value);
    virtual CKLXmlAttribute* SetAttributeNode(CKLXmlAttribute* attribute);
    virtual void GetElementsByTagName(const char* name, CKLXmlNodeList& result) const;
    virtual CKLXmlElement* GetFirstElementByTagName(const char* name) const;
    virtual CKLXmlElement* GetFirstElementByPath(const char* path, bool create);
    virtual CKLXmlElement* GetFirstElementByAttribute(const char* tagName, const char* attribute,
                                                      const char* value) const;
    virtual CKLXmlText* GetTextNode() const;
    virtual CKLString GetText() const;
    virtual void SetText(const char* text);
    virtual void Save(IKLStream& stream, bool escape);

    // The depth-first walk shared by documents and elements.
    static void splitPath(const char* path, CKLString& first, CKLString& rest);
    static void collectElements(const CKLXmlNodeList* children, const char* name, CKLXmlNodeList& result);

private:
    CKLString m_name;
    // Held in place: nearly every element has a few, and a separate map cost an allocation each.
    CKLXmlNamedNodeMap m_attributes;
    // Handed out for change by the const GetChildNodes, as the node interface has it.
    mutable CKLXmlNodeList m_children;
};
