// The pull XML parser.
#include <netsetup/xml-script/PXP_Parser.h>

#include <netsetup/core/IKLStream.h>

#include <cstdlib>
#include <cstring>

namespace {
// Marks the end of input inside the buffers themselves: the adapters and refill write it where the
// data stops, so the scanning loops can test for it like another byte.
const unsigned char kEnd = 0x1A;
// Slack behind the buffers. refill may add up to three bytes to a full read to complete a
// character and then writes zeros up to index n + 2, which is m_inputSize + 5 at the furthest.
const int kSpare = 16;

// A lookup table indexed by byte value, built at compile time. Zero and kEnd are set in whatever
// list is given, so a run can pass neither the end of the buffer nor the end of the input.
struct Stops {
    bool stop[256] = {};
    constexpr Stops(const char* bytes)
    {
        stop[0] = stop[kEnd] = true;
        for (; *bytes; ++bytes)
            stop[static_cast<unsigned char>(*bytes)] = true;
    }
};
// Bytes that end a run of plain text or of a plain attribute value.
constexpr Stops kTextStops("<&\r");
// Both quotes stop a run, so one table serves either delimiter; the quote that does not close the
// value is then copied as a single byte. Tab, newline and carriage return stop it because they
// become spaces.
constexpr Stops kValueStops("<&\r\t\n\"'");
// Bytes that end a run of an element's or an attribute's name.
constexpr Stops kElementNameStops(" \t\n\r/>:");
// '<' and '>' are here because parseAttribute refuses them in a name, and ':' because the loop
// there must see it to note that the name has a prefix.
constexpr Stops kAttributeNameStops(" \t\n\r=<>:");
// Only the ends of the buffer and of the input: any ASCII run.
constexpr Stops kAsciiRun("");
} // namespace

// As the operator is noexcept, a null from malloc makes the new expression yield null without
// running the constructor, so callers test the pointer instead of catching an exception.
void* PXP_Object::operator new(size_t size) noexcept { return std::malloc(size); }
void* PXP_Object::operator new[](size_t size) noexcept { return std::malloc(size); }
void PXP_Object::operator delete(void* p) noexcept { std::free(p); }
void PXP_Object::operator delete[](void* p) noexcept { std::free(p); }

// The constructor copies these values but allocates nothing from them; the buffers come with
// initialize. The order must match the order of the fields in PXP_ConfigData.
const PXP_ConfigData PXP_Parser::defaultConfigData_ = {250, 32, 100, 4096, 32, 512, 1024, 10};

// ---- input adapters

CKLXmlStream::CKLXmlStream(IKLStream* source) : m_source(source), m_end(false) {}

// Passes on what the source delivers; the first time that is nothing, or a negative result, it
// hands out a single kEnd byte, and after that it returns 0. A caller may thus see 4096, 120, 1,
// 0, 0.
int CKLXmlStream::read(void* buffer, int count)
{
    if (m_end || !buffer || count <= 0 || !m_source)
        return 0;
    int n = m_source->Read(static_cast<unsigned char*>(buffer), count);
    if (n > 0)
        return n;
    static_cast<unsigned char*>(buffer)[0] = kEnd;
    m_end = true;
    return 1;
}

CKLPXPStream::CKLPXPStream(std::istream* source) : m_source(source), m_end(false) {}

// Follows the same protocol as the other adapter: data first, then one kEnd byte, then 0.
int CKLPXPStream::read(void* buffer, int count)
{
    if (count <= 0 || !buffer || !m_source || m_end)
        return 0;
    m_source->read(static_cast<char*>(buffer), count);
    // A short last block sets the stream's fail state but its bytes are still counted by gcount,
    // so they are delivered now and kEnd follows on the next call.
    int n = static_cast<int>(m_source->gcount());
    if (n > 0)
        return n;
    static_cast<unsigned char*>(buffer)[0] = kEnd;
    m_end = true;
    return 1;
}

// ---- set-up

PXP_Parser::PXP_Parser() : m_config(defaultConfigData_)
{
    resetState();
}

PXP_Parser::~PXP_Parser()
{
    // The input stream is not deleted here or in releaseBuffers; it stays with whoever passed it
    // to setInput.
    releaseBuffers();
}

// Every pointer is nulled after it is freed, so a second call does no harm. m_buffer is not
// touched and may still point into a freed block, which is why initialize runs resetState
// afterwards whether or not the new allocation worked.
void PXP_Parser::releaseBuffers()
{
    std::free(m_input);
    std::free(m_translated);
    std::free(m_text);
    std::free(m_nameArea);
    std::free(m_valueArea);
    std::free(m_elements);
    std::free(m_namespaces);
    std::free(m_attributes);
    delete m_translator;
    m_input = m_translated = m_text = nullptr;
    m_nameArea = m_valueArea = nullptr;
    m_elements = nullptr;
    m_namespaces = nullptr;
    m_attributes = nullptr;
    m_translator = nullptr;
    m_inputSize = m_translatedSize = 0;
    m_allocatedDepth = m_allocatedNamespaces = m_allocatedAttributes = -1;
}

// Goes back to the state before the first event and keeps the allocated blocks. It must run after
// any allocation because it points m_buffer at m_input; if m_input is null, next() then reports an
// input stream error.
void PXP_Parser::resetState()
{
    m_event = PXP_EVENT_NONE;
    m_error = PXP_NO_ERROR;
    m_encoding = ENC_UNKNOWN;
    m_docPos = DOC_BEFORE;
    m_depth = m_namespaceCount = m_attributeCount = m_declaredOnTag = 0;
    m_emptyTag = m_doctypeSeen = false;
    m_pending = PENDING_NONE;
    m_deferredLength = m_dashes = m_brackets = 0;
    m_version[0] = m_encodingName[0] = m_prefix[0] = 0;
    m_hasEncodingName = false;
    m_prefixLength = 0;
    m_currentNamespace = -1;
    m_currentLocal = nullptr;
    m_pos = 0;
    m_checkedPos = -1;
    m_utf8State = 0;
    m_stream = nullptr;
    m_textLength = 0;
    m_buffer = m_input;
}

// Records the error and returns the event, so parsing methods can end with "return fail(...)". The
// error event sticks: next() keeps returning it until the state is reset. Methods that return bool
// call this first and then return false, and their callers must not overwrite the code.
int PXP_Parser::fail(int error)
{
    m_error = error;
    m_event = PXP_EVENT_ERROR;
    m_pending = PENDING_NONE;
    return PXP_EVENT_ERROR;
}

