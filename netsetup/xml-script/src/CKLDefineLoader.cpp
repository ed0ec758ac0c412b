// The definition loader: container reading, file lists, the container writer and the generators.
#include <netsetup/xml-script/CKLDefineLoader.h>

#include <netsetup/core/CKLFileStream.h>
#include <netsetup/core/CKLFileUtility.h>
#include <netsetup/core/CKLLocalizeUtility.h>
#include <netsetup/core/CKLMemoryStream.h>
#include <netsetup/xml-script/CKLScriptCompiler.h>
#include <netsetup/xml-script/CKLXmlAttribute.h>
#include <netsetup/xml-script/CKLXmlDocument.h>
#include <netsetup/xml-script/CKLXmlText.h>
#include <netsetup/xml-script/EKLDefineFormatException.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>
#include <vector>

#define KL_CM_TAG "KLCMApi"
#define KL_CM_FILE "KLDefineLoader"

namespace {

const int kHeaderSize = 64;
const int kSectionHeaderSize = 16;

std::vector<unsigned char> readWhole(IKLStream& stream)
{
    std::vector<unsigned char> bytes;
    unsigned char chunk[4096];
    for (;;) {
        int n = stream.Read(chunk, sizeof chunk);
        if (n <= 0)
            break;
        bytes.insert(bytes.end(), chunk, chunk + n);
    }
    return bytes;
}

} // namespace

EKLDefineFormatException::EKLDefineFormatException(const char* logTag, const char* fileName, int line,
                                                   const char* tagName, const char* attributeName)
    : EKLException(logTag, fileName, line), m_tagName(tagName ? tagName : ""),
      m_attributeName(attributeName ? attributeName : "")
{
}

CKLString EKLDefineFormatException::GetClassName() const { return CKLString("EKLDefineFormatException"); }

CKLString EKLDefineFormatException::ToTraceString() const
{
    CKLString trace("EKLDefineFormatException: Tag name=");
    trace += m_tagName;
    trace += ": Attribute name=";
    trace += m_attributeName;
    return trace;
}

CKLString CKLDefineLoader::CKLDefineStringTable::GetString(uint16_t index) const
{
    auto found = find(index);
    if (found == end())
        m_owner->formatError(__LINE__);
    // Entries are terminated in place: the byte after each was a length byte, zeroed when read.
    return CKLString(reinterpret_cast<const char*>(found->second));
}

CKLDefineLoader::CKLDefineLoader() = default;

CKLDefineLoader::~CKLDefineLoader()
{
    Clear();
}

void CKLDefineLoader::formatError(int line) const
{
    throw new EKLIOException(KL_CM_TAG, KL_CM_FILE, line, m_filePath, 0);
}

CKLXmlDocument* CKLDefineLoader::GetDocument(const char* name, bool create)
{
    CKLString key(name ? name : "");
    auto found = m_documents.find(key);
    if (found != m_documents.end())
        return found->second;
    if (!create)
        return nullptr;
    CKLXmlDocument* document = new CKLXmlDocument();
    m_documents[key] = document;
    return document;
}

CKLScriptCollection* CKLDefineLoader::GetScriptCollection() { return &m_scripts; }

void CKLDefineLoader::Clear()
{
    m_scripts.RemoveAll();
    for (auto& entry : m_documents)
        entry.second->Destroy();
    m_documents.clear();
    m_buffers.clear();
}

// ---- checks

bool CKLDefineLoader::isNameInsideTheRoot(const CKLString& name)
{
    std::string text(static_cast<const char*>(name));
    if (text.empty() || text.front() == '/' || text.find('\\') != std::string::npos)
        return false;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('/', start);
        if (end == std::string::npos)
            end = text.size();
        if (text.compare(start, end - start, "..") == 0)
            return false;
        start = end + 1;
    }
    return true;
}

bool CKLDefineLoader::isIdentifier(const CKLString& name)
{
    std::string text(static_cast<const char*>(name));
    if (text.empty() || std::isdigit(static_cast<unsigned char>(text.front())))
        return false;
    return std::all_of(text.begin(), text.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
    });
}

// ---- reading

