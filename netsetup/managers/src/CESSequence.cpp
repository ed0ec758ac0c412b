#include <netsetup/managers/CESSequence.h>

#include <netsetup/core/CKLDebugLogger.h>
#include <netsetup/core/EKLException.h>
#include <netsetup/core/IKLStream.h>
#include <netsetup/managers/IESManagerIF.h>
#include <netsetup/xml-script/CKLXMLUtility.h>
#include <netsetup/xml-script/CKLXmlElement.h>
#include <netsetup/xml-script/CKLXmlNodeList.h>

#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

std::string g_namespaceHost = "schemas.norvo.example";
const char* const kDefinitionPath = "/Linkmere/EasyApplicationFramework/SequenceDefinition/1-0";

// The child elements of the format under `parent`, in document order; others are skipped.
std::vector<const CKLXmlElement*> children(const CKLXmlElement& parent)
{
    std::vector<const CKLXmlElement*> out;
    const CKLString uri = CESSequence::DefinitionNamespace();
    const CKLXmlNodeList* list = parent.GetChildNodes();
    if (!list)
        return out;
    for (int i = 0; i < list->GetCount(); ++i) {
        IKLXmlNode* node = list->Item(i);
        if (!node || node->GetNodeType() != 1)
            continue;
        auto* element = static_cast<const CKLXmlElement*>(node);
        if (element->GetNamespaceURI().CompareNoCase(uri) == 0)
            out.push_back(element);
    }
    return out;
}

bool named(const CKLXmlElement& element, const char* name) { return element.GetLocalName().Compare(name) == 0; }

} // namespace

void CESSequence::SetNamespaceHost(const char* host) { g_namespaceHost = host ? host : ""; }

CKLString CESSequence::DefinitionNamespace() { return CKLString(("http://" + g_namespaceHost + kDefinitionPath).c_str()); }

CESSequence::~CESSequence() { clearSequenceInfo(); }

void CESSequence::invalidDefinition(const char* format, ...) const
{
    va_list arguments;
    va_start(arguments, format);
    char buffer[2048];
    std::vsnprintf(buffer, sizeof buffer, format, arguments);
    va_end(arguments);
    ESWriteError(m_logger, "%s", buffer);
    throw ES_RESULT_INVALID_DEFINITION;
}

void CESSequence::once(bool& seen, const CKLXmlElement& child, const CKLXmlElement& parent) const
{
    if (seen)
        invalidDefinition("ESSV205:[Error] Plural \"%s\" elements are defined. This element must not define a "
                          "plural number in \"%s\" element. ",
                          static_cast<const char*>(child.GetNodeName()), static_cast<const char*>(parent.GetNodeName()));
    seen = true;
}

void CESSequence::clearSequenceInfo()
{
    clearSequence();
    m_document.Clear();
    m_startScreenID = ES_INVALID_ID;
    m_baseSequenceID = ES_INVALID_ID;
    m_setupSequences.clear();
    m_stepOrder.clear();
    m_stepNames.clear();
    m_sequences.clear();
}

_ES_RESULT CESSequence::CreateBaseSequence()
{
    ESWriteProgress(m_logger, "+ CreateBaseSequence().");
    _ES_RESULT result = ES_RESULT_FAILED;
    try {
        clearSequenceInfo();
        loadSequenceDefinitionFile();
        analyzeSequenceDefinitionDocument();
        createStepInfoList();
        createScreenInfoListByXMLElement(ES_SEQUENCE_TYPE_BASE, m_baseSequenceID);
        m_pStartScreenInfo = GetScreenInfo(m_startScreenID);
        if (!m_pStartScreenInfo) {
            ESWriteError(m_logger,
                         "ESSV301:[Error] An unexpected error occurred. Cannot continue processing. Inside information "
                         "is invalid. Function=\"%s\". m_pStartScreenInfo=\"NULL\".",
                         "CESSequence::CreateBaseSequence()");
            throw ES_RESULT_INCONSISTENT;
        }
        m_pCurrentScreenInfo = m_pStartScreenInfo;
        result = ES_RESULT_SUCCESS;
    } catch (EKLException* exception) {
        if (exception)
            exception->Destroy();
    } catch (...) {
    }
    if (result != ES_RESULT_SUCCESS) {
        // Never leave the engine pointing into screens of a half-built sequence.
        m_pStartScreenInfo = nullptr;
        m_pCurrentScreenInfo = nullptr;
    }
    ESWriteProgress(m_logger, "- CreateBaseSequence(). Result=\"%d\".", result);
    return result;
}