// Prepares the parser for one document and must run before setInput, which refuses to work without
// m_input. It is also what clears the state left by a previous document, since setInput does not
// reset depth, event or error.
bool PXP_Parser::initialize(const PXP_ConfigData& config)
{
    // The translator belongs to the encoding of one document, so it goes even when the other
    // buffers are kept.
    delete m_translator;
    m_translator = nullptr;
    std::free(m_translated);
    m_translated = nullptr;
    m_translatedSize = 0;
    PXP_ConfigData wanted = config;
    // The parser needs room for its 12-byte look at the start and at least one byte per event.
    if (wanted.readSize < 16)
        wanted.readSize = 16;
    if (wanted.chunkSize < 4)
        wanted.chunkSize = 4;
    if (wanted.maxDepth < 1)
        wanted.maxDepth = 1;
    // Buffers are reused when no size has changed. The comparison uses the adjusted values, so a
    // readSize of 5, raised to 16, matches a stored 16 on the next call.
    bool same = m_input && wanted.readSize == m_config.readSize && wanted.chunkSize == m_config.chunkSize
                && wanted.attributeNameArea == m_config.attributeNameArea
                && wanted.attributeValueArea == m_config.attributeValueArea && m_allocatedDepth == wanted.maxDepth
                && m_allocatedNamespaces == wanted.maxNamespaces && m_allocatedAttributes == wanted.maxAttributes;
    if (!same) {
        releaseBuffers();
        m_config = wanted;
        m_inputSize = wanted.readSize;
        m_input = static_cast<unsigned char*>(std::calloc(1, m_inputSize + kSpare));
        // The room beyond chunkSize holds what may overrun it: a deferred reference of up to 16
        // bytes, up to three bytes from finishChunk and the final zero. With a chunkSize of 4 that
        // is at most 20 bytes in a block of 40.
        m_text = static_cast<unsigned char*>(std::calloc(1, wanted.chunkSize + kSpare + 20));
        m_nameArea = static_cast<char*>(std::calloc(1, (wanted.attributeNameArea > 0 ? wanted.attributeNameArea : 1) + 6));
        m_valueArea = static_cast<char*>(std::calloc(1, (wanted.attributeValueArea > 0 ? wanted.attributeValueArea : 1) + 6));
        m_elements = static_cast<PXP_ElementInfo*>(std::calloc(wanted.maxDepth + 1, sizeof(PXP_ElementInfo)));
        // The extra entry keeps the request above zero when the maximum is zero; calloc may return
        // null for an empty block, which the test below would take for a lack of memory.
        m_namespaces = static_cast<PXP_NamespaceInfo*>(
            std::calloc((wanted.maxNamespaces > 0 ? wanted.maxNamespaces : 0) + 1, sizeof(PXP_NamespaceInfo)));
        m_attributes = static_cast<PXP_AttributeInfo*>(
            std::calloc((wanted.maxAttributes > 0 ? wanted.maxAttributes : 0) + 1, sizeof(PXP_AttributeInfo)));
        // One test covers all blocks, as freeing the null ones among them is harmless. The error
        // is set after resetState, which would otherwise clear it.
        if (!m_input || !m_text || !m_nameArea || !m_valueArea || !m_elements || !m_namespaces || !m_attributes) {
            releaseBuffers();
            resetState();
            m_error = PXP_MEMORY_ALLOCATION_ERROR;
            return false;
        }
        m_allocatedDepth = wanted.maxDepth;
        m_allocatedNamespaces = wanted.maxNamespaces;
        m_allocatedAttributes = wanted.maxAttributes;
    }
    m_config = wanted;
    resetState();
    // A zero at the current position means that the buffer is used up. Without it a reused block
    // would still show bytes of the last document.
    m_input[0] = 0;
    return true;
}

// Creates the translator and its output buffer together or leaves neither. On failure the error is
// already recorded through fail.
bool PXP_Parser::setupTranslator(int encoding)
{
    m_translator = new PXP_EncodeTranslater();
    // Allows three output bytes for each input byte, since the parser handles the translated text
    // as UTF-8, where a one-byte half-width kana takes three. A readSize of 4096 gives 3 * 4112 +
    // 16 = 12352 bytes.
    m_translatedSize = 3 * (m_inputSize + kSpare) + kSpare;
    m_translated = static_cast<unsigned char*>(std::calloc(1, m_translatedSize));
    if (!m_translator || !m_translated) {
        delete m_translator;
        std::free(m_translated);
        m_translator = nullptr;
        m_translated = nullptr;
        m_translatedSize = 0;
        fail(PXP_MEMORY_ALLOCATION_ERROR);
        return false;
    }
    m_translator->setEncoding(static_cast<char>(encoding));
    m_encoding = encoding;
    return true;
}

// Makes the translated text the current buffer and starts at its beginning. It needs a successful
// setupTranslator, and it relies on the translation ending in a zero, which peekChecked takes as
// the sign to refill.
void PXP_Parser::translateFrom(const unsigned char* bytes, int length)
{
    // The piece may live in the input buffer; translation writes to the other one.
    m_translator->translate(reinterpret_cast<const char*>(bytes), length, reinterpret_cast<char*>(m_translated));
    m_buffer = m_translated;
    m_pos = 0;
    m_checkedPos = -1;
}

// Looks at the first bytes to choose the encoding and to see whether a declaration follows; the
// rest of the document is left to refill. A result of true does not rule out an error: if the
// translator cannot be set up, next() reports it.
bool PXP_Parser::setInput(PXP_InputStream* stream)
{
    if (!stream || !m_input) {
        m_error = PXP_INPUT_STREAM_ERROR;
        return false;
    }
    m_stream = stream;
    // Twelve bytes are enough for the longest start tested below: a two-byte mark and "<?xml" in
    // UTF-16, which is ten bytes.
    int n = stream->read(m_input, 12);
    if (n < 0) {
        m_error = PXP_INPUT_STREAM_ERROR;
        return false;
    }
    m_input[n] = m_input[n + 1] = 0;
    const unsigned char* p = m_input;
    static const unsigned char be[] = {0, '<', 0, '?', 0, 'x', 0, 'm', 0, 'l'};
    static const unsigned char le[] = {'<', 0, '?', 0, 'x', 0, 'm', 0, 'l', 0};
    m_buffer = m_input;
    m_pos = 0;
    m_checkedPos = -1;
    // The mark is skipped by starting at position 3. If no "<?xml" follows, m_docPos stays
    // DOC_BEFORE and no start-document event is produced.
    if (n >= 3 && p[0] == 0xEF && p[1] == 0xBB && p[2] == 0xBF) {
        m_encoding = ENC_UTF8;
        m_pos = 3;
        if (n >= 8 && std::memcmp(p + 3, "<?xml", 5) == 0)
            m_docPos = DOC_DECLARATION;
    } else if (n >= 2 && ((p[0] == 0xFE && p[1] == 0xFF) || (p[0] == 0xFF && p[1] == 0xFE))) {
        bool big = p[0] == 0xFE;
        if (n >= 12 && std::memcmp(p + 2, big ? be : le, 10) == 0)
            m_docPos = DOC_DECLARATION;
        if (!setupTranslator(big ? ENC_UTF16BE : ENC_UTF16LE))
            return true;
        // The two bytes of the mark are left out, so they never show up as a character in front of
        // the first '<'.
        translateFrom(p + 2, n - 2);
    } else if (n >= 10 && (std::memcmp(p, be, 10) == 0 || std::memcmp(p, le, 10) == 0)) {
        // Without a mark, only a complete "<?xml" in two-byte units shows that the input is UTF-16
        // and in which byte order.
        m_docPos = DOC_DECLARATION;
        if (!setupTranslator(p[0] == 0 ? ENC_UTF16BE : ENC_UTF16LE))
            return true;
        translateFrom(p, n);
    } else if (n >= 5 && std::memcmp(p, "<?xml", 5) == 0) {
        // The declaration may still name another encoding, so it stays unknown until checkEncoding
        // or the end of parseDeclaration settles it. Meanwhile refill reads byte by byte.
        m_encoding = ENC_UNKNOWN;
        m_docPos = DOC_DECLARATION;
    } else {
        // Neither a mark nor a declaration: the document is read as UTF-8, and next() starts
        // directly with the content.
        m_encoding = ENC_UTF8;
    }
    // An empty input gets the end marker, which next() turns into a syntax error because no root
    // element has been closed.
    if (n == 0) {
        m_input[0] = kEnd;
        m_input[1] = 0;
    }
    return true;
}

// ---- reading bytes

