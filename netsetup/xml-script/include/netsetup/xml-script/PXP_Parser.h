// The engine's pull XML parser. It reads a document from an input stream in fixed pieces and
// hands it out one event at a time, with accessors for the current event. Input may be UTF-8,
// UTF-16 in either order, Shift_JIS or EUC-JP; everything comes out as UTF-8.
//
// Nothing throws: a failure is an error code (getError) and the event 0, final until initialize.
// Buffers are sized by initialize from the configuration and nothing else is allocated while
// parsing, except a translator once per translated document. The byte 0x1A marks the end of the
// input wherever it is met. One thread at a time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <istream>

class IKLStream;
struct PXP_Mem;

// Allocation through the null memory manager: malloc and free; never throws, null on failure.
class PXP_Object {
public:
    virtual ~PXP_Object() = default;
    static void* operator new(size_t size) noexcept;
    static void* operator new[](size_t size) noexcept;
    static void operator delete(void* p) noexcept;
    static void operator delete[](void* p) noexcept;
};

struct PXP_ConfigData {
    int32_t chunkSize;        // most text, comment or CDATA bytes in one event
    int32_t maxAttributes;    // attributes per start tag
    int32_t maxDepth;         // elements open at once
    int32_t readSize;         // bytes per refill
    int32_t maxNamespaces;    // declarations in scope
    int32_t attributeNameArea;
    int32_t attributeValueArea;
    int32_t entityTableSize;
};

enum PXP_Event : int32_t {
    PXP_EVENT_ERROR = 0,
    PXP_EVENT_START_DOCUMENT = 1,
    PXP_EVENT_END_DOCUMENT = 2,
    PXP_EVENT_START_TAG = 3,
    PXP_EVENT_END_TAG = 4,
    PXP_EVENT_TEXT = 5,
    PXP_EVENT_PROCESSING_INSTRUCTION = 6,
    PXP_EVENT_COMMENT = 7,
    PXP_EVENT_CDATA = 8,
    PXP_EVENT_DOCTYPE = 9,
    PXP_EVENT_NONE = 10,
};

enum PXP_Error : int32_t {
    PXP_NO_ERROR = 0,
    PXP_SYNTAX_ERROR = 1,
    PXP_ENCODING_DISAGREEMENT_ERROR = 2,
    PXP_INPUT_STREAM_ERROR = 3,
    PXP_NOT_SUPPORT_ENCODING_ERROR = 4,
    PXP_MEMORY_ALLOCATION_ERROR = 5,
    PXP_BUFFER_OVERFLOW_ERROR = 6,
};

class PXP_InputStream : public PXP_Object {
public:
    // The number of bytes placed in the buffer; the end of the data is the single byte 0x1A.
    virtual int read(void* buffer, int count) = 0;
};

// Feeds the parser from an engine stream, adding one end-of-input byte after its data.
class CKLXmlStream : public PXP_InputStream {
public:
    explicit CKLXmlStream(IKLStream* source);
    int read(void* buffer, int count) override;

private:
    IKLStream* m_source;
    bool m_end;
};

// Feeds the parser from a standard input stream.
class CKLPXPStream : public PXP_InputStream {
public:
    explicit CKLPXPStream(std::istream* source);
    int read(void* buffer, int count) override;

private:
    std::istream* m_source;
    bool m_end;
};

// Turns a zero-terminated piece of UTF-16, Shift_JIS or EUC-JP into zero-terminated UTF-8.
class PXP_EncodeTranslater : public PXP_Object {
public:
    enum { UTF16LE = 1, UTF16BE = 2, SHIFT_JIS = 3, EUC_JP = 4 };
    void setEncoding(char encoding);
    // `length` bytes of input; the output holds at most 3 bytes per input byte plus a terminator.
    void translate(const char* input, int length, char* output);
    static unsigned short shiftJIStoUnicodeChar(unsigned short code);
    static unsigned short eucJPtoUnicodeChar(unsigned short code);
    // The number of codes the Shift_JIS table maps.
    static int mappedCodeCount();

private:
    char m_encoding = 0;
};

struct PXP_NamespaceInfo {
    bool hasPrefix;
    char prefix[22];
    char uri[138];
};

struct PXP_ElementInfo {
    char localName[40];
    int32_t declaredNamespaces;
    int32_t namespaceIndex; // -1: none
};

struct PXP_AttributeInfo {
    const char* name;
    const char* value;
    bool global;
    int32_t namespaceIndex;
    bool declaration;
};

class PXP_Parser : public PXP_Object {
public:
    PXP_Parser();
    ~PXP_Parser() override;
    PXP_Parser(const PXP_Parser&) = delete;
    PXP_Parser& operator=(const PXP_Parser&) = delete;