uint8_t CKLDefineLoader::toByte(unsigned char*& position, unsigned char* end)
{
    if (position >= end)
        formatError(__LINE__);
    return *position++;
}

uint8_t CKLDefineLoader::toMarker(unsigned char*& position, unsigned char* end)
{
    if (position >= end)
        formatError(__LINE__);
    uint8_t value = *position;
    *position++ = 0;
    return value;
}

uint16_t CKLDefineLoader::toUShort(unsigned char*& position, unsigned char* end)
{
    // Like a text, a 16-bit field ends before the section's last byte, its end record.
    if (end - position <= 2)
        formatError(__LINE__);
    uint16_t value = static_cast<uint16_t>(position[0] << 8 | position[1]);
    position += 2;
    return value;
}

uint32_t CKLDefineLoader::toUInt32(unsigned char*& position, unsigned char* end)
{
    if (end - position < 4)
        formatError(__LINE__);
    uint32_t value = static_cast<uint32_t>(position[0]) << 24 | static_cast<uint32_t>(position[1]) << 16
                     | static_cast<uint32_t>(position[2]) << 8 | position[3];
    position += 4;
    return value;
}

unsigned char* CKLDefineLoader::toString(unsigned char*& position, unsigned char* end, int count)
{
    // A text always ends before the section's last byte, its end record.
    if (count < 0 || end - position <= count)
        formatError(__LINE__);
    unsigned char* text = position;
    position += count;
    return text;
}

CKLString CKLDefineLoader::toBitInvertString(const CKLString& text)
{
    std::vector<unsigned char> bytes(text.GetLength() + 1, 0);
    const unsigned char* p = reinterpret_cast<const unsigned char*>(static_cast<const char*>(text));
    for (int i = 0; i < text.GetLength(); ++i)
        bytes[i] = static_cast<unsigned char>(~p[i]);
    return CKLString(reinterpret_cast<const char*>(bytes.data()));
}

void CKLDefineLoader::Load(const char* path)
{
    KL_TRY
    {
        m_filePath = path && *path ? path : "klres200.dat";
        CKLFileStream stream;
        stream.SetFilePath(m_filePath);
        stream.SetStreamName(m_filePath);
        auto buffer = std::make_unique<CKLByteArray>();
        buffer->ReadAll(&stream);
        // Earlier containers stay: their scripts point into them.
        m_buffers.push_back(std::move(buffer));
        CKLByteArray& data = *m_buffers.back();
        if (data.GetDataLength() == 0) {
            unsigned char none = 0;
            Load(&none, 0);
            return;
        }
        Load(data.GetBuffer(), data.GetDataLength());
    }
    KL_TRANSLATE(KL_CM_TAG, KL_CM_FILE)
}

void CKLDefineLoader::Load(unsigned char* data, int length)
{
    KL_TRY
    {
        if (!data || length < 0)
            length = 0;
        unsigned char* end = data + length;
        unsigned char* position = analyzesHeader(data, end);
        while (position < end) {
            uint8_t kind = toByte(position, end);
            uint32_t sectionLength = toUInt32(position, end);
            if (end - position < kSectionHeaderSize - 5)
                formatError(__LINE__);
            position += kSectionHeaderSize - 5;
            if (static_cast<uint64_t>(end - position) < sectionLength)
                formatError(__LINE__);
            if (kind == 2)
                position = analyzesScriptData(position, sectionLength);
            else if (kind == 1)
                position = analyzesXMLData(position, sectionLength);
            else
                formatError(__LINE__);
        }
    }
    KL_TRANSLATE(KL_CM_TAG, KL_CM_FILE)
}

unsigned char* CKLDefineLoader::analyzesHeader(unsigned char* data, unsigned char* end)
{
    if (!data || end - data < kHeaderSize || std::memcmp(data, "KLCM", 4) != 0 || data[4] >= 2 || data[5] != 0)
        throw new EKLUnsupportedException(KL_CM_TAG, KL_CM_FILE, __LINE__, "analyzesHeader");
    return data + kHeaderSize;
}