void PXP_Parser::refill()
{
    // Replaces the whole buffer once its final zero is reached, so pointers into m_buffer do not
    // survive it. It leaves at least one non-zero byte, if need be kEnd; otherwise peekChecked
    // would hand a zero to its callers.
    int n = 0;
    if (m_encoding == ENC_UNKNOWN) {
        // Nothing past the declaration is read before its encoding is known.
        while (n < m_inputSize) {
            int got = m_stream ? m_stream->read(m_input + n, 1) : 0;
            if (got <= 0)
                break;
            // Stopping at '>' leaves everything after the declaration in the stream, to be read in
            // bulk and translated under the encoding found by then.
            if (m_input[n++] == '>')
                break;
        }
    } else {
        n = m_stream ? m_stream->read(m_input, m_inputSize) : 0;
        if (n < 0)
            n = 0;
        // Keeps the index within the block if a stream reports more bytes than were asked for.
        if (n > m_inputSize)
            n = m_inputSize;
        // Fetches the missing bytes of a character cut by the end of the read and puts them into
        // the spare room. It uses m_stream unchecked, which holds because n > 0 is possible only
        // with a stream.
        auto more = [this, &n](int count) {
            int got = m_stream->read(m_input + n, count);
            if (got > 0)
                n += got > count ? count : got;
        };
        if (n > 0) {
            switch (m_encoding) {
            case ENC_UTF16BE:
                // An odd count means that half a unit was read. The unit is completed first, so
                // that n - 2 below is the high byte of the last unit.
                if (n % 2)
                    more(1);
                // A high byte from D8 to DB is the first half of a surrogate pair. After a final
                // D8 3D, for example, the two bytes DE 00 are fetched too, and the translator gets
                // the pair whole.
                if (n >= 2 && m_input[n - 2] >= 0xD8 && m_input[n - 2] <= 0xDB)
                    more(2);
                break;
            case ENC_UTF16LE:
                if (n % 2)
                    more(1);
                // In this order the high byte comes last, so the same test looks at n - 1: 3D D8
                // at the end brings in 00 DE.
                if (m_input[n - 1] >= 0xD8 && m_input[n - 1] <= 0xDB)
                    more(2);
                break;
            case ENC_SJIS: {
                // A second byte may have the same values as a first byte, so the last byte alone
                // does not tell whether a character is cut. The run of such bytes at the end does:
                // the byte before it closes a character, so pairs are counted from there. 41 83 83
                // is complete with a run of two; 41 83 83 83 has a run of three and needs one more
                // byte.
                int run = 0;
                for (int i = n - 1; i >= 0 && ((m_input[i] >= 0x81 && m_input[i] <= 0x9F) || m_input[i] >= 0xE0); --i)
                    ++run;
                if (run % 2)
                    more(1);
                break;
            }
            case ENC_EUCJP: {
                if (m_input[n - 1] == 0x8E) {
                    // 8E introduces a two-byte character, so its second byte is still to come.
                    more(1);
                } else if (m_input[n - 1] > 0xA0 && (n < 2 || m_input[n - 2] != 0x8E)) {
                    // The high bytes at the end go in pairs: A4 A2 A4 is a run of three, so the
                    // last A4 lacks its partner. A byte that follows 8E was kept out above because
                    // it already completes its character.
                    int run = 0;
                    for (int i = n - 1; i >= 0 && m_input[i] >= 0x80; --i)
                        ++run;
                    if (run % 2)
                        more(1);
                }
                break;
            }
            default: break;
            }
        }
    }
    // The end-of-input byte is a single byte, which UTF-16 would pair with the terminator.
    bool endAfter = false;
    // The adapters deliver kEnd as one byte, which makes the count odd. It is taken off before
    // translation and put back behind the translated text. An odd n is at least 1, so the index n
    // - 1 is valid.
    if ((m_encoding == ENC_UTF16LE || m_encoding == ENC_UTF16BE) && n % 2 && m_input[n - 1] == kEnd) {
        --n;
        endAfter = true;
    }
    m_input[n] = m_input[n + 1] = 0;
    m_input[n + 2] = 0;
    if (m_translator && m_translated && endAfter) {
        translateFrom(m_input, n);
        // The translated length differs from n, so the end is found by looking for the zero.
        int end = static_cast<int>(std::strlen(reinterpret_cast<char*>(m_translated)));
        m_translated[end] = kEnd;
        m_translated[end + 1] = 0;
    } else if (m_translator && m_translated) {
        if (n == 0) {
            m_translated[0] = kEnd;
            m_translated[1] = 0;
            m_buffer = m_translated;
        } else {
            translateFrom(m_input, n);
            if (m_buffer[0] == 0) {
                // A piece that translates to nothing (a lone zero unit) ends the input.
                m_buffer[0] = kEnd;
                m_buffer[1] = 0;
            }
        }
    } else {
        m_buffer = m_input;
        // A leading zero would look like a used-up buffer right after the refill, so it becomes
        // the end of input.
        if (n == 0 || m_input[0] == 0) {
            m_input[0] = kEnd;
            m_input[1] = 0;
        }
    }
    // m_utf8State is left as it is, so a UTF-8 character split between two reads is still checked
    // as one sequence.
    m_pos = 0;
    m_checkedPos = -1;
}

// Returns the current byte without consuming it, refilling when the buffer is used up.
// Untranslated UTF-8 is checked on the way: m_utf8State is 0 after ASCII, 1 right after a lead
// byte and 2 after a continuation byte.
unsigned char PXP_Parser::peekChecked()
{
    if (m_buffer[m_pos] == 0)
        refill();
    // m_checkedPos makes repeated looks at one byte count once. Without it, a second look at a
    // lead byte would find state 1 and refuse the byte as following a lead.
    if (m_encoding == ENC_UTF8 && !m_translator && m_pos != m_checkedPos) {
        m_checkedPos = m_pos;
        unsigned char c = m_buffer[m_pos];
        bool bad = false;
        // ASCII may not come right after a lead byte: in C3 41 the C3 sets state 1 and the 41 is
        // refused.
        if (c < 0x80) {
            bad = m_utf8State == 1;
            m_utf8State = 0;
        } else if (c <= 0xBF) {
            // A continuation byte needs something before it that opened a character; in 41 A9 the
            // state is 0, so A9 is refused.
            bad = m_utf8State == 0;
            m_utf8State = 2;
        } else if (c <= 0xF7) {
            bad = m_utf8State == 1;
            m_utf8State = 1;
        } else {
            // Bytes from F8 up do not occur in UTF-8.
            bad = true;
        }
        // A refused byte is overwritten with kEnd, so the scanning loops stop on it through their
        // usual test and need no check of their own.
        if (bad && c != kEnd)
            m_buffer[m_pos] = kEnd;
    }
    return m_buffer[m_pos];
}

// Consumes the text if the input continues with it. After a false result part of it may already be
// consumed, so there is no going back and callers answer with fail. An empty text matches.
bool PXP_Parser::expect(const char* text)
{
    // Whole when the buffer holds it and it is ASCII; byte by byte otherwise.
    if (*text && peek() == static_cast<unsigned char>(*text)) {
        size_t length = std::strlen(text);
        const char* here = reinterpret_cast<const char*>(m_buffer + m_pos);
        // strncmp stops at the zero that ends the buffer, so a text that continues in the next
        // read fails here and is matched by the loop below, where peek refills.
        if (std::strncmp(here, text, length) == 0
            && plainRun(kAsciiRun.stop, static_cast<int>(length)) == static_cast<int>(length)) {
            skipPlain(static_cast<int>(length));
            return true;
        }
    }
    for (; *text; ++text) {
        if (peek() != static_cast<unsigned char>(*text))
            return false;
        advance();
    }
    return true;
}