void CESSequence::loadSequenceDefinitionFile()
{
    if (!m_pManager) {
        ESWriteError(m_logger,
                     "ESSV301:[Error] An unexpected error occurred. Cannot continue processing. Inside information is "
                     "invalid. Function=\"%s\". m_pManager=\"NULL\".",
                     "CESSequence::loadSequenceDefinitionFile()");
        throw ES_RESULT_MISSING_OBJECT;
    }
    IKLStream* stream = nullptr;
    try {
        stream = m_pManager->CreateSequenceInfoStream(m_infoMap);
        if (!stream)
            throw ES_RESULT_NO_MEMORY;
    } catch (...) {
        ESWriteError(m_logger, "ESSV103:[Error] Failed in the reading of the sequence definition file. FilePath:\"%s\".",
                     "Unknown");
        throw;
    }
    const CKLString path = stream->GetStreamName();
    try {
        m_document.Load(*stream);
    } catch (...) {
        stream->Destroy();
        ESWriteError(m_logger, "ESSV201:[Error] Failed in the analysis of the XML document. FilePath:\"%s\".",
                     static_cast<const char*>(path));
        throw;
    }
    stream->Destroy();
    ESWriteProgress(m_logger, "  # Completed:Load sequance XML file. FilePath:\"%s\".", static_cast<const char*>(path));
}

void CESSequence::analyzeSequenceDefinitionDocument()
{
    if (!CKLXMLUtility::ValidateXMLDeclaration(m_document))
        invalidDefinition("ESSV202:[Error] XML Declaration [version=\"%s\", encoding=\"%s\"] is invalid. Must set "
                          "\"1.0\" in a version attribute. Must set \"utf-8\" in an encoding attribute.",
                          static_cast<const char*>(m_document.GetVersion()),
                          static_cast<const char*>(m_document.GetEncoding()));
    const CKLXmlElement* root = m_document.GetRootElement();
    if (!root) {
        ESWriteError(m_logger,
                     "ESSV301:[Error] An unexpected error occurred. Cannot continue processing. Inside information is "
                     "invalid. Function=\"%s\". pRootElement=\"NULL\".",
                     "CESSequence::analyzeSequenceDefinitionDocument()");
        throw ES_RESULT_INCONSISTENT;
    }
    if (!CKLXMLUtility::ValidateXMLElement(*root, "SequenceDefinition", DefinitionNamespace()))
        invalidDefinition("ESSV203:[Error] Root element is invalid. Must be the \"%s\" element. Root element "
                          "[name=\"%s\", namespace URI=\"%s\"].",
                          "SequenceDefinition", static_cast<const char*>(root->GetNodeName()),
                          static_cast<const char*>(root->GetNamespaceURI()));
    analyzeSequenceDefinitionElement(*root);
    ESWriteProgress(m_logger, "  # Completed:Analyze sequance XML file.");
}

