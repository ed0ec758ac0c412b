// Script collections, debug information and the debugger hooks.
#include <netsetup/xml-script/CKLScriptCollection.h>

#include <netsetup/core/CKLByteArray.h>
#include <netsetup/core/IKLStream.h>
#include <netsetup/xml-script/CKLScript.h>
#include <netsetup/xml-script/CKLScriptDebugger.h>
#include <netsetup/xml-script/EKLScriptCompileException.h>
#include <netsetup/xml-script/EKLScriptException.h>

#include <new>

CKLScriptCollection::CKLScriptCollection() = default;

CKLScriptCollection::~CKLScriptCollection()
{
    // Done in this destructor because, once it has ended, a virtual call no longer reaches the
    // onDelete of this class.
    RemoveAll();
}

const CKLString& CKLScriptCollection::GetFilePath() const { return m_filePath; }
void CKLScriptCollection::SetFilePath(const char* path) { m_filePath = path ? path : ""; }

// A failed allocation is thrown here, so Store can use what it gets from Add without a null test.
CKLScript* CKLScriptCollection::onNew(const CKLString&)
{
    CKLScript* script = new (std::nothrow) CKLScript();
    if (!script)
        throw new EKLMemoryAllocException("KLScript", "KLScriptCollection", __LINE__);
    return script;
}

void CKLScriptCollection::onDelete(CKLScript* script)
{
    delete script;
}

// The collection's script takes over the image. A script already stored under the name is kept as
// an object and gets the new code, so pointers to it remain valid while pointers into its old
// image do not. If the image is refused, the entry stays in the collection without usable code.
void CKLScriptCollection::Store(const char* name, unsigned char* image, unsigned int size)
{
    CKLScript* script = GetAt(name);
    if (!script)
        script = Add(name);
    script->SetBinaryCode(image, size, false);
}

// Returns null for an unknown name. The script still belongs to the collection.
CKLScript* CKLScriptCollection::FindScript(const CKLString& name) const
{
    auto found = m_map.find(name);
    return found == m_map.end() ? nullptr : found->second;
}

// ---- debug information

CKLScrDbgFileInfo::CKLScrDbgFileInfo() : m_errorLine(0) {}
CKLScrDbgFileInfo::~CKLScrDbgFileInfo() = default;

CKLScrDbgFileInfo& CKLScrDbgFileInfo::operator=(const CKLScrDbgFileInfo& other)
{
    if (&other == this)
        return *this;
    m_scriptName = other.m_scriptName;
    m_errorText = other.m_errorText;
    m_errorLine = other.m_errorLine;
    m_lines = other.m_lines;
    m_breakPoints = other.m_breakPoints;
    return *this;
}

void CKLScrDbgFileInfo::SetScriptName(const char* name) { m_scriptName = name ? name : ""; }

// Splits the source into lines in the same way as the compiler counts them: "\r\n", a single "\r"
// and a single "\n" each end one line. The line numbers of the debug information and of the
// compiled code thus match.
void CKLScrDbgFileInfo::Load(IKLStream& stream)
{
    if (!Lock())
        return;
    // Cleared before reading, so a failed read leaves no lines of an earlier source.
    m_lines.clear();
    CKLByteArray bytes;
    try {
        bytes.ReadAll(&stream);
    } catch (...) {
        // The lock has no guard object, so every way out after it was taken has to release it.
        Unlock();
        throw;
    }
    const unsigned char* p = bytes.GetBuffer();
    int length = bytes.GetDataLength();
    int start = 0;
    if (length >= 3 && p[0] == 0xEF && p[1] == 0xBB && p[2] == 0xBF)
        start = 3;
    CKLString line;
    // Runs one step past the data, so that the last line is stored without a line break after it.
    // The end is tested before p[i] is read. "a\n" gives two lines, "a" and an empty one.
    for (int i = start; i <= length; ++i) {
        if (i == length || p[i] == '\n' || p[i] == '\r') {
            line.Replace("\t", "    ");
            m_lines.push_back(line);
            line = "";
            if (i < length && p[i] == '\r' && i + 1 < length && p[i + 1] == '\n')
                ++i;
            continue;
        }
        line.Append(p + i, 1);
    }
    Unlock();
}