void PXP_Parser::skipSpaces()
{
    while (isSpace(peek()))
        advance();
}

// ---- events

int PXP_Parser::next()
{
    // Both events are final; further calls repeat them and read nothing.
    if (m_event == PXP_EVENT_ERROR || m_event == PXP_EVENT_END_DOCUMENT)
        return m_event;
    if (!m_buffer)
        return fail(PXP_INPUT_STREAM_ERROR);
    // For <a/> the end tag is reported without reading input. m_currentLocal and
    // m_currentNamespace still hold the values of the start tag, so the accessors answer for both
    // events.
    if (m_event == PXP_EVENT_START_TAG && m_emptyTag) {
        m_emptyTag = false;
        return m_event = PXP_EVENT_END_TAG;
    }
    // An element is closed on the call after its end tag, not when the tag is read, so its prefix
    // and namespaces can still be asked for during the event. For <a xmlns:p="u"/> the namespace
    // count is 1 at the start tag and at the end tag, and drops to 0 here.
    if (m_event == PXP_EVENT_END_TAG && m_docPos == DOC_INSIDE && m_depth > 0) {
        m_namespaceCount -= m_elements[m_depth - 1].declaredNamespaces;
        --m_depth;
        if (m_depth == 0)
            m_docPos = DOC_AFTER;
    }
    if (m_pending != PENDING_NONE) {
        // The flag is cleared before reading goes on, because the readers set it again if another
        // piece follows, and readText uses it to tell whether an empty result is worth an event.
        Pending pending = m_pending;
        m_pending = PENDING_NONE;
        if (pending == PENDING_COMMENT)
            return readComment();
        if (pending == PENDING_CDATA)
            return readCData();
        // -1 means that the previous piece took the last byte of the text. No event is given, and
        // the markup that follows is parsed in this same call.
        int r = readText();
        if (r != -1)
            return r;
    }
    if (m_docPos == DOC_DECLARATION)
        return parseDeclaration();
    if (m_docPos == DOC_INSIDE) {
        if (peek() != '<') {
            int r = readText();
            if (r != -1)
                return r;
        }
        // The current byte is '<' on both ways here: either it was seen at once or readText
        // stopped in front of it.
        advance();
        return parseMarkup();
    }
    // Outside the root element only white space may stand between markup, and the input may end
    // only after the root has been closed.
    skipSpaces();
    unsigned char c = peek();
    if (c == '<') {
        advance();
        return parseMarkup();
    }
    if (c == kEnd && m_docPos == DOC_AFTER)
        return m_event = PXP_EVENT_END_DOCUMENT;
    return fail(PXP_SYNTAX_ERROR);
}

// Starts behind the '<' and chooses by the next byte. m_docPos decides what is allowed: CDATA and
// end tags inside the root, a single doctype before it, comments and processing instructions
// anywhere, and no second root.
int PXP_Parser::parseMarkup()
{
    unsigned char c = peek();
    if (c == '!') {
        advance();
        c = peek();
        if (c == '[') {
            advance();
            if (m_docPos != DOC_INSIDE || !expect("CDATA["))
                return fail(PXP_SYNTAX_ERROR);
            // Cleared here and not in readCData, which also runs to continue a section and must
            // then keep the brackets held back from the last piece.
            m_brackets = 0;
            return readCData();
        }
        if (c == 'D') {
            advance();
            if (m_docPos != DOC_BEFORE || m_doctypeSeen || !expect("OCTYPE") || !isSpace(peek()))
                return fail(PXP_SYNTAX_ERROR);
            return skipDoctype();
        }
        if (c == '-') {
            advance();
            if (peek() != '-')
                return fail(PXP_SYNTAX_ERROR);
            advance();
            // The two opening dashes are consumed and not counted, so <!--> does not close itself.
            m_dashes = 0;
            return readComment();
        }
        return fail(PXP_SYNTAX_ERROR);
    }
    if (c == '/') {
        advance();
        if (m_docPos != DOC_INSIDE)
            return fail(PXP_SYNTAX_ERROR);
        return parseEndTag();
    }
    if (c == '?') {
        advance();
        return skipProcessingInstruction();
    }
    if (m_docPos == DOC_AFTER)
        return fail(PXP_SYNTAX_ERROR);
    return parseStartTag();
}

// Reads "= value" with its quotes and consumes the closing one. out must have room for limit + 1
// bytes. On false the error is already recorded.
bool PXP_Parser::readDeclarationValue(char* out, int limit, int overflowError)
{
    skipSpaces();
    if (peek() != '=') {
        fail(PXP_SYNTAX_ERROR);
        return false;
    }
    advance();
    skipSpaces();
    unsigned char quote = peek();
    if (quote != '"' && quote != '\'') {
        fail(PXP_SYNTAX_ERROR);
        return false;
    }
    advance();
    int length = 0;
    for (;;) {
        unsigned char c = peek();
        if (c == quote) {
            advance();
            break;
        }
        // kEnd is below 33, so this test also stops a value that is cut off by the end of the
        // input.
        if (c < 33 || c > 126 || c == '>') {
            fail(PXP_SYNTAX_ERROR);
            return false;
        }
        // The limit is tested before storing: with a limit of 12, a twelfth byte is kept and a
        // thirteenth gives overflowError.
        if (length >= limit) {
            fail(overflowError);
            return false;
        }
        out[length++] = static_cast<char>(c);
        advance();
    }
    out[length] = 0;
    if (length == 0) {
        fail(PXP_SYNTAX_ERROR);
        return false;
    }
    return true;
}

// Compares the declared name with what setInput found in the first bytes, and switches to a
// translator if the name calls for one. It returns an error code, not an event; parseDeclaration
// passes the code to fail.
int PXP_Parser::checkEncoding()
{
    // Matches the limit of 12 given to readDeclarationValue, plus the zero. The capitals serve the
    // comparison alone; m_encodingName keeps the spelling of the document.
    char upper[13];
    int i = 0;
    for (; m_encodingName[i]; ++i) {
        unsigned char c = static_cast<unsigned char>(m_encodingName[i]);
        upper[i] = static_cast<char>(c > 96 ? c - 32 : c);
    }
    upper[i] = 0;
    if (std::strcmp(upper, "SHIFT_JIS") == 0 || std::strcmp(upper, "EUC-JP") == 0) {
        // These two are accepted only while nothing else is known, because a byte order mark or
        // two-byte units already contradict them.
        if (m_encoding != ENC_UNKNOWN)
            return PXP_ENCODING_DISAGREEMENT_ERROR;
        if (!setupTranslator(upper[0] == 'S' ? ENC_SJIS : ENC_EUCJP))
            return PXP_MEMORY_ALLOCATION_ERROR;
        // The rest of the declaration already read is translated like everything after it.
        unsigned char rest[64];
        // m_pos is just behind the closing quote. While the encoding was unknown, refill stopped
        // at '>', so this remainder reaches no further than the end of the declaration.
        int length = 0;
        while (m_buffer[m_pos + length] && length < static_cast<int>(sizeof rest) - 1) {
            rest[length] = m_buffer[m_pos + length];
            ++length;
        }
        rest[length] = 0;
        translateFrom(rest, length);
        return PXP_NO_ERROR;
    }
    if (std::strcmp(upper, "UTF-8") == 0) {
        if (m_encoding != ENC_UTF8 && m_encoding != ENC_UNKNOWN)
            return PXP_ENCODING_DISAGREEMENT_ERROR;
        // If the encoding was unknown, the bytes so far passed without the UTF-8 check; it begins
        // behind the current byte, from a clean state.
        m_encoding = ENC_UTF8;
        m_checkedPos = m_pos;
        m_utf8State = 0;
        return PXP_NO_ERROR;
    }
    // The plain name accepts either byte order, as the first bytes have settled it; the two longer
    // names must agree with the order found.
    if (std::strcmp(upper, "UTF-16") == 0)
        return m_encoding == ENC_UTF16LE || m_encoding == ENC_UTF16BE ? PXP_NO_ERROR : PXP_ENCODING_DISAGREEMENT_ERROR;
    if (std::strcmp(upper, "UTF-16LE") == 0)
        return m_encoding == ENC_UTF16LE ? PXP_NO_ERROR : PXP_ENCODING_DISAGREEMENT_ERROR;
    if (std::strcmp(upper, "UTF-16BE") == 0)
        return m_encoding == ENC_UTF16BE ? PXP_NO_ERROR : PXP_ENCODING_DISAGREEMENT_ERROR;
    return PXP_ENCODING_DISAGREEMENT_ERROR;
}