unsigned char* CKLDefineLoader::analyzesScriptData(unsigned char* content, uint32_t length)
{
    CKLScript loaded;
    loaded.SetBinaryCode(content, length, true);
    if (loaded.GetFunctionName().GetLength() > 0) {
        CKLScript* script = m_scripts.Add(loaded.GetFunctionName());
        *script = loaded;
    }
    return content + length;
}

unsigned char* CKLDefineLoader::analyzesXMLData(unsigned char* content, uint32_t length)
{
    unsigned char* end = content + length;
    unsigned char* position = content;
    CKLDefineStringTable table(this);
    uint32_t index = 0;
    while (position < end) {
        uint8_t size = toMarker(position, end);
        if (size == 0)
            break;
        if (index > 0xFFFF)
            formatError(__LINE__);
        table[static_cast<uint16_t>(index++)] = toString(position, end, size);
    }
    CKLXmlDocument* document = nullptr;
    CKLXmlElement* open = nullptr;
    // Nesting as deep as a loaded document may go, no deeper: deeper trees would be walked and
    // freed by recursion without bound.
    int depth = 0;
    CKLString name, version, encoding;
    bool haveName = false, haveVersion = false, haveEncoding = false;
    auto counted = [&]() {
        uint16_t count = toUShort(position, end);
        unsigned char* text = toString(position, end, count);
        return CKLString(reinterpret_cast<const char*>(text), count, KL_CHARSET_UTF8);
    };
    while (position < end) {
        uint8_t marker = toMarker(position, end);
        switch (marker) {
        case 0x00: return position;
        case 0x01: name = counted(); haveName = true; break;
        case 0x02: version = counted(); haveVersion = true; break;
        case 0x03: encoding = counted(); haveEncoding = true; break;
        case 0x10: {
            CKLString tag = table.GetString(toUShort(position, end));
            if (!open) {
                CKLXmlDocument* made = new CKLXmlDocument();
                try {
                    CKLXmlElement* root = made->CreateElement(tag);
                    made->AppendChild(root);
                    if (haveVersion)
                        made->SetVersion(version);
                    if (haveEncoding)
                        made->SetEncoding(encoding);
                    open = root;
                } catch (...) {
                    made->Destroy();
                    throw;
                }
                CKLString key = haveName ? name : tag;
                auto found = m_documents.find(key);
                if (found != m_documents.end()) {
                    // The loader owns its documents: one that a later load replaces is released.
                    found->second->Destroy();
                    found->second = made;
                } else {
                    m_documents[key] = made;
                }
                document = made;
                depth = 1;
            } else {
                if (++depth > CKLXmlDocument::kMaxDepth)
                    throw new EKLIOException(KL_CM_TAG, KL_CM_FILE, __LINE__, "analyzesXMLData", 0);
                CKLXmlElement* child = document->CreateElement(tag);
                open->AppendChild(child);
                open = child;
            }
            break;
        }
        case 0x11: {
            if (!open)
                formatError(__LINE__);
            CKLString tag = table.GetString(toUShort(position, end));
            if (open->GetNodeName().CompareNoCase(tag) != 0)
                formatError(__LINE__);
            // Past the root element there is no open element: the document is no element.
            IKLXmlNode* parent = open->GetParentNode();
            open = parent && parent->GetNodeType() == KL_XML_ELEMENT_NODE ? static_cast<CKLXmlElement*>(parent)
                                                                           : nullptr;
            --depth;
            break;
        }
        case 0x20:
        case 0x21:
        case 0x22:
            if (!open)
                formatError(__LINE__);
            analyzesXMLAttribute(position, end, marker, document, open, table);
            break;
        case 0x30: {
            if (!open)
                formatError(__LINE__);
            CKLString text = counted();
            open->AppendChild(document->CreateText(text));
            break;
        }
        default:
            if (!open)
                formatError(__LINE__);
            break;
        }
    }
    return position;
}

