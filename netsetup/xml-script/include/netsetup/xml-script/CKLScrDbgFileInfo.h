// Debug information of one script source: its lines, break points and the last error met.
#pragma once

#include <netsetup/core/CKLLockableObject.h>
#include <netsetup/core/CKLString.h>
#include <netsetup/core/TKLStringKeyCollection.h>

#include <list>
#include <map>

// Keeps a lockable record per script source, and a string-keyed collection that makes and deletes
// such records through its own hooks. Break points are keyed by line number, and the last error is
// read back as a text and a line. The inline members take no lock themselves.
class EKLException;
class IKLStream;

class CKLScrDbgFileInfo : public CKLLockableObject {
public:
    CKLScrDbgFileInfo();
    ~CKLScrDbgFileInfo() override;
    CKLScrDbgFileInfo& operator=(const CKLScrDbgFileInfo& other);

    void SetScriptName(const char* name);
    const CKLString& GetScriptName() const { return m_scriptName; }
    void Load(IKLStream& stream);
    bool IsBreakPoint(unsigned int line);
    void SetBreakPoint(unsigned int line) { m_breakPoints[line] = true; }
    void SetException(const EKLException* exception);
    const CKLString& GetLastErrorText() const { return m_errorText; }
    unsigned int GetLastErrorLine() const { return m_errorLine; }
    const std::list<CKLString>& GetLines() const { return m_lines; }

private:
    CKLString m_scriptName;
    CKLString m_errorText;
    uint32_t m_errorLine;
    std::list<CKLString> m_lines;
    std::map<uint32_t, bool> m_breakPoints;
};

class CKLScrDbgFileInfoCollection
    : public TKLStringKeyCollection<CKLScrDbgFileInfo, TKLObjectListIterator<CKLScrDbgFileInfo>,
                                    TKLObjectListConstIterator<CKLScrDbgFileInfo>> {
public:
    // Once this destructor ends, a virtual call from the base no longer reaches the onDelete
    // below, so elements that need it must be released before then.
    ~CKLScrDbgFileInfoCollection() override;
    CKLScrDbgFileInfo* onNew(const CKLString& key) override;
    void onDelete(CKLScrDbgFileInfo* element) override;
};