int PXP_Parser::parseDeclaration()
{
    // Reads the declaration as a series of words with values. A version is required and must come
    // before the encoding, and neither may appear twice.
    if (!expect("<?xml") || !isSpace(peek()))
        return fail(PXP_SYNTAX_ERROR);
    bool haveVersion = false, haveEncoding = false;
    for (;;) {
        skipSpaces();
        unsigned char c = peek();
        if (c == '?') {
            advance();
            if (peek() != '>')
                return fail(PXP_SYNTAX_ERROR);
            advance();
            break;
        }
        char word[12];
        int length = 0;
        while (!isSpace(c) && c != '=' && c != '?' && c != kEnd && c != '>') {
            if (length >= static_cast<int>(sizeof word) - 1)
                return fail(PXP_SYNTAX_ERROR);
            word[length++] = static_cast<char>(c);
            advance();
            c = peek();
        }
        word[length] = 0;
        if (std::strcmp(word, "version") == 0) {
            // When reading the value failed, its error is already set. Calling fail again would
            // replace an overflow code with a syntax error.
            if (haveVersion || !readDeclarationValue(m_version, 8, PXP_BUFFER_OVERFLOW_ERROR))
                return haveVersion ? fail(PXP_SYNTAX_ERROR) : PXP_EVENT_ERROR;
            haveVersion = true;
        } else if (std::strcmp(word, "encoding") == 0) {
            if (!haveVersion || haveEncoding)
                return fail(PXP_SYNTAX_ERROR);
            if (!readDeclarationValue(m_encodingName, 12, PXP_BUFFER_OVERFLOW_ERROR))
                return PXP_EVENT_ERROR;
            haveEncoding = m_hasEncodingName = true;
            // The check may move reading to the translated buffer, so no position or byte from
            // before it is used afterwards; the loop starts again with peek.
            if (int error = checkEncoding())
                return fail(error);
        } else if (word[0] == 's') {
            // This part is not stored or checked; everything up to the next '?' is passed over.
            while (peek() != '?') {
                if (peek() == kEnd)
                    return fail(PXP_SYNTAX_ERROR);
                advance();
            }
        } else {
            return fail(PXP_SYNTAX_ERROR);
        }
    }
    if (!haveVersion)
        return fail(PXP_SYNTAX_ERROR);
    if (m_encoding == ENC_UNKNOWN) {
        m_encoding = ENC_UTF8;
        // The byte at m_pos counts as not yet looked at, so the first byte behind the declaration
        // is the first one checked as UTF-8.
        m_checkedPos = m_pos - 1;
        m_utf8State = 0;
    }
    m_docPos = DOC_BEFORE;
    return m_event = PXP_EVENT_START_DOCUMENT;
}

// Searches from the newest declaration back, so an inner one hides an outer one with the same
// prefix. The length is passed because the prefix may be the front of a longer name: for "p:id" it
// is 1. Comparing the lengths keeps "a" from matching "ab".
int PXP_Parser::findNamespace(const char* prefix, int length) const
{
    for (int i = m_namespaceCount - 1; i >= 0; --i) {
        const PXP_NamespaceInfo& ns = m_namespaces[i];
        if (ns.hasPrefix && static_cast<int>(std::strlen(ns.prefix)) == length
            && std::strncmp(ns.prefix, prefix, length) == 0)
            return i;
    }
    return -1;
}

// Starts at the first byte of the name. The element is built in the slot at m_depth, but the depth
// is raised only once the whole tag has been accepted.
int PXP_Parser::parseStartTag()
{
    unsigned char c = peek();
    if (c == '/' || c == ':' || c == '<' || c == '>')
        return fail(PXP_SYNTAX_ERROR);
    if (m_depth + 1 > m_config.maxDepth)
        return fail(PXP_BUFFER_OVERFLOW_ERROR);
    PXP_ElementInfo& element = m_elements[m_depth];
    bool hasPrefix = false;
    int length = 0;
    m_prefixLength = 0;
    for (;;) {
        c = peek();
        if (isSpace(c) || c == '/' || c == '>' || c == kEnd)
            break;
        if (c == ':' && !hasPrefix) {
            // What was collected so far turns out to be the prefix. For <p:item> the slot holds
            // "p", which moves to m_prefix, and "item" is then written from the start of the slot.
            if (length > 16)
                return fail(PXP_BUFFER_OVERFLOW_ERROR);
            std::memcpy(m_prefix, element.localName, length);
            m_prefix[length] = 0;
            m_prefixLength = length;
            hasPrefix = true;
            length = 0;
            advance();
            continue;
        }
        // The limit keeps the copy within 32 bytes; a longer name comes back with length 32 and
        // meets the overflow test below. Bytes that plainRun does not take go through peek one at
        // a time.
        if (int n = plainRun(kElementNameStops.stop, 32 - length); n > 0) {
            std::memcpy(element.localName + length, m_buffer + m_pos, n);
            length += n;
            skipPlain(n);
            continue;
        }
        if (length >= 32)
            return fail(PXP_BUFFER_OVERFLOW_ERROR);
        element.localName[length++] = static_cast<char>(c);
        advance();
    }
    element.localName[length] = 0;
    if (length == 0)
        return fail(PXP_SYNTAX_ERROR);
    // The two areas are filled afresh for each start tag, so names and values handed out by the
    // accessors last only until the next one is read.
    m_attributeCount = m_nameUsed = m_valueUsed = m_declaredOnTag = 0;
    bool empty = false;
    for (;;) {
        c = peek();
        if (c == '/') {
            advance();
            if (peek() != '>')
                return fail(PXP_SYNTAX_ERROR);
            advance();
            empty = true;
            break;
        }
        if (c == '>') {
            advance();
            break;
        }
        if (!isSpace(c))
            return fail(PXP_SYNTAX_ERROR);
        skipSpaces();
        c = peek();
        // Space before the end of the tag is allowed; the top of the loop deals with '>' and '/'.
        if (c == '>' || c == '/')
            continue;
        if (c == '<' || c == kEnd)
            return fail(PXP_SYNTAX_ERROR);
        if (!parseAttribute())
            return PXP_EVENT_ERROR;
        c = peek();
        // Attributes must be separated by space, so a="1"b="2" fails at the b.
        if (c != '/' && c != '>' && !isSpace(c))
            return fail(PXP_SYNTAX_ERROR);
    }
    // Namespaces are resolved once every declaration of the tag is known.
    if (hasPrefix) {
        element.namespaceIndex = findNamespace(m_prefix, m_prefixLength);
        if (element.namespaceIndex < 0)
            return fail(PXP_SYNTAX_ERROR);
    } else {
        // Without a prefix the newest default declaration applies, which may be on this very tag.
        // If there is none, the index stays -1.
        element.namespaceIndex = -1;
        for (int i = m_namespaceCount - 1; i >= 0; --i) {
            if (!m_namespaces[i].hasPrefix) {
                element.namespaceIndex = i;
                break;
            }
        }
    }
    // Only prefixed names are looked up; an attribute without a prefix does not take the default
    // namespace. For "p:id" the index becomes that of p and the name pointer moves behind the
    // colon to "id", within the same name area.
    for (int i = 0; i < m_attributeCount; ++i) {
        PXP_AttributeInfo& attribute = m_attributes[i];
        if (!attribute.global)
            continue;
        const char* colon = std::strchr(attribute.name, ':');
        int index = colon ? findNamespace(attribute.name, static_cast<int>(colon - attribute.name)) : -1;
        if (index < 0)
            return fail(PXP_SYNTAX_ERROR);
        attribute.name = colon + 1;
        attribute.namespaceIndex = index;
    }
    // Tells next() how many namespaces to drop when this element is closed.
    element.declaredNamespaces = m_declaredOnTag;
    ++m_depth;
    if (m_docPos == DOC_BEFORE)
        m_docPos = DOC_INSIDE;
    m_currentLocal = element.localName;
    m_currentNamespace = element.namespaceIndex;
    m_emptyTag = empty;
    return m_event = PXP_EVENT_START_TAG;
}