void CKLDefineLoader::analyzesXMLAttribute(unsigned char*& position, unsigned char* end, uint8_t marker,
                                           CKLXmlDocument* document, CKLXmlElement* element,
                                           const CKLDefineStringTable& table)
{
    CKLString name = table.GetString(toUShort(position, end));
    CKLString value;
    if (marker == 0x20) {
        value = toBitInvertString(table.GetString(toUShort(position, end)));
    } else if (marker == 0x21) {
        uint16_t count = toUShort(position, end);
        unsigned char* text = toString(position, end, count);
        value = toBitInvertString(CKLString(reinterpret_cast<const char*>(text), count, KL_CHARSET_UTF8));
    } else if (marker != 0x22) {
        formatError(__LINE__);
    }
    CKLXmlAttribute* attribute = document->CreateAttribute(name);
    attribute->SetNodeValue(value);
    element->SetAttributeNode(attribute);
}

// ---- file lists

void CKLDefineLoader::LoadFiles(const CKLLocalizeUtility& localize, const char* listName)
{
    KL_TRY
    {
        CKLXmlDocument list;
        CKLFileStream stream;
        CKLString path = localize.GetLocalizePath(listName);
        stream.SetFilePath(path);
        stream.SetStreamName(path);
        list.Load(stream);
        CKLXmlElement* root = list.GetRootElement();
        if (!root)
            return;
        for (CKLXmlNodeConstIterator it = root->GetChildNodes()->ConstIterator(); !it.IsDone(); it.Next()) {
            IKLXmlNode* node = it.Current();
            if (node->GetNodeType() != KL_XML_ELEMENT_NODE || node->GetNodeName() != "File")
                continue;
            CKLXmlElement* entry = static_cast<CKLXmlElement*>(node);
            CKLString name = entry->GetAttribute("name");
            // The list names files of the definition folder; one that leads out of it is a format error.
            if (!isNameInsideTheRoot(name)) {
                m_filePath = path;
                formatError(__LINE__);
            }
            CKLString file = localize.GetLocalizePath(name);
            CKLString type = entry->GetAttribute("type");
            if (type.GetLength() == 0 || type.CompareNoCase("xml") == 0)
                loadXML(file);
            else if (type.CompareNoCase("script") == 0)
                loadScript(file);
        }
    }
    KL_TRANSLATE(KL_CM_TAG, KL_CM_FILE)
}

void CKLDefineLoader::loadXML(const char* path)
{
    CKLXmlDocument file;
    CKLFileStream stream;
    stream.SetFilePath(path);
    stream.SetStreamName(path);
    file.Load(stream);
    CKLXmlElement* root = file.GetRootElement();
    if (!root)
        return;
    CKLXmlDocument* document = GetDocument(root->GetTagName(), true);
    if (CKLXmlElement* existing = document->GetRootElement()) {
        existing->CopyChildNodes(root, false);
        return;
    }
    CKLXmlElement* copy = document->CreateElement(root->GetTagName());
    document->AppendChild(copy);
    *copy = *root;
}

void CKLDefineLoader::loadScript(const char* path)
{
    CKLString folder, fileName;
    CKLFileUtility::SplitFilePath(path, folder, fileName);
    CKLFileStream stream;
    stream.SetFilePath(path);
    stream.SetStreamName(path);
    CKLScriptCompiler compiler;
    compiler.Compile(fileName, stream, m_scripts);
}

// ---- writing

void CKLDefineLoader::writeByte(IKLStream& stream, uint8_t value) { stream.Write(&value, 1); }

void CKLDefineLoader::writeUShort(IKLStream& stream, uint16_t value)
{
    unsigned char bytes[2] = {static_cast<unsigned char>(value >> 8), static_cast<unsigned char>(value)};
    stream.Write(bytes, 2);
}

void CKLDefineLoader::writeReserve(IKLStream& stream, int count)
{
    unsigned char zeros[64] = {};
    while (count > 0) {
        int n = count > 64 ? 64 : count;
        stream.Write(zeros, n);
        count -= n;
    }
}

void CKLDefineLoader::writeString(IKLStream& stream, uint8_t marker, const CKLString& text)
{
    if (text.GetLength() == 0)
        return;
    // The count is 16 bits: a longer text would be cut silently.
    if (text.GetLength() > 0xFFFF)
        throw new EKLInvalidParamException(KL_CM_TAG, KL_CM_FILE, __LINE__);
    writeByte(stream, marker);
    writeUShort(stream, static_cast<uint16_t>(text.GetLength()));
    stream.Write(reinterpret_cast<const unsigned char*>(static_cast<const char*>(text)), text.GetLength());
}

