// The communication definitions: named XML documents and the compiled scripts, loaded from a
// binary definition container (a file or memory) or from a list of XML and script files, and
// written back as a container, a program source file or a makefile.
//
// Scripts loaded from a container stay inside the container's bytes; every container read from a
// file is kept until Clear, so a later load never frees data that earlier scripts use. A failed
// load keeps what was read before the failure.
#pragma once

#include <netsetup/core/CKLByteArray.h>
#include <netsetup/core/CKLString.h>
#include <netsetup/xml-script/CKLScriptCollection.h>

#include <list>
#include <map>
#include <memory>

class CKLLocalizeUtility;
class CKLMemoryStream;
class CKLXmlDocument;
class CKLXmlElement;
class CKLXmlNodeList;
class CKLXmlText;
class IKLStream;

class CKLDefineLoader {
public:
    class CKLDefineStringTable : public std::map<uint16_t, const unsigned char*> {
    public:
        explicit CKLDefineStringTable(CKLDefineLoader* owner) : m_owner(owner) {}
        // An index at or beyond the entries is a format error.
        CKLString GetString(uint16_t index) const;

    private:
        CKLDefineLoader* m_owner;
    };

    CKLDefineLoader();
    virtual ~CKLDefineLoader();
    CKLDefineLoader(const CKLDefineLoader&) = delete;
    CKLDefineLoader& operator=(const CKLDefineLoader&) = delete;

    // An empty path means "klres200.dat".
    virtual void Load(const char* path);
    // The data must stay alive and unchanged until Clear: scripts point into it. Reading changes it.
    virtual void Load(unsigned char* data, int length);
    virtual void LoadFiles(const CKLLocalizeUtility& localize, const char* listName);
    virtual CKLXmlDocument* GetDocument(const char* name, bool create);
    virtual CKLScriptCollection* GetScriptCollection();
    virtual void Clear();
    virtual void Save(IKLStream& stream);
    virtual void GetModuleList(std::list<CKLString>& names);
    virtual void OutputSourceFile(IKLStream& output, IKLStream* data);
    virtual void OutputMakeFile(IKLStream& output, IKLStream& templateStream);

    const CKLString& GetFilePath() const { return m_filePath; }
    [[noreturn]] void formatError(int line) const;

protected:
    virtual unsigned char* analyzesHeader(unsigned char* data, unsigned char* end);
    virtual unsigned char* analyzesXMLData(unsigned char* content, uint32_t length);
    virtual void analyzesXMLAttribute(unsigned char*& position, unsigned char* end, uint8_t marker,
                                      CKLXmlDocument* document, CKLXmlElement* element,
                                      const CKLDefineStringTable& table);
    virtual unsigned char* analyzesScriptData(unsigned char* content, uint32_t length);
    virtual void loadXML(const char* path);
    virtual void loadScript(const char* path);
    virtual void saveXML(IKLStream& output, CKLMemoryStream& records, CKLMemoryStream& table,
                         std::map<CKLString, uint16_t>& strings, CKLXmlDocument& document);
    virtual void saveXMLNodeChilds(CKLMemoryStream& records, CKLMemoryStream& table,
                                   std::map<CKLString, uint16_t>& strings, const CKLXmlNodeList* children);
    virtual void saveXMLElement(CKLMemoryStream& records, CKLMemoryStream& table,
                                std::map<CKLString, uint16_t>& strings, CKLXmlElement& element);
    virtual void saveXMLText(CKLMemoryStream& records, const CKLXmlText& text);
    virtual void saveScript(IKLStream& output, const CKLScript& script);
    virtual void writeByte(IKLStream& stream, uint8_t value);
    virtual void writeUShort(IKLStream& stream, uint16_t value);
    virtual void writeReserve(IKLStream& stream, int count);
    // Refuses a text longer than a counted text can hold (65,535 bytes).
    virtual void writeString(IKLStream& stream, uint8_t marker, const CKLString& text);
    virtual void writeEncoding(IKLStream& stream, const CKLString& text);
    virtual void writeText(IKLStream& stream, const CKLString& text);
    virtual uint16_t put255String(CKLMemoryStream& table, std::map<CKLString, uint16_t>& strings, const CKLString& text);
    virtual void write255StringIndex(IKLStream& stream, CKLMemoryStream& table, std::map<CKLString, uint16_t>& strings,
                                     const CKLString& text);
    virtual void writeTag(IKLStream& stream, CKLMemoryStream& table, std::map<CKLString, uint16_t>& strings,
                          uint8_t marker, const CKLString& name);
    virtual void writeAttrbute(IKLStream& stream, CKLMemoryStream& table, std::map<CKLString, uint16_t>& strings,
                               const CKLString& name, const CKLString& value);
    virtual void writeLine(IKLStream& stream, const char* text);

    uint8_t toByte(unsigned char*& position, unsigned char* end);
    uint8_t toMarker(unsigned char*& position, unsigned char* end);
    uint16_t toUShort(unsigned char*& position, unsigned char* end);
    uint32_t toUInt32(unsigned char*& position, unsigned char* end);
    unsigned char* toString(unsigned char*& position, unsigned char* end, int count);
    static CKLString toBitInvertString(const CKLString& text);
    // A file-list name that stays inside the definition folder: relative, with no ".." step.
    static bool isNameInsideTheRoot(const CKLString& name);
    static bool isIdentifier(const CKLString& name);

private:
    std::list<std::unique_ptr<CKLByteArray>> m_buffers;
    std::map<CKLString, CKLXmlDocument*> m_documents;
    CKLString m_filePath;
    CKLScriptCollection m_scripts;
};