// Reads one attribute into the shared name and value areas and, if it is a declaration, also adds
// a namespace. The prefix of other names is left for parseStartTag, as its declaration may come
// later in the tag. On false the error is already recorded.
bool PXP_Parser::parseAttribute()
{
    int nameStart = m_nameUsed;
    bool colon = false;
    for (;;) {
        unsigned char c = peek();
        if (isSpace(c) || c == '=')
            break;
        if (c == kEnd || c == '<' || c == '>') {
            fail(PXP_SYNTAX_ERROR);
            return false;
        }
        if (int n = plainRun(kAttributeNameStops.stop, m_config.attributeNameArea - 1 - m_nameUsed); n > 0) {
            std::memcpy(m_nameArea + m_nameUsed, m_buffer + m_pos, n);
            m_nameUsed += n;
            skipPlain(n);
            continue;
        }
        if (c == ':')
            colon = true;
        // Leaves one byte for the zero written after the loop. The area is shared by all
        // attributes of the tag: with 32 bytes, a single name may have 31.
        if (m_nameUsed + 1 >= m_config.attributeNameArea) {
            fail(PXP_BUFFER_OVERFLOW_ERROR);
            return false;
        }
        m_nameArea[m_nameUsed++] = static_cast<char>(c);
        advance();
    }
    if (m_nameUsed == nameStart) {
        fail(PXP_SYNTAX_ERROR);
        return false;
    }
    m_nameArea[m_nameUsed++] = 0;
    const char* name = m_nameArea + nameStart;
    skipSpaces();
    if (peek() != '=') {
        fail(PXP_SYNTAX_ERROR);
        return false;
    }
    advance();
    skipSpaces();
    unsigned char quote = peek();
    if (quote != '"' && quote != '\'') {
        fail(PXP_SYNTAX_ERROR);
        return false;
    }
    advance();

    // Sorts the names: p:id is global and needs a lookup, xmlns:p declares p, xmlns declares the
    // default, and xml:lang is none of these and keeps its full name. Names such as x:id also
    // begin with 'x' and end in the last branch as global.
    bool declaration = false, global = false, defaultDeclaration = false;
    const char* declaredPrefix = nullptr;
    if (name[0] != 'x') {
        global = colon;
    } else if (std::strncmp(name, "xmlns:", 6) == 0) {
        declaredPrefix = name + 6;
        // An empty prefix and prefixes beginning with "xml" may not be declared.
        if (!*declaredPrefix || std::strncmp(declaredPrefix, "xml", 3) == 0) {
            fail(PXP_SYNTAX_ERROR);
            return false;
        }
        // The same limit that parseStartTag sets for an element's prefix; the strcpy into the
        // namespace entry below depends on it.
        if (std::strlen(declaredPrefix) > 16) {
            fail(PXP_BUFFER_OVERFLOW_ERROR);
            return false;
        }
        declaration = true;
    } else if (std::strcmp(name, "xmlns") == 0) {
        declaration = defaultDeclaration = true;
    } else if (std::strncmp(name, "xml:", 4) != 0) {
        global = colon;
    }

    int valueStart = m_valueUsed;
    // Adds bytes to the value and keeps one back for the closing zero, which can therefore be
    // written without a further test.
    auto put = [this](const unsigned char* bytes, int length) {
        if (m_valueUsed + length + 1 > m_config.attributeValueArea) {
            fail(PXP_BUFFER_OVERFLOW_ERROR);
            return false;
        }
        std::memcpy(m_valueArea + m_valueUsed, bytes, length);
        m_valueUsed += length;
        return true;
    };
    for (;;) {
        unsigned char c = peek();
        if (c == quote) {
            advance();
            break;
        }
        if (c == '<' || c == kEnd) {
            fail(PXP_SYNTAX_ERROR);
            return false;
        }
        if (int n = plainRun(kValueStops.stop, m_config.attributeValueArea - 1 - m_valueUsed); n > 0) {
            // The result needs no test, because the limit given to plainRun already leaves room
            // for the zero.
            put(m_buffer + m_pos, n);
            skipPlain(n);
            continue;
        }
        unsigned char piece[20];
        int length = 1;
        if (c == '&') {
            advance();
            // A character written as a reference is stored as it is, so &#10; keeps a real
            // newline, while a newline typed in the value becomes a space below.
            if (!readReference(quote, piece, length))
                return false;
        } else if (c == '\r') {
            advance();
            if (peek() == '\n')
                advance();
            piece[0] = ' ';
        } else {
            piece[0] = (c == '\t' || c == '\n') ? ' ' : c;
            advance();
        }
        if (!put(piece, length))
            return false;
    }
    m_valueArea[m_valueUsed++] = 0;
    if (m_attributeCount >= m_config.maxAttributes) {
        fail(PXP_BUFFER_OVERFLOW_ERROR);
        return false;
    }
    // Full names are compared, as earlier attributes still carry their prefixes at this point.
    // This must stay ahead of the lookup in parseStartTag, which cuts them off.
    for (int i = 0; i < m_attributeCount; ++i) {
        if (std::strcmp(m_attributes[i].name, name) == 0) {
            fail(PXP_SYNTAX_ERROR);
            return false;
        }
    }
    PXP_AttributeInfo& attribute = m_attributes[m_attributeCount++];
    attribute.name = name;
    attribute.value = m_valueArea + valueStart;
    attribute.global = global;
    attribute.namespaceIndex = -1;
    // A declaration also stays in the attribute list: <a xmlns="u" b="1"> reports two attributes.
    attribute.declaration = declaration;
    if (declaration) {
        // This limit comes before the strcpy of the value into the namespace entry.
        if (std::strlen(attribute.value) > 128) {
            fail(PXP_BUFFER_OVERFLOW_ERROR);
            return false;
        }
        if (m_namespaceCount >= m_config.maxNamespaces) {
            fail(PXP_BUFFER_OVERFLOW_ERROR);
            return false;
        }
        PXP_NamespaceInfo& ns = m_namespaces[m_namespaceCount++];
        ns.hasPrefix = !defaultDeclaration;
        std::strcpy(ns.prefix, defaultDeclaration ? "" : declaredPrefix);
        std::strcpy(ns.uri, attribute.value);
        ++m_declaredOnTag;
    }
    return true;
}

