// Content-stream values from tokens.
#include "pdf/Parser.h"

#include "pdf/Array.h"
#include "pdf/Dict.h"
#include "pdf/Lexer.h"
#include "pdf/PrefilterError.h"
#include "pdf/gmem.h"

// Builds values from a window of two tokens, m_buf1 the current one and m_buf2 the look-ahead.
// getObj picks its branch from m_buf1, recurses for array elements and dictionary values, and
// advances with shift. The second token tells a reference from an integer and a stream from a
// dictionary.
Parser::Parser(Lexer* lexer) : m_lexer(lexer)
{
    try {
        m_lexer->getObj(&m_buf1);
        m_lexer->getObj(&m_buf2);
    } catch (...) {
        m_buf1.free();
        // The destructor does not run when a constructor throws, so the lexer taken over is
        // deleted here.
        delete m_lexer;
        throw;
    }
}

Parser::~Parser()
{
    m_buf1.free();
    m_buf2.free();
    delete m_lexer;
}

Object* Parser::getObj(Object* destination) { return getObj(destination, 0); }

Object* Parser::getObj(Object* destination, int depth)
{
    // State 2 means ID has been handed out and the window is empty; the caller has read the image
    // data by now, so both tokens are read afresh.
    if (m_inlineImage == 2) {
        m_buf1.free();
        m_buf2.free();
        m_lexer->getObj(&m_buf1);
        m_lexer->getObj(&m_buf2);
        m_inlineImage = 0;
    }
    bool container = m_buf1.isCmd("[") || m_buf1.isCmd("<<");
    // Raised before the destination is set up, so there is nothing to release.
    if (container && depth >= maxDepth)
        ThrowPrefilterError(-11, "Parser:Arrays and dictionaries nested too deeply.");

    if (m_buf1.isCmd("[")) {
        shift();
        destination->initArray(nullptr);
        try {
            while (!m_buf1.isCmd("]") && !m_buf1.isEOF()) {
                Object element;
                getObj(&element, depth + 1);
                destination->getArray()->add(&element);
            }
            if (m_buf1.isEOF())
                ThrowPrefilterError(-11, "Parser:End of file inside array.");
            shift();
        } catch (...) {
            destination->free();
            throw;
        }
        return destination;
    }

    if (m_buf1.isCmd("<<")) {
        shift();
        destination->initDict(nullptr);
        try {
            while (!m_buf1.isCmd(">>") && !m_buf1.isEOF()) {
                if (!m_buf1.isName())
                    ThrowPrefilterError(-12, "Parser:Dictionary key must be a name object.");
                // Copied first because shift frees the token that holds the name.
                char* key = copyString(m_buf1.getName());
                try {
                    shift();
                } catch (...) {
                    gfree(key);
                    throw;
                }
                if (m_buf1.isEOF() || m_buf1.isError()) {
                    gfree(key);
                    break;
                }
                Object value;
                try {
                    getObj(&value, depth + 1);
                } catch (...) {
                    gfree(key);
                    throw;
                }
                destination->getDict()->add(key, &value);
            }
            if (m_buf1.isEOF())
                ThrowPrefilterError(-11, "Parser:End of file inside dictionary.");
            if (m_buf2.isCmd("stream")) {
                // Here m_buf1 is still the closing >> and m_buf2 is the keyword stream. The caller
                // gets an error value in place of the dictionary.
                makeStream(destination);
                destination->free();
                return destination->initError();
            }
            shift();
        } catch (...) {
            destination->free();
            throw;
        }
        return destination;
    }

    if (m_buf1.isInt()) {
        int number = m_buf1.getInt();
        shift();
        // For 12 0 R, number is 12 and the window now holds 0 and R; the two shifts below drop
        // both.
        if (m_buf1.isInt() && m_buf2.isCmd("R")) {
            destination->initRef(number, m_buf1.getInt());
            shift();
            shift();
        } else {
            destination->initInt(number);
        }
        return destination;
    }

    m_buf1.copy(destination);
    try {
        shift();
    } catch (...) {
        destination->free();
        throw;
    }
    return destination;
}

void Parser::makeStream(Object*)
{
    m_lexer->skipToNextLine();
    // Two shifts push out >> and stream, so m_buf1 is the first token after the stream line.
    shift();
    shift();
    if (!m_buf1.isCmd("endstream"))
        ThrowPrefilterError(-14, "Parser:Missing 'endstream'.");
    shift();
}

void Parser::shift()
{
    if (m_inlineImage > 0) {
        // ID moving into m_buf1 sets state 1; the shift that hands it out sets 2. Neither reads a
        // token, as the bytes that follow are image data.
        m_inlineImage = m_inlineImage < 2 ? m_inlineImage + 1 : 0;
    } else if (m_buf2.isCmd("ID")) {
        m_lexer->getChar();
        m_inlineImage = 1;
    }
    m_buf1.free();
    m_buf1 = m_buf2;
    // Leaves one holder of the token, even if the lexer throws below.
    m_buf2.initNull();
    if (m_inlineImage == 0)
        m_lexer->getObj(&m_buf2);
}
