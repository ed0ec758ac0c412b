// A screen sequence built from a sequence definition document: the steps, the base sequence from
// its start screen, and on demand the setup sequence of a device family. The document stays
// loaded, because setup sequences are built from it long after the base sequence.
#pragma once

#include <netsetup/managers/CESSequenceBase.h>
#include <netsetup/xml-script/CKLXmlDocument.h>

class CKLXmlElement;

class CESSequence : public CESSequenceBase {
public:
    CESSequence() = default;
    ~CESSequence() override;

    CKLString GetClassName() const override { return "CESSequence"; }
    void Destroy() override { delete this; }
    _ES_RESULT CreateBaseSequence() override;
    _ES_RESULT ConnectSetupSequence(const char* deviceFamily) override;
    void DisconnectSetupSequence() override;
    void ValidateAllSequence() override {}

    // The namespace host of the definition namespace (a setting; "schemas.norvo.example" at first).
    static void SetNamespaceHost(const char* host);
    static CKLString DefinitionNamespace();

protected:
    virtual void clearSequenceInfo();
    virtual void loadSequenceDefinitionFile();
    virtual void analyzeSequenceDefinitionDocument();
    virtual void analyzeSequenceDefinitionElement(const CKLXmlElement& root);
    virtual void analyzeSetupSequenceElement(const CKLXmlElement& element);
    virtual void analyzeStepInfoElement(const CKLXmlElement& element);
    virtual void analyzeSequenceElement(const CKLXmlElement& element);
    virtual void createStepInfoList();
    virtual void createScreenInfoListByXMLElement(_ES_SEQUENCE_TYPE type, int sequenceID);
    virtual void createScreenInfoByXMLElement(_ES_SEQUENCE_TYPE type, const CKLXmlElement& screen);
    virtual void createScreenEventByXMLElement(IESScreenInfoIF& screen, const CKLXmlElement& element);
    virtual void createScreenTransitionInfoByXMLElement(IESScreenEventIF& event, const CKLXmlElement& element);
    virtual int getIDByXMLAttribute(const CKLXmlElement& element, const char* attribute) const;

private:
    // Adds each condition of a condition element to `add` and returns the list type.
    template <class Add>
    _ES_CONDITIONJUDGMENTPROCLISTTYPE readConditions(const CKLXmlElement& element, Add add) const;
    // A child that may stand once under its parent: a second one is refused.
    void once(bool& seen, const CKLXmlElement& child, const CKLXmlElement& parent) const;
    CKLString requiredText(const CKLXmlElement& element, const char* attribute) const;
    [[noreturn]] void invalidDefinition(const char* format, ...) const __attribute__((format(printf, 2, 3)));

    CKLXmlDocument m_document;
    int m_startScreenID = ES_INVALID_ID;
    int m_baseSequenceID = ES_INVALID_ID;
    std::map<CKLString, int> m_setupSequences;
    std::vector<int> m_stepOrder;
    std::map<int, CKLString> m_stepNames;
    std::map<int, const CKLXmlElement*> m_sequences;
};