// Starts behind the '&' and writes at most 16 bytes to out: '&' with 15 bytes that had no ';', or
// '&', 14 bytes and ';'. terminator is the byte that may not occur in a reference at this place, a
// quote in values and '<' in text.
bool PXP_Parser::readReference(unsigned char terminator, unsigned char* out, int& outLength)
{
    unsigned char name[16];
    int length = 0;
    bool closed = false;
    for (int i = 0; i < 15; ++i) {
        unsigned char c = peek();
        if (c == kEnd || c == terminator) {
            fail(PXP_SYNTAX_ERROR);
            return false;
        }
        advance();
        if (c == ';') {
            closed = true;
            break;
        }
        name[length++] = c;
    }
    // No ';' within 15 bytes: what was read is handed back as ordinary text with the '&' in front.
    if (!closed) {
        out[0] = '&';
        std::memcpy(out + 1, name, length);
        outLength = length + 1;
        return true;
    }
    name[length] = 0;
    static const struct {
        const char* name;
        char c;
    } predefined[] = {{"lt", '<'}, {"gt", '>'}, {"amp", '&'}, {"apos", '\''}, {"quot", '"'}};
    for (const auto& entry : predefined) {
        if (std::strcmp(reinterpret_cast<char*>(name), entry.name) == 0) {
            out[0] = static_cast<unsigned char>(entry.c);
            outLength = 1;
            return true;
        }
    }
    if (name[0] == '#') {
        bool hex = name[1] == 'x';
        int i = hex ? 2 : 1;
        unsigned long value = 0;
        // Refuses &#; and &#x;, which have no digits.
        if (i >= length) {
            fail(PXP_SYNTAX_ERROR);
            return false;
        }
        for (; i < length; ++i) {
            unsigned char c = name[i];
            int digit;
            if (c >= '0' && c <= '9')
                digit = c - '0';
            else if (hex && c >= 'a' && c <= 'f')
                digit = c - 'a' + 10;
            else if (hex && c >= 'A' && c <= 'F')
                digit = c - 'A' + 10;
            else {
                fail(PXP_SYNTAX_ERROR);
                return false;
            }
            value = value * (hex ? 16 : 10) + digit;
            // Testing after each digit also keeps the value from overflowing, however many digits
            // follow.
            if (value > 0x10FFFF) {
                fail(PXP_SYNTAX_ERROR);
                return false;
            }
        }
        // The characters that XML 1.0 permits; surrogates and most control characters are refused
        // even as references.
        bool allowed = value == 9 || value == 10 || value == 13 || (value >= 0x20 && value <= 0xD7FF)
                       || (value >= 0xE000 && value <= 0xFFFD) || (value >= 0x10000 && value <= 0x10FFFF);
        if (!allowed) {
            fail(PXP_SYNTAX_ERROR);
            return false;
        }
        // Writes the character as UTF-8, whatever the encoding of the input, since the text handed
        // out has that form. &#xE9; gives C3 A9, and &#x20AC; gives E2 82 AC.
        unsigned char* p = out;
        if (value < 0x80) {
            *p++ = static_cast<unsigned char>(value);
        } else if (value < 0x800) {
            *p++ = static_cast<unsigned char>(0xC0 | (value >> 6));
            *p++ = static_cast<unsigned char>(0x80 | (value & 0x3F));
        } else if (value < 0x10000) {
            *p++ = static_cast<unsigned char>(0xE0 | (value >> 12));
            *p++ = static_cast<unsigned char>(0x80 | ((value >> 6) & 0x3F));
            *p++ = static_cast<unsigned char>(0x80 | (value & 0x3F));
        } else {
            *p++ = static_cast<unsigned char>(0xF0 | (value >> 18));
            *p++ = static_cast<unsigned char>(0x80 | ((value >> 12) & 0x3F));
            *p++ = static_cast<unsigned char>(0x80 | ((value >> 6) & 0x3F));
            *p++ = static_cast<unsigned char>(0x80 | (value & 0x3F));
        }
        outLength = static_cast<int>(p - out);
        return true;
    }
    // An unknown name is not an error: &foo; comes out unchanged as five bytes.
    out[0] = '&';
    std::memcpy(out + 1, name, length);
    out[length + 1] = ';';
    outLength = length + 2;
    return true;
}

void PXP_Parser::finishChunk()
{
    // A multi-byte UTF-8 character is never split between two pieces.
    int need = 0;
    // Looks back for the lead byte of the last character and works out how many bytes are missing.
    // If the text ends in E2 82, the lead is two back and the width is three, so one byte is
    // needed; a complete character gives zero.
    for (int back = 1; back <= 4 && back <= m_textLength; ++back) {
        unsigned char c = m_text[m_textLength - back];
        if (c < 0x80)
            break;
        if (c >= 0xC0) {
            int width = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : 2;
            need = width - back;
            break;
        }
    }
    while (need-- > 0) {
        unsigned char c = peek();
        // Stops at a byte that does not continue the character and leaves it to the next piece.
        // The bytes added here may pass chunkSize by up to three, for which m_text has room.
        if (c < 0x80 || c > 0xBF)
            break;
        m_text[m_textLength++] = c;
        advance();
    }
}

bool PXP_Parser::appendText(const unsigned char* bytes, int length)
{
    // Does not test for space: the caller either compares with chunkSize first or relies on the
    // spare room of m_text, as for a deferred reference.
    std::memcpy(m_text + m_textLength, bytes, length);
    m_textLength += length;
    return true;
}

int PXP_Parser::readText()
{
    m_textLength = 0;
    if (m_deferredLength) {
        appendText(m_deferred, m_deferredLength);
        m_deferredLength = 0;
    }
    for (;;) {
        // Tested before the next byte is looked at, so a text that fills the piece exactly is
        // marked as continued even if '<' comes next. The following call then finds nothing and
        // returns -1.
        if (m_textLength >= m_config.chunkSize) {
            finishChunk();
            m_pending = PENDING_TEXT;
            break;
        }
        unsigned char c = peek();
        if (c == '<')
            break;
        // Text is read only inside the root element, so the input cannot rightly end here.
        if (c == kEnd)
            return fail(PXP_SYNTAX_ERROR);
        if (c == '\r') {
            // Both "\r\n" and a lone '\r' become one '\n'. peek may refill in between, so the pair
            // is recognised across two reads.
            advance();
            if (peek() == '\n')
                advance();
            m_text[m_textLength++] = '\n';
        } else if (c == '&') {
            advance();
            unsigned char piece[20];
            int length = 0;
            if (!readReference('<', piece, length))
                return PXP_EVENT_ERROR;
            // A reference is not split: with a chunkSize of 1024 and 1022 bytes used, the three
            // bytes of &#x20AC; wait in m_deferred and open the next piece.
            if (m_textLength + length > m_config.chunkSize) {
                std::memcpy(m_deferred, piece, length);
                m_deferredLength = length;
                m_pending = PENDING_TEXT;
                break;
            }
            appendText(piece, length);
        } else {
            int n = plainRun(kTextStops.stop, m_config.chunkSize - m_textLength);
            if (n == 0) {
                m_text[m_textLength++] = c;
                advance();
            } else {
                std::memcpy(m_text + m_textLength, m_buffer + m_pos, n);
                m_textLength += n;
                skipPlain(n);
            }
        }
    }
    m_text[m_textLength] = 0;
    // An empty piece is dropped unless something is pending. A reference larger than a very small
    // chunk therefore gives an empty event first and its text in the next one.
    if (m_textLength == 0 && m_pending == PENDING_NONE)
        return -1;
    return m_event = PXP_EVENT_TEXT;
}