void CESSequence::analyzeSequenceDefinitionElement(const CKLXmlElement& root)
{
    static const char* const kNames[] = {"StartScreen", "BaseSequence", "SetupSequenceList", "StepInfoList",
                                         "SequenceList"};
    bool seen[5] = {};
    const CKLString rootName = root.GetNodeName();
    for (const CKLXmlElement* child : children(root)) {
        for (int i = 0; i < 5; ++i) {
            if (!named(*child, kNames[i]))
                continue;
            if (seen[i])
                invalidDefinition("ESSV205:[Error] Plural \"%s\" elements are defined. This element must not define a "
                                  "plural number in \"%s\" element.",
                                  static_cast<const char*>(child->GetNodeName()), static_cast<const char*>(rootName));
            seen[i] = true;
            const char* childName = nullptr;
            bool empty = false;
            switch (i) {
            case 0: m_startScreenID = getIDByXMLAttribute(*child, "screenID"); break;
            case 1: m_baseSequenceID = getIDByXMLAttribute(*child, "sequenceID"); break;
            case 2:
                for (const CKLXmlElement* entry : children(*child))
                    if (named(*entry, "SetupSequence"))
                        analyzeSetupSequenceElement(*entry);
                childName = "SetupSequence";
                empty = m_setupSequences.empty();
                break;
            case 3:
                for (const CKLXmlElement* entry : children(*child))
                    if (named(*entry, "StepInfo"))
                        analyzeStepInfoElement(*entry);
                childName = "StepInfo";
                empty = m_stepOrder.empty();
                break;
            default:
                for (const CKLXmlElement* entry : children(*child))
                    if (named(*entry, "Sequence"))
                        analyzeSequenceElement(*entry);
                childName = "Sequence";
                empty = m_sequences.empty();
                break;
            }
            if (childName && empty)
                invalidDefinition("ESSV204:[Error] \"%s\" element is not defined. You must define it as a child "
                                  "element of the \"%s\" element.",
                                  childName, static_cast<const char*>(child->GetNodeName()));
        }
    }
    bool missing = false;
    for (int i = 0; i < 5; ++i) {
        if (seen[i])
            continue;
        missing = true;
        ESWriteError(m_logger,
                     "ESSV204:[Error] \"%s\" element is not defined. You must define it as a child element of the \"%s\" "
                     "element.",
                     kNames[i], static_cast<const char*>(rootName));
    }
    if (missing)
        throw ES_RESULT_INVALID_DEFINITION;
}

CKLString CESSequence::requiredText(const CKLXmlElement& element, const char* attribute) const
{
    CKLString text = element.GetAttribute(attribute);
    if (text.GetLength() == 0)
        invalidDefinition("ESSV207:[Error] \"%s\" attribute is not defined or blank. You must define it as an "
                          "attribute of the \"%s\" element. ",
                          attribute, static_cast<const char*>(element.GetNodeName()));
    return text;
}

int CESSequence::getIDByXMLAttribute(const CKLXmlElement& element, const char* attribute) const
{
    const CKLString text = requiredText(element, attribute);
    // Digits only, and no more than a signed 32-bit value holds: a longer run would wrap onto
    // another screen's ID.
    int64_t value = 0;
    for (int i = 0; i < text.GetLength(); ++i) {
        const char c = text[i];
        if (c < '0' || c > '9' || (value = value * 10 + (c - '0')) > INT32_MAX)
            invalidDefinition("ESSV210:[Error] The value [value=\"%s\"] of the \"%s\" attribute in the \"%s\" element "
                              "is invalid ID. You must set an integer value in this attribute. ",
                              static_cast<const char*>(text), attribute,
                              static_cast<const char*>(element.GetNodeName()));
    }
    return static_cast<int>(value);
}

void CESSequence::analyzeSetupSequenceElement(const CKLXmlElement& element)
{
    const CKLString family = requiredText(element, "deviceFamily");
    const int id = getIDByXMLAttribute(element, "sequenceID");
    if (m_setupSequences.count(family))
        invalidDefinition("ESSV209:[Error] The value [value=\"%s\"] of the \"%s\" attribute in the \"%s\" element "
                          "conflicts. You must set a unique value in this attribute.",
                          static_cast<const char*>(family), "deviceFamily",
                          static_cast<const char*>(element.GetNodeName()));
    m_setupSequences[family] = id;
}

