// String manager.
#include <netsetup/managers/CHBKStringManager.h>

#include <netsetup/core/CKLFileStream.h>
#include <netsetup/core/CKLFileUtility.h>
#include <netsetup/core/CKLThreadSync.h>
#include <netsetup/managers/IHBKFacadeIF.h>
#include <netsetup/managers/KLHBKResult.h>
#include <netsetup/xml-script/CKLXmlDocument.h>

CHBKStringManager::~CHBKStringManager()
{
    try {
        Terminate();
    } catch (...) {
        KLHBKSwallowCurrentException();
    }
}

void CHBKStringManager::Initialize(IHBKFacadeIF* facade, const char*, const CKLXmlElement* element)
{
    try {
        Terminate();
        CKLThreadLock lock(getAccessSyncObject());
        if (!lock.Lock())
            return;
        setFW(facade);
        if (element)
            analyzeStringManagerElement(element);
        setInitialize(true);
    } catch (...) {
        KLHBKTranslateCurrentException("HBKStringManager", __LINE__);
    }
}

void CHBKStringManager::Terminate()
{
    try {
        CKLThreadLock lock(getAccessSyncObject());
        if (!lock.Lock())
            return;
        m_localize.SetRootPath("");
        setInitialize(false);
    } catch (...) {
        KLHBKTranslateCurrentException("HBKStringManager", __LINE__);
    }
}

CKLString CHBKStringManager::GetString(const char* key) const
{
    CKLString text = m_table.GetString(key);
    text.Replace("\\n", "\n");
    return text;
}

void CHBKStringManager::analyzeStringManagerElement(const CKLXmlElement* element)
{
    if (!element)
        throw KLHBK_RESULT_INVALID_PARAMETER;
    const CKLXmlElement* info = element->GetFirstElementByTagName("StringInfo");
    const CKLXmlElement* list = info ? info->GetFirstElementByTagName("FileList") : nullptr;
    if (!list)
        return;
    CKLString basePath;
    KLXmlFileInfoList files;
    analyzeFileList(list, basePath, files);
    if (!files.empty())
        LoadStringTable(basePath, &files);
}

void CHBKStringManager::LoadStringTable(const char* basePath, const KLXmlFileInfoList* files)
{
    if (!basePath || !files)
        throw KLHBK_RESULT_INVALID_PARAMETER;
    m_localize.SetRootPath(basePath);
    m_localize.SetDefaultFolder("Default");
    const CKLString& languages = getFW()->GetAcceptLang();
    if (languages.GetLength() > 0)
        m_localize.SetAcceptLang(languages, false);
    for (const _KL_XML_FILEINFO& file : *files) {
        CKLString path = m_localize.GetLocalizePath(file.name);
        if (!CKLFileUtility::IsExist(path, KLFU_EXIST_FILE) || file.format.CompareNoCase("xml") != 0)
            continue;
        CKLFileStream stream;
        stream.SetFilePath(path);
        CKLXmlDocument document;
        document.Load(stream);
        m_table.Analyzes(&document);
    }
}