// Comments and CDATA sections end with two marks and '>' ("-->", "]]>"). Marks are held back while
// they may begin the end; all but the last two of a longer run belong to the content.
int PXP_Parser::readDelimited(unsigned char mark, int& held, int pending, int event)
{
    // held refers to a member that lives on between calls, so an end sequence cut by a piece
    // boundary is still recognised. Content that fills a piece exactly is followed by one more
    // event, with empty text if the end comes next.
    m_textLength = 0;
    for (;;) {
        if (m_textLength >= m_config.chunkSize) {
            finishChunk();
            m_pending = static_cast<Pending>(pending);
            break;
        }
        unsigned char c = peek();
        if (c == kEnd)
            return fail(PXP_SYNTAX_ERROR);
        if (c == mark) {
            ++held;
            advance();
            continue;
        }
        if (c == '>' && held >= 2) {
            // Surplus marks go out one per round, so the chunk limit is tested for each. In
            // "a--->" three dashes are held at the '>': one is written, two close the comment, and
            // the text is "a-".
            if (held > 2) {
                m_text[m_textLength++] = mark;
                --held;
                continue;
            }
            advance();
            held = 0;
            break;
        }
        // Another byte shows that the marks were content. They are written first and the byte
        // stays current, so "x]y" keeps its order.
        if (held > 0) {
            m_text[m_textLength++] = mark;
            --held;
            continue;
        }
        m_text[m_textLength++] = c;
        advance();
    }
    m_text[m_textLength] = 0;
    return m_event = event;
}

int PXP_Parser::readComment()
{
    return readDelimited('-', m_dashes, PENDING_COMMENT, PXP_EVENT_COMMENT);
}

int PXP_Parser::readCData()
{
    return readDelimited(']', m_brackets, PENDING_CDATA, PXP_EVENT_CDATA);
}

int PXP_Parser::skipProcessingInstruction()
{
    for (;;) {
        unsigned char c = peek();
        if (c == kEnd)
            return fail(PXP_SYNTAX_ERROR);
        advance();
        if (c == '?' && peek() == '>') {
            advance();
            break;
        }
    }
    return m_event = PXP_EVENT_PROCESSING_INSTRUCTION;
}

int PXP_Parser::skipDoctype()
{
    // Nothing of the doctype is kept. A part in brackets is passed over up to the first ']', after
    // which only space and '>' may follow.
    for (;;) {
        unsigned char c = peek();
        if (c == kEnd)
            return fail(PXP_SYNTAX_ERROR);
        advance();
        if (c == '>')
            break;
        if (c == '[') {
            while (peek() != ']') {
                if (peek() == kEnd)
                    return fail(PXP_SYNTAX_ERROR);
                advance();
            }
            advance();
            skipSpaces();
            if (peek() != '>')
                return fail(PXP_SYNTAX_ERROR);
            advance();
            break;
        }
    }
    m_doctypeSeen = true;
    return m_event = PXP_EVENT_DOCTYPE;
}

// Does not collect the name but matches the input against the innermost open element, so a tag
// that closes another element fails in expect.
int PXP_Parser::parseEndTag()
{
    if (m_depth == 0)
        return fail(PXP_SYNTAX_ERROR);
    PXP_ElementInfo& element = m_elements[m_depth - 1];
    unsigned char c = peek();
    if (c == ':' || c == '<' || c == '>')
        return fail(PXP_SYNTAX_ERROR);
    // An element in a default namespace was written without a prefix, so none is expected here.
    if (element.namespaceIndex >= 0 && m_namespaces[element.namespaceIndex].hasPrefix) {
        if (!expect(m_namespaces[element.namespaceIndex].prefix) || !expect(":"))
            return fail(PXP_SYNTAX_ERROR);
    }
    if (!expect(element.localName))
        return fail(PXP_SYNTAX_ERROR);
    skipSpaces();
    // Catches longer names too: for <a>, the tag </ab> matches "a" and then fails on the b.
    if (peek() != '>')
        return fail(PXP_SYNTAX_ERROR);
    advance();
    // m_depth is not lowered here; next() does that on its following call, so the element's slot
    // and namespaces stay valid during this event.
    m_currentLocal = element.localName;
    m_currentNamespace = element.namespaceIndex;
    m_emptyTag = false;
    return m_event = PXP_EVENT_END_TAG;
}

// ---- accessors

int PXP_Parser::getError() const { return m_error; }

const char* PXP_Parser::getVersion() const
{
    return m_event == PXP_EVENT_START_DOCUMENT ? m_version : nullptr;
}

const char* PXP_Parser::getCharacterEncodingScheme() const
{
    return m_event == PXP_EVENT_START_DOCUMENT && m_hasEncodingName ? m_encodingName : nullptr;
}

const char* PXP_Parser::getText() const
{
    // The pointer leads into the parser's own buffer, which the next piece of text, comment or
    // CDATA overwrites.
    if (m_event == PXP_EVENT_TEXT || m_event == PXP_EVENT_COMMENT || m_event == PXP_EVENT_CDATA)
        return reinterpret_cast<const char*>(m_text);
    return nullptr;
}

const char* PXP_Parser::getLocalName() const
{
    return m_event == PXP_EVENT_START_TAG || m_event == PXP_EVENT_END_TAG ? m_currentLocal : nullptr;
}

const char* PXP_Parser::getPrefix() const
{
    if (m_event != PXP_EVENT_START_TAG && m_event != PXP_EVENT_END_TAG)
        return nullptr;
    if (m_currentNamespace < 0 || !m_namespaces[m_currentNamespace].hasPrefix)
        return nullptr;
    return m_namespaces[m_currentNamespace].prefix;
}

int PXP_Parser::getNamespaceCount() const
{
    // Counts all namespaces in scope, including those of outer elements. Outside tags the result
    // is -1, which makes the index tests of the two methods below refuse any index.
    return m_event == PXP_EVENT_START_TAG || m_event == PXP_EVENT_END_TAG ? m_namespaceCount : -1;
}

const char* PXP_Parser::getNamespacePrefix(int index) const
{
    if (index < 0 || index >= getNamespaceCount() || !m_namespaces[index].hasPrefix)
        return nullptr;
    return m_namespaces[index].prefix;
}

const char* PXP_Parser::getNamespaceURI(int index) const
{
    if (index < 0 || index >= getNamespaceCount())
        return nullptr;
    return m_namespaces[index].uri;
}

int PXP_Parser::getAttributeCount() const
{
    // Attributes belong to the start tag alone; at the end tag, even that of an empty element, the
    // result is -1 and the accessors below return null.
    return m_event == PXP_EVENT_START_TAG ? m_attributeCount : -1;
}

const char* PXP_Parser::getAttributeName(int index) const
{
    if (index < 0 || index >= getAttributeCount())
        return nullptr;
    return m_attributes[index].name;
}

const char* PXP_Parser::getAttributePrefix(int index) const
{
    if (index < 0 || index >= getAttributeCount())
        return nullptr;
    // The index is -1 for names without a prefix, for declarations and for names beginning with
    // "xml:", and these give null.
    int ns = m_attributes[index].namespaceIndex;
    return ns >= 0 && m_namespaces[ns].hasPrefix ? m_namespaces[ns].prefix : nullptr;
}

const char* PXP_Parser::getAttributeValue(int index) const
{
    if (index < 0 || index >= getAttributeCount())
        return nullptr;
    return m_attributes[index].value;
}