void CESSequence::analyzeStepInfoElement(const CKLXmlElement& element)
{
    const int id = getIDByXMLAttribute(element, "id");
    if (m_stepNames.count(id))
        invalidDefinition("ESSV209:[Error] The value [value=\"%d\"] of the \"%s\" attribute in the \"%s\" element "
                          "conflicts. You must set a unique value in this attribute.",
                          id, "id", static_cast<const char*>(element.GetNodeName()));
    m_stepOrder.push_back(id);
    m_stepNames[id] = element.GetAttribute("name");
}

void CESSequence::analyzeSequenceElement(const CKLXmlElement& element)
{
    const int id = getIDByXMLAttribute(element, "id");
    if (m_sequences.count(id))
        invalidDefinition("ESSV209:[Error] The value [value=\"%d\"] of the \"%s\" attribute in the \"%s\" element "
                          "conflicts. You must set a unique value in this attribute. ",
                          id, "id", static_cast<const char*>(element.GetNodeName()));
    m_sequences[id] = &element;
}

void CESSequence::createStepInfoList()
{
    for (int id : m_stepOrder)
        addStepInfo(id, m_stepNames.at(id));
}

void CESSequence::createScreenInfoListByXMLElement(_ES_SEQUENCE_TYPE type, int sequenceID)
{
    const char* function = "CESSequence::createScreenInfoListByXMLElement()";
    auto found = m_sequences.find(sequenceID);
    if (found == m_sequences.end()) {
        ESWriteError(m_logger, "ESSV304:[Error] Information \"%s(%d)\" is not found. Cannot continue processing. Function=\"%s\".",
                     "SequenceID", sequenceID, function);
        throw ES_RESULT_INVALID_PARAMETER;
    }
    removeScreenInfoList(type);
    for (const CKLXmlElement* child : children(*found->second))
        if (named(*child, "ScreenInfo"))
            createScreenInfoByXMLElement(type, *child);
}

void CESSequence::createScreenInfoByXMLElement(_ES_SEQUENCE_TYPE type, const CKLXmlElement& element)
{
    const int id = getIDByXMLAttribute(element, "id");
    const CKLString name = element.GetAttribute("name");
    const int step = getIDByXMLAttribute(element, "relatedStepID");
    if (GetScreenInfo(id))
        invalidDefinition("ESSV209:[Error] The value [value=\"%d\"] of the \"%s\" attribute in the \"%s\" element "
                          "conflicts. You must set a unique value in this attribute. ",
                          id, "id", static_cast<const char*>(element.GetNodeName()));
    IESScreenInfoIF* screen = addScreenInfo(type, id, name, step);
    bool enter = false, leave = false, events = false;
    for (const CKLXmlElement* child : children(element)) {
        bool* seen = named(*child, "OnEnterScreenProc") ? &enter
                     : named(*child, "OnLeaveScreenProc") ? &leave
                     : named(*child, "ScreenEventList")   ? &events
                                                          : nullptr;
        if (!seen)
            continue;
        once(*seen, *child, element);
        if (seen == &events) {
            for (const CKLXmlElement* entry : children(*child))
                if (named(*entry, "ScreenEvent"))
                    createScreenEventByXMLElement(*screen, *entry);
            continue;
        }
        const CKLString procName = requiredText(*child, "name");
        const char* type = seen == &enter ? "PESOnEnterScreenProc" : "PESOnLeaveScreenProc";
        if (m_pProvider && seen == &enter) {
            if (auto proc = m_pProvider->GetOnEnterScreenProc(procName, m_pManager, m_infoMap)) {
                screen->SetOnEnterScreenProc(procName, proc);
                continue;
            }
        } else if (m_pProvider) {
            if (auto proc = m_pProvider->GetOnLeaveScreenProc(procName, m_pManager, m_infoMap)) {
                screen->SetOnLeaveScreenProc(procName, proc);
                continue;
            }
        }
        invalidDefinition("ESSV212:[Error] The value [value=\"%s\"] of the \"name\" attribute in the \"%s\" element is "
                          "invalid. Callback function \"%s\" [type=\"%s\"] is not found. ",
                          static_cast<const char*>(procName), static_cast<const char*>(child->GetNodeName()),
                          static_cast<const char*>(procName), type);
    }
}