void CKLDefineLoader::writeEncoding(IKLStream& stream, const CKLString& text) { writeString(stream, 0x03, text); }
void CKLDefineLoader::writeText(IKLStream& stream, const CKLString& text) { writeString(stream, 0x30, text); }

uint16_t CKLDefineLoader::put255String(CKLMemoryStream& table, std::map<CKLString, uint16_t>& strings,
                                       const CKLString& text)
{
    auto found = strings.find(text);
    if (found != strings.end())
        return found->second;
    if (text.GetLength() >= 256)
        throw new EKLInvalidParamException(KL_CM_TAG, KL_CM_FILE, __LINE__);
    if (strings.size() >= 65536)
        throw new EKLMemoryAllocException(KL_CM_TAG, KL_CM_FILE, __LINE__);
    uint16_t index = static_cast<uint16_t>(strings.size());
    strings[text] = index;
    writeByte(table, static_cast<uint8_t>(text.GetLength()));
    table.Write(reinterpret_cast<const unsigned char*>(static_cast<const char*>(text)), text.GetLength());
    return index;
}

void CKLDefineLoader::write255StringIndex(IKLStream& stream, CKLMemoryStream& table,
                                          std::map<CKLString, uint16_t>& strings, const CKLString& text)
{
    writeUShort(stream, put255String(table, strings, text));
}

void CKLDefineLoader::writeTag(IKLStream& stream, CKLMemoryStream& table, std::map<CKLString, uint16_t>& strings,
                               uint8_t marker, const CKLString& name)
{
    uint16_t index = put255String(table, strings, name);
    writeByte(stream, marker);
    writeUShort(stream, index);
}

void CKLDefineLoader::writeAttrbute(IKLStream& stream, CKLMemoryStream& table,
                                    std::map<CKLString, uint16_t>& strings, const CKLString& name,
                                    const CKLString& value)
{
    int n = value.GetLength();
    uint16_t nameIndex = put255String(table, strings, name);
    if (n == 0) {
        writeByte(stream, 0x22);
        writeUShort(stream, nameIndex);
        return;
    }
    CKLString inverted = toBitInvertString(value);
    if (n <= 255) {
        uint16_t valueIndex = put255String(table, strings, inverted);
        writeByte(stream, 0x20);
        writeUShort(stream, nameIndex);
        writeUShort(stream, valueIndex);
        return;
    }
    if (n > 0xFFFF)
        throw new EKLInvalidParamException(KL_CM_TAG, KL_CM_FILE, __LINE__);
    writeByte(stream, 0x21);
    writeUShort(stream, nameIndex);
    writeUShort(stream, static_cast<uint16_t>(n));
    stream.Write(reinterpret_cast<const unsigned char*>(static_cast<const char*>(inverted)), n);
}

void CKLDefineLoader::writeLine(IKLStream& stream, const char* text)
{
    stream.Write(reinterpret_cast<const unsigned char*>(text), static_cast<int>(std::strlen(text)));
    stream.Write(reinterpret_cast<const unsigned char*>("\r\n"), 2);
}

void CKLDefineLoader::saveXMLText(CKLMemoryStream& records, const CKLXmlText& text)
{
    writeText(records, text.GetNodeValue());
}

void CKLDefineLoader::saveXMLElement(CKLMemoryStream& records, CKLMemoryStream& table,
                                     std::map<CKLString, uint16_t>& strings, CKLXmlElement& element)
{
    writeTag(records, table, strings, 0x10, element.GetNodeName());
    for (CKLXmlNodeConstIterator it = element.GetAttributes()->ConstIterator(); !it.IsDone(); it.Next())
        writeAttrbute(records, table, strings, it.Current()->GetNodeName(), it.Current()->GetNodeValue());
    saveXMLNodeChilds(records, table, strings, element.GetChildNodes());
    writeTag(records, table, strings, 0x11, element.GetNodeName());
}