    bool initialize(const PXP_ConfigData& config);
    bool setInput(PXP_InputStream* stream);
    int next();
    int getError() const;
    const char* getVersion() const;
    const char* getCharacterEncodingScheme() const;
    const char* getText() const;
    const char* getLocalName() const;
    const char* getPrefix() const;
    int getNamespaceCount() const;
    const char* getNamespacePrefix(int index) const;
    const char* getNamespaceURI(int index) const;
    int getAttributeCount() const;
    const char* getAttributeName(int index) const;
    const char* getAttributePrefix(int index) const;
    const char* getAttributeValue(int index) const;

    static const PXP_ConfigData defaultConfigData_;

private:
    enum Encoding { ENC_UTF8 = 0, ENC_UTF16LE = 1, ENC_UTF16BE = 2, ENC_SJIS = 3, ENC_EUCJP = 4, ENC_UNKNOWN = 10 };
    enum Position { DOC_BEFORE = 0, DOC_INSIDE = 1, DOC_AFTER = 2, DOC_DECLARATION = 3 };
    enum Pending { PENDING_NONE, PENDING_TEXT, PENDING_COMMENT, PENDING_CDATA };

    void releaseBuffers();
    void resetState();
    int fail(int error);
    // The byte at the read position, refilled and checked as UTF-8 where needed. An ASCII byte
    // that no lead byte waits on passes the check unchanged, so it is answered here.
    unsigned char peek()
    {
        unsigned char c = m_buffer[m_pos];
        if (c == 0 || c >= 0x80 || m_utf8State == 1)
            return peekChecked();
        m_utf8State = 0;
        m_checkedPos = m_pos;
        return c;
    }
    unsigned char peekChecked();
    // How many bytes from the read position, at most `limit`, are ASCII outside `stops`; the
    // byte at the position must have been peeked.
    int plainRun(const bool* stops, int limit) const
    {
        const unsigned char* p = m_buffer + m_pos;
        int n = 0;
        while (n < limit && p[n] < 0x80 && !stops[p[n]])
            ++n;
        return n;
    }
    // Steps over a run that plainRun measured: ASCII after a checked byte needs no check.
    void skipPlain(int n)
    {
        m_pos += n;
        m_checkedPos = m_pos - 1;
        m_utf8State = 0;
    }
    void advance() { ++m_pos; }
    void refill();
    bool setupTranslator(int encoding);
    void translateFrom(const unsigned char* bytes, int length);
    bool isSpace(unsigned char c) const { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
    bool expect(const char* text);
    void skipSpaces();

    int parseDeclaration();
    bool readDeclarationValue(char* out, int limit, int overflowError);
    int checkEncoding();
    int parseMarkup();
    int parseStartTag();
    bool parseAttribute();
    bool resolveNamespaces();
    int findNamespace(const char* prefix, int length) const;
    int parseEndTag();
    int readText();
    int readComment();
    int readCData();
    int readDelimited(unsigned char mark, int& held, int pending, int event);
    int skipProcessingInstruction();
    int skipDoctype();
    // A reference after '&'; its replacement goes to `out` (at most 16 bytes). False on error.
    bool readReference(unsigned char terminator, unsigned char* out, int& outLength);
    bool appendText(const unsigned char* bytes, int length);
    void finishChunk();

    PXP_ConfigData m_config;
    unsigned char* m_input = nullptr;
    int m_inputSize = 0;
    unsigned char* m_translated = nullptr;
    int m_translatedSize = 0;
    unsigned char* m_buffer = nullptr; // the one read from: input or translated
    int m_pos = 0;
    int m_checkedPos = -1;
    int m_utf8State = 0;
    PXP_InputStream* m_stream = nullptr;
    PXP_EncodeTranslater* m_translator = nullptr;

    unsigned char* m_text = nullptr;
    int m_textLength = 0;
    char* m_nameArea = nullptr;
    int m_nameUsed = 0;
    char* m_valueArea = nullptr;
    int m_valueUsed = 0;
    PXP_ElementInfo* m_elements = nullptr;
    PXP_NamespaceInfo* m_namespaces = nullptr;
    PXP_AttributeInfo* m_attributes = nullptr;
    int m_allocatedDepth = -1, m_allocatedNamespaces = -1, m_allocatedAttributes = -1;

    int m_event = PXP_EVENT_NONE;
    int m_error = PXP_NO_ERROR;
    int m_encoding = ENC_UNKNOWN;
    int m_docPos = DOC_BEFORE;
    int m_depth = 0;
    int m_namespaceCount = 0;
    int m_attributeCount = 0;
    int m_declaredOnTag = 0;
    bool m_emptyTag = false;
    bool m_doctypeSeen = false;
    Pending m_pending = PENDING_NONE;
    unsigned char m_deferred[20];
    int m_deferredLength = 0;
    int m_dashes = 0;
    int m_brackets = 0;
    char m_version[9];
    char m_encodingName[13];
    bool m_hasEncodingName = false;
    char m_prefix[17];
    int m_prefixLength = 0;
    int m_currentNamespace = -1;
    const char* m_currentLocal = nullptr;
};