template <class Add>
_ES_CONDITIONJUDGMENTPROCLISTTYPE CESSequence::readConditions(const CKLXmlElement& element, Add add) const
{
    _ES_CONDITIONJUDGMENTPROCLISTTYPE type = ES_CONDITIONJUDGMENTPROCLISTTYPE_AND;
    if (element.GetAttributeNode("judgmentType")) {
        const CKLString text = element.GetAttribute("judgmentType");
        if (text.Compare("OR") == 0)
            type = ES_CONDITIONJUDGMENTPROCLISTTYPE_OR;
        else if (text.Compare("AND") != 0)
            invalidDefinition("ESSV211:[Error] The value [value=\"%s\"] of the \"%s\" attribute in the \"%s\" element "
                              "is invalid. You must set \"AND\" or \"OR\" in this attribute. ",
                              static_cast<const char*>(text), "judgmentType",
                              static_cast<const char*>(element.GetNodeName()));
    }
    for (const CKLXmlElement* child : children(element)) {
        if (!named(*child, "ConditionJudgmentProc"))
            continue;
        const CKLString name = requiredText(*child, "name");
        const bool notFlag = child->GetAttributeBooleanValue("notFlag", false);
        PESConditionJudgmentProc proc =
            m_pProvider ? m_pProvider->GetConditionJudgmentProc(name, m_pManager, m_infoMap) : nullptr;
        if (!proc)
            invalidDefinition("ESSV212:[Error] The value [value=\"%s\"] of the \"name\" attribute in the \"%s\" element "
                              "is invalid. Callback function \"%s\" [type=\"%s\"] is not found. ",
                              static_cast<const char*>(name), static_cast<const char*>(child->GetNodeName()),
                              static_cast<const char*>(name), "PESConditionJudgmentProc");
        add(name, proc, notFlag);
    }
    return type;
}

void CESSequence::createScreenEventByXMLElement(IESScreenInfoIF& screen, const CKLXmlElement& element)
{
    const int id = getIDByXMLAttribute(element, "id");
    const CKLString name = element.GetAttribute("name");
    if (screen.GetScreenEvent(id))
        invalidDefinition("ESSV209:[Error] The value [value=\"%d\"] of the \"%s\" attribute in the \"%s\" element "
                          "conflicts. You must set a unique value in this attribute. ",
                          id, "id", static_cast<const char*>(element.GetNodeName()));
    auto* created = new CESScreenEvent(name, id);
    created->SetDebugLogger(m_logger);
    IESScreenEventIF* event = nullptr;
    try {
        event = screen.AddScreenEvent(created);
    } catch (...) {
        created->Destroy();
        throw;
    }
    bool condition = false, transitions = false;
    for (const CKLXmlElement* child : children(element)) {
        bool* seen = named(*child, "ActiveEventCondition")       ? &condition
                     : named(*child, "ScreenTransitionInfoList") ? &transitions
                                                                 : nullptr;
        if (!seen)
            continue;
        once(*seen, *child, element);
        if (seen == &condition) {
            event->SetActiveEventJudgmentProcListType(
                readConditions(*child, [&](const CKLString& n, PESConditionJudgmentProc p, bool notFlag) {
                    event->AddActiveEventJudgmentProc(n, p, notFlag, m_pManager);
                }));
        } else {
            for (const CKLXmlElement* entry : children(*child))
                if (named(*entry, "ScreenTransitionInfo"))
                    createScreenTransitionInfoByXMLElement(*event, *entry);
        }
    }
}