bool CKLScrDbgFileInfo::IsBreakPoint(unsigned int line)
{
    if (!Lock())
        return false;
    bool found = m_breakPoints.count(line) > 0;
    Unlock();
    return found;
}

// Copies the text and line out of the exception, which stays the caller's. An exception of neither
// script type leaves the line at 0.
void CKLScrDbgFileInfo::SetException(const EKLException* exception)
{
    if (!exception || !Lock())
        return;
    m_errorText = exception->ToTraceString();
    m_errorLine = 0;
    if (auto* run = dynamic_cast<const EKLScriptException*>(exception))
        m_errorLine = run->GetScriptLineNo();
    else if (auto* compile = dynamic_cast<const EKLScriptCompileException*>(exception))
        m_errorLine = static_cast<uint32_t>(compile->GetScriptLineNo());
    Unlock();
}

CKLScrDbgFileInfoCollection::~CKLScrDbgFileInfoCollection()
{
    RemoveAll();
}

CKLScrDbgFileInfo* CKLScrDbgFileInfoCollection::onNew(const CKLString& key)
{
    CKLScrDbgFileInfo* info = new (std::nothrow) CKLScrDbgFileInfo();
    // Returns null when the allocation fails, unlike onNew of the script collection.
    if (info)
        info->SetScriptName(key);
    return info;
}

void CKLScrDbgFileInfoCollection::onDelete(CKLScrDbgFileInfo* element)
{
    delete element;
}

// ---- debugger hooks

bool CKLScriptDebugger::m_bDebug = false;
IKLScriptDebuggerIF* CKLScriptDebugger::m_pDebuggerIF = nullptr;
CKLScrDbgFileInfoCollection CKLScriptDebugger::m_FileInfoCollection;

bool CKLScriptDebugger::IsDebug() { return m_bDebug; }

// Returns null when debugging is off, and the compiler takes that to mean there is nothing to
// record. Loading reads from the stream, so a caller that goes on with an open stream has to go
// back to its start.
CKLScrDbgFileInfo* CKLScriptDebugger::OpenFileInfo(const char* name, IKLStream& source)
{
    if (!m_bDebug)
        return nullptr;
    CKLScrDbgFileInfo* info = m_FileInfoCollection.GetAt(name);
    if (!info)
        info = m_FileInfoCollection.Add(name);
    try {
        info->Load(source);
    } catch (EKLException* e) {
        info->SetException(e);
        e->Destroy();
    }
    if (m_pDebuggerIF)
        m_pDebuggerIF->OnFileOpened(info);
    return info;
}

CKLScrDbgFileInfo* CKLScriptDebugger::GetFileInfo(const char* name)
{
    return m_FileInfoCollection.GetAt(name);
}

// Stops once on entering a line, not at each of its instructions. If the lines run 3, 3, 4, 3 with
// a break point on 3, it stops at the first and the last of them.
void CKLScriptDebugger::StepCode(KLSCRDBG_DEBUG_INFO& info)
{
    if (!m_bDebug || !info.fileInfo || !info.script)
        return;
    unsigned int line = info.script->CodePointerToLineNo(info.address);
    if (line == info.lastLine)
        return;
    // Stored for lines without a break point too; otherwise coming back to a line would not count
    // as entering it.
    info.lastLine = line;
    if (info.fileInfo->IsBreakPoint(line) && m_pDebuggerIF)
        m_pDebuggerIF->OnBreak(info);
}

void CKLScriptDebugger::OnException(EKLException* exception)
{
    if (m_bDebug && m_pDebuggerIF)
        m_pDebuggerIF->OnException(exception);
}