void CKLDefineLoader::saveXMLNodeChilds(CKLMemoryStream& records, CKLMemoryStream& table,
                                        std::map<CKLString, uint16_t>& strings, const CKLXmlNodeList* children)
{
    if (!children)
        return;
    for (CKLXmlNodeConstIterator it = children->ConstIterator(); !it.IsDone(); it.Next()) {
        IKLXmlNode* node = it.Current();
        if (node->GetNodeType() == KL_XML_ELEMENT_NODE)
            saveXMLElement(records, table, strings, *static_cast<CKLXmlElement*>(node));
        else if (node->GetNodeType() == KL_XML_TEXT_NODE)
            saveXMLText(records, *static_cast<CKLXmlText*>(node));
    }
}

void CKLDefineLoader::saveXML(IKLStream& output, CKLMemoryStream& records, CKLMemoryStream& table,
                              std::map<CKLString, uint16_t>& strings, CKLXmlDocument& document)
{
    // Clear closes a memory stream; opening for writing after it starts both empty.
    records.Clear();
    table.Clear();
    records.Open(KL_OPEN_MODE_WRITE);
    table.Open(KL_OPEN_MODE_WRITE);
    strings.clear();
    writeString(records, 0x02, document.GetVersion());
    writeEncoding(records, document.GetEncoding());
    saveXMLNodeChilds(records, table, strings, document.GetChildNodes());
    writeByte(table, 0);
    writeByte(records, 0x00);
    records.Close();
    table.Close();
    table.Open(KL_OPEN_MODE_READ);
    std::vector<unsigned char> tableBytes = readWhole(table);
    table.Close();
    records.Open(KL_OPEN_MODE_READ);
    std::vector<unsigned char> recordBytes = readWhole(records);
    records.Close();
    uint32_t length = static_cast<uint32_t>(tableBytes.size() + recordBytes.size());
    writeByte(output, 1);
    unsigned char size[4] = {static_cast<unsigned char>(length >> 24), static_cast<unsigned char>(length >> 16),
                             static_cast<unsigned char>(length >> 8), static_cast<unsigned char>(length)};
    output.Write(size, 4);
    writeReserve(output, 11);
    output.Write(tableBytes.data(), static_cast<int>(tableBytes.size()));
    output.Write(recordBytes.data(), static_cast<int>(recordBytes.size()));
}

void CKLDefineLoader::saveScript(IKLStream& output, const CKLScript& script)
{
    uint32_t length = script.GetBinarySize();
    writeByte(output, 2);
    unsigned char size[4] = {static_cast<unsigned char>(length >> 24), static_cast<unsigned char>(length >> 16),
                             static_cast<unsigned char>(length >> 8), static_cast<unsigned char>(length)};
    output.Write(size, 4);
    writeReserve(output, 11);
    output.Write(script.GetBinaryCode(), static_cast<int>(length));
}

void CKLDefineLoader::Save(IKLStream& stream)
{
    KL_TRY
    {
        bool wasOpen = stream.IsOpen();
        if (!wasOpen)
            stream.Open(KL_OPEN_MODE_WRITE);
        stream.Write(reinterpret_cast<const unsigned char*>("KLCM"), 4);
        writeByte(stream, 1);
        writeByte(stream, 0);
        writeReserve(stream, 58);
        CKLMemoryStream records, table;
        std::map<CKLString, uint16_t> strings;
        for (auto& entry : m_documents)
            saveXML(stream, records, table, strings, *entry.second);
        for (CKLScriptConstIterator it = m_scripts.ConstIterator(); !it.IsDone(); it.Next())
            saveScript(stream, *it.Current());
        if (!wasOpen)
            stream.Close();
    }
    KL_TRANSLATE(KL_CM_TAG, KL_CM_FILE)
}

// ---- generators