void CESSequence::createScreenTransitionInfoByXMLElement(IESScreenEventIF& event, const CKLXmlElement& element)
{
    const int next = getIDByXMLAttribute(element, "nextScreenID");
    auto* created = new CESScreenTransitionInfo(element.GetAttribute("name"), next,
                                                element.GetAttributeBooleanValue("excludeBaseSequenceValidation", false));
    created->SetDebugLogger(m_logger);
    IESScreenTransitionInfoIF* transition = event.AddScreenTransitionInfo(created);
    bool condition = false, procs = false;
    for (const CKLXmlElement* child : children(element)) {
        bool* seen = named(*child, "ScreenTransitionCondition")    ? &condition
                     : named(*child, "OnScreenTransitionProcList") ? &procs
                                                                   : nullptr;
        if (!seen)
            continue;
        once(*seen, *child, element);
        if (seen == &condition) {
            transition->SetScreenTransitionJudgmentProcListType(
                readConditions(*child, [&](const CKLString& n, PESConditionJudgmentProc p, bool notFlag) {
                    transition->AddScreenTransitionJudgmentProc(n, p, notFlag, m_pManager);
                }));
            continue;
        }
        for (const CKLXmlElement* entry : children(*child)) {
            if (!named(*entry, "OnScreenTransitionProc"))
                continue;
            const CKLString name = requiredText(*entry, "name");
            PESOnScreenTransitionProc proc =
                m_pProvider ? m_pProvider->GetOnScreenTransitionProc(name, m_pManager, m_infoMap) : nullptr;
            if (!proc)
                invalidDefinition("ESSV212:[Error] The value [value=\"%s\"] of the \"name\" attribute in the \"%s\" "
                                  "element is invalid. Callback function \"%s\" [type=\"%s\"] is not found. ",
                                  static_cast<const char*>(name), static_cast<const char*>(entry->GetNodeName()),
                                  static_cast<const char*>(name), "PESOnScreenTransitionProc");
            transition->AddOnScreenTransitionProc(name, proc, entry->GetAttribute("param"));
        }
    }
}

_ES_RESULT CESSequence::ConnectSetupSequence(const char* deviceFamily)
{
    ESWriteProgress(m_logger, "+ ConnectSetupSequence(). szDeviceFamily=\"%s\".", deviceFamily ? deviceFamily : "");
    _ES_RESULT result = ES_RESULT_FAILED;
    try {
        // The manager learns why a connection failed from the last error alone.
        setLastError(ES_ERROR_NOT_COMPLETED);
        DisconnectSetupSequence();
        auto found = m_setupSequences.find(CKLString(deviceFamily ? deviceFamily : ""));
        if (found == m_setupSequences.end())
            found = m_setupSequences.find(CKLString("default"));
        if (found == m_setupSequences.end()) {
            setLastError(ES_ERROR_INFORMATION_NOT_FOUND);
            ESWriteError(m_logger,
                         "ESSV304:[Error] Information \"%s(%s)\" is not found. Cannot continue processing. Function=\"%s\".",
                         "DeviceFamily", deviceFamily ? deviceFamily : "", "CESSequence::ConnectSetupSequence()");
            throw ES_RESULT_INVALID_PARAMETER;
        }
        createScreenInfoListByXMLElement(ES_SEQUENCE_TYPE_SETUP, found->second);
        setLastError(ES_ERROR_NONE);
        result = ES_RESULT_SUCCESS;
    } catch (EKLException* exception) {
        if (exception)
            exception->Destroy();
    } catch (...) {
    }
    if (result != ES_RESULT_SUCCESS) {
        // A half-built setup sequence goes again, so nothing points into it.
        try {
            DisconnectSetupSequence();
        } catch (...) {
        }
    }
    ESWriteProgress(m_logger, "- ConnectSetupSequence(). Result=\"%d\".", result);
    return result;
}

void CESSequence::DisconnectSetupSequence()
{
    if (m_pCurrentScreenInfo) {
        auto found = m_screenTable.find(m_pCurrentScreenInfo->GetScreenID());
        if (found != m_screenTable.end() && found->second.type == ES_SEQUENCE_TYPE_SETUP)
            m_pCurrentScreenInfo = m_pStartScreenInfo;
    }
    removeScreenInfoList(ES_SEQUENCE_TYPE_SETUP);
}
