// Manager base.
#include <netsetup/managers/CHBKManagerBase.h>

#include <netsetup/core/EKLException.h>
#include <netsetup/managers/IHBKFacadeIF.h>
#include <netsetup/managers/KLHBKResult.h>
#include <netsetup/xml-script/CKLXmlElement.h>
#include <netsetup/xml-script/CKLXmlNodeList.h>

void CHBKManagerBase::setFW(IHBKFacadeIF* facade)
{
    if (!facade)
        KL_THROW(EKLUnexpectedException, "KLHBK", "HBKManagerBase");
    m_facade = facade;
}

IHBKFacadeIF* CHBKManagerBase::getFW() const
{
    if (!m_facade)
        throw KLHBK_RESULT_NOT_INITIALIZED;
    return m_facade;
}

void CHBKManagerBase::analyzeFileList(const CKLXmlElement* element, CKLString& basePath,
                                      KLXmlFileInfoList& files) const
{
    try {
        if (!element || element->GetNodeName() != "FileList")
            return;
        basePath = getFW()->GetPathString(element->GetAttribute("basePath"));
        const CKLXmlNodeList* children = element->GetChildNodes();
        for (CKLXmlNodeConstIterator it = children->ConstIterator(); !it.IsDone(); it.Next()) {
            const IKLXmlNode* node = it.Current();
            if (!node || node->GetNodeType() != KL_XML_ELEMENT_NODE)
                continue;
            const auto& child = static_cast<const CKLXmlElement&>(*node);
            files.push_back({child.GetAttribute("name"), child.GetAttribute("format")});
        }
    } catch (...) {
        KLHBKTranslateCurrentException("HBKManagerBase", __LINE__);
    }
}