void CKLDefineLoader::GetModuleList(std::list<CKLString>& names)
{
    names.clear();
    CKLXmlDocument* mapping = GetDocument("ModuleMapping", false);
    CKLXmlElement* root = mapping ? mapping->GetRootElement() : nullptr;
    if (!root)
        return;
    CKLXmlNodeList modules(false);
    root->GetElementsByTagName("Module", modules);
    for (CKLXmlNodeConstIterator it = modules.ConstIterator(); !it.IsDone(); it.Next()) {
        CKLString name = static_cast<CKLXmlElement*>(it.Current())->GetAttribute("name");
        if (name.GetLength() > 0)
            names.push_back(name);
    }
}

void CKLDefineLoader::OutputSourceFile(IKLStream& output, IKLStream* data)
{
    std::list<CKLString> modules;
    GetModuleList(modules);
    // The names become include lines and identifiers of the generated source: C identifiers only.
    for (const CKLString& module : modules)
        if (!isIdentifier(module))
            KL_THROW(EKLInvalidParamException, KL_CM_TAG, KL_CM_FILE);
    CKLString folder, fileName;
    if (output.GetStreamName().GetLength() > 0)
        CKLFileUtility::SplitFilePath(output.GetStreamName(), folder, fileName);
    bool opened = !output.IsOpen();
    if (opened)
        output.Open(KL_OPEN_MODE_WRITE);
    writeLine(output, "#define __THIS_LOGID__\tKL_TEXT(\"KLCMApi\")");
    CKLString line("#define __THIS_FILE__\tKL_TEXT(\"");
    line += fileName;
    line += "\")";
    writeLine(output, line);
    writeLine(output, "");
    for (const CKLString& module : modules) {
        CKLString include("#include <");
        include += module;
        include += ".h>";
        writeLine(output, include);
    }
    writeLine(output, "");
    if (data) {
        bool dataOpened = !data->IsOpen();
        if (dataOpened)
            data->Open(KL_OPEN_MODE_READ);
        std::vector<unsigned char> bytes = readWhole(*data);
        if (dataOpened)
            data->Close();
        writeLine(output, "KL_BYTE g_KLCMDEF[] = {");
        static const char digits[] = "0123456789abcdef";
        for (size_t start = 0; start < bytes.size(); start += 16) {
            std::string text = "\t";
            for (size_t i = start; i < start + 16 && i < bytes.size(); ++i) {
                if (i > start)
                    text += ' ';
                text += "0x";
                text += digits[bytes[i] >> 4];
                text += digits[bytes[i] & 15];
                if (i + 1 < bytes.size())
                    text += ',';
            }
            writeLine(output, text.c_str());
        }
        writeLine(output, "};");
    }
    writeLine(output, "void CKLCMApi::InitializeModuleLibraries(CKLCMApi& api)");
    writeLine(output, "{");
    for (const CKLString& module : modules) {
        CKLString call("\tKL_ADD_MODULE_STATIC_LIBRARY(api, \"");
        call += module;
        call += "\", C";
        call += module;
        call += ");";
        writeLine(output, call);
    }
    writeLine(output, "}");
    if (opened)
        output.Close();
}

void CKLDefineLoader::OutputMakeFile(IKLStream& output, IKLStream& templateStream)
{
    std::list<CKLString> modules;
    GetModuleList(modules);
    CKLString list("\t\"$(KLCMAPI_INLIBDIR)/KLCMApiLib.lib\" \\\r\n");
    for (const CKLString& module : modules) {
        list += "\t\"$(KLCMAPI_INLIBDIR)/";
        list += module;
        list += "Lib.lib\" \\\r\n";
    }
    bool templateOpened = !templateStream.IsOpen();
    if (templateOpened)
        templateStream.Open(KL_OPEN_MODE_READ);
    std::vector<unsigned char> bytes = readWhole(templateStream);
    if (templateOpened)
        templateStream.Close();
    if (bytes.empty())
        return;
    CKLString text;
    text.Assign(bytes.data(), static_cast<int>(bytes.size()), KL_CHARSET_UTF8);
    text.Replace("$(KLCMAPI_LIBLIST)", list);
    bool opened = !output.IsOpen();
    if (opened)
        output.Open(KL_OPEN_MODE_WRITE);
    output.Write(reinterpret_cast<const unsigned char*>(static_cast<const char*>(text)), text.GetLength());
    if (opened)
        output.Close();
}
