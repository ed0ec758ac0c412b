// Content-stream tokens, values from the parser, the inline-image hand-over and PostScript tokens.
#include <testing/PdfFixture.h>
#include "PrefilterErrorText.h"

#include "pdf/Array.h"
#include "pdf/Dict.h"
#include "pdf/GString.h"
#include "pdf/Lexer.h"
#include "pdf/PDFStream.h"
#include "pdf/PSTokenizer.h"
#include "pdf/Parser.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// Turns one object into text that shows both its type and its value, so a failed comparison of
// token lists tells what differed. Arrays and dictionaries recurse; o itself stays the caller's to
// free, and only the elements fetched here are freed here.
std::string describe(const Object& o)
{
    char number[64];
    switch (o.getType()) {
    case objBool:
        return o.getBool() ? "true" : "false";
    case objInt:
        return "int:" + std::to_string(o.getInt());
    case objReal:
        // %g keeps six significant digits, so 3000000000 reads back as 3e+09, and reals that
        // differ further down compare equal.
        std::snprintf(number, sizeof number, "real:%g", o.getReal());
        return number;
    case objString: {
        std::string out = "str:";
        // Walked by length, not as a C string, so a zero byte shows as <00> instead of ending the
        // text.
        for (int i = 0; i < o.getString()->getLength(); ++i) {
            // Without the unsigned cast a byte from 0x80 up could be negative, and %02x would then
            // print it sign-extended.
            unsigned char c = static_cast<unsigned char>(o.getString()->getChar(i));
            if (c >= 0x20 && c < 0x7F) {
                out += char(c);
            } else {
                std::snprintf(number, sizeof number, "<%02x>", c);
                out += number;
            }
        }
        return out;
    }
    case objName:
        return std::string("name:") + o.getName();
    case objCmd:
        return std::string("cmd:") + o.getCmd();
    case objNull:
        return "null";
    case objRef:
        return "ref:" + std::to_string(o.getRefNum()) + "," + std::to_string(o.getRefGen());
    case objArray: {
        std::string out = "[";
        for (int i = 0; i < o.arrayGetLength(); ++i) {
            Object element;
            o.arrayGet(i, &element);
            out += (i ? " " : "") + describe(element);
            element.free();
        }
        return out + "]";
    }
    case objDict: {
        std::string out = "<<";
        for (int i = 0; i < o.dictGetLength(); ++i) {
            Object value;
            // The value as stored, so a reference shows as ref:3,0; getVal would raise on it.
            o.getDict()->getValNF(i, &value);
            out += std::string(" /") + o.getDict()->getKey(i) + " " + describe(value);
            value.free();
        }
        return out + " >>";
    }
    case objError:
        return "error";
    case objEOF:
        return "eof";
    default:
        return o.getTypeName();
    }
}

// Holds a document with the content and a stream over it.
struct Content {
    explicit Content(const std::string& data) : document(PdfFixture::withStream(data))
    {
        stream = new PDFStream(document->catalog()->get("S"));
    }
    // The body runs before the members are destroyed, so this holder's count on the stream is
    // given up while the document still exists.
    ~Content()
    {
        // decRef returns the count that is left; the stream is deleted only when no holder
        // remains.
        if (stream->decRef() == 0)
            delete stream;
    }
    platform::Ref<platform::graphics::PdfDocument> document;
    PDFStream* stream;
};

// Every token of the data, described, up to and including the end; the error text, if one was raised,
// as the last entry.
std::vector<std::string> lex(const std::string& data)
{
    // Declared before the lexer, and so destroyed after it: the lexer reads from this stream.
    Content content(data);
    Lexer lexer(content.stream);
    std::vector<std::string> tokens;
    try {
        // The bound turns a lexer that never reaches the end into a failed comparison instead of a
        // hanging test.
        for (int i = 0; i < 100; ++i) {
            Object token;
            lexer.getObj(&token);
            tokens.push_back(describe(token));
            // Asked before free(), which resets the object to none.
            bool end = token.isEOF();
            token.free();
            if (end)
                break;
        }
    } catch (const PrefilterError& error) {
        // Tokens read before the error stay in the list, so "1 >" gives int:1 and then the error
        // text, with no eof.
        tokens.push_back(error.GetText());
    }
    return tokens;
}

// Like lex, but through the Parser, so an entry can be a whole array, dictionary or reference. The
// new Lexer is handed to the Parser and not deleted here.
std::vector<std::string> parse(const std::string& data)
{
    // Outside the try block, so the stream outlives the parser when an error unwinds it.
    Content content(data);
    std::vector<std::string> values;
    try {
        Parser parser(new Lexer(content.stream));
        for (int i = 0; i < 100; ++i) {
            Object value;
            parser.getObj(&value);
            values.push_back(describe(value));
            bool end = value.isEOF();
            value.free();
            if (end)
                break;
        }
    } catch (const PrefilterError& error) {
        values.push_back(error.GetText());
    }
    return values;
}

using Tokens = std::vector<std::string>;

} // namespace

// Octal escapes take at most three digits: \0053 is byte 5 and then '3', and \501 (321) keeps its
// low eight bits, 65, 'A'. An odd hex digit is padded with zero, so "41 4" gives 0x41 0x40. A
// second point starts a new number, and integers beyond the int range become reals.
TEST(Lexer, Tokens)
{
    // 127 characters is the longest name or command accepted; one more raises.
    const std::string name127(127, 'n'), name128(128, 'n');
    struct Case {
        std::string input;
        Tokens expected;
    } cases[] = {
        {"+5 -.5 - 1.2.3 42 -7", {"cmd:+5", "real:-0.5", "int:0", "real:1.2", "real:0.3", "int:42", "int:-7", "eof"}},
        {"3000000000 -3000000000", {"real:3e+09", "real:-3e+09", "eof"}},
        {"(a(b)c) (a\\)b) (\\101\\12) (\\0053) (x\\\ny) (\\q\\n\\t)",
            {"str:a(b)c", "str:a)b", "str:A<0a>", "str:<05>3", "str:xy", "str:q<0a><09>", "eof"}},
        {"(\\501)", {"str:A", "eof"}},
        {"<41 4> <>", {"str:A@", "str:", "eof"}},
        {"/A#42 /A# /B#20C /", {"name:AB", "name:A#", "name:B C", "name:", "eof"}},
        {"true false null BT T* '", {"true", "false", "null", "cmd:BT", "cmd:T*", "cmd:'", "eof"}},
        {"[1]<<>> % comment\n/N", {"cmd:[", "int:1", "cmd:]", "cmd:<<", "cmd:>>", "name:N", "eof"}},
        {"/" + name127, {"name:" + name127, "eof"}},
        {name127, {"cmd:" + name127, "eof"}},
        {"/" + name128, {prefilterText(-17, "Lexer:Name token too long.")}},
        {name128, {prefilterText(-19, "Lexer:Command token too long.")}},
        {"(abc", {prefilterText(-15, "Lexer:Unterminated string.")}},
        {"(abc\\", {prefilterText(-15, "Lexer:Unterminated string.")}},
        {"<41", {prefilterText(-15, "Lexer:Unterminated hex string.")}},
        {"<4G>", {prefilterText(-18, "Lexer:Illegal character <47> in hex string.")}},
        {"/A#4Z", {prefilterText(-16, "Lexer:Illegal digit in hex char in name.")}},
        {"1 >", {"int:1", prefilterText(-18, "Lexer:Illegal character '>'.")}},
        {")", {prefilterText(-18, "Lexer:Illegal character ')'.")}},
        {"{", {prefilterText(-18, "Lexer:Illegal character '{'.")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        EXPECT_EQ(lex(c.input), c.expected);
    }
}

TEST(Lexer, LongStringsPassTheTokenBuffer)
{
    std::string body(1000, 'z');
    // Two tokens are expected, the string and eof: the 127-character limit on names and commands
    // does not hold for strings.
    Tokens tokens = lex("(" + body + ")");
    ASSERT_EQ(tokens.size(), 2u);
    EXPECT_EQ(tokens[0], "str:" + body);
}

TEST(Lexer, SkipToNextLine)
{
    // CR LF must count as one line end, or the first skip would stop before the LF instead of at
    // x. A lone CR ends a line too, and skipping at the end of the data stays there.
    Content content("abc\r\nx def\ry\n");
    Lexer lexer(content.stream);
    lexer.skipToNextLine();
    EXPECT_EQ(lexer.getChar(), 'x');
    lexer.skipToNextLine();
    EXPECT_EQ(lexer.getChar(), 'y');
    lexer.skipToNextLine();
    EXPECT_EQ(lexer.getChar(), -1);
    lexer.skipToNextLine();
    EXPECT_EQ(lexer.getChar(), -1);
}

// Only a bare R makes a reference: in "1 0 Rx" the two integers come back one by one. Closers
// without an opener are returned as commands. A dictionary followed by a stream gives an error
// object and parsing goes on after endstream, while a missing endstream raises.
TEST(Parser, Values)
{
    struct Case {
        std::string input;
        Tokens expected;
    } cases[] = {
        {"1 0 R 1 0 Rx", {"ref:1,0", "int:1", "int:0", "cmd:Rx", "eof"}},
        {"[1 [2 /N] (s)] 5", {"[int:1 [int:2 name:N] str:s]", "int:5", "eof"}},
        {"<< /A 1 /B [2] /C << /D 3 0 R >> >> q", {"<< /A int:1 /B [int:2] /C << /D ref:3,0 >> >>", "cmd:q", "eof"}},
        {"] >> 7", {"cmd:]", "cmd:>>", "int:7", "eof"}},
        {"<< /A 1 >> stream\n\nendstream 9", {"error", "int:9", "eof"}},
        {"<< /A 1 >> stream\nxx", {prefilterText(-14, "Parser:Missing 'endstream'.")}},
        {"[1 2", {prefilterText(-11, "Parser:End of file inside array.")}},
        {"<< /A 1", {prefilterText(-11, "Parser:End of file inside dictionary.")}},
        {"<< /A", {prefilterText(-11, "Parser:End of file inside dictionary.")}},
        {"<< /B >>", {prefilterText(-11, "Parser:End of file inside dictionary.")}},
        {"<< 1 /A >>", {prefilterText(-12, "Parser:Dictionary key must be a name object.")}},
        {"[ (a) <4G> ]", {prefilterText(-18, "Lexer:Illegal character <47> in hex string.")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        EXPECT_EQ(parse(c.input), c.expected);
    }
}

TEST(Parser, NestingIsBounded)
{
    // Both inputs get matching closers below, so the one extra level is all that can make the
    // second fail.
    std::string fine(Parser::maxDepth, '['), deep(Parser::maxDepth + 1, '[');
    fine += std::string(Parser::maxDepth, ']');
    deep += std::string(Parser::maxDepth + 1, ']');
    EXPECT_EQ(parse(fine).back(), "eof");
    EXPECT_EQ(parse(deep).back(), prefilterText(-11, "Parser:Arrays and dictionaries nested too deeply."));
}

TEST(Parser, InlineImageDataIsLeftForTheCaller)
{
    // The literal is split because a hex escape takes every hex digit that follows; "\x012" would
    // be a single escape.
    Content content("BI /W 2 /H 1 ID \x01" "2 EI Q");
    Parser parser(new Lexer(content.stream));
    Tokens operands;
    Object o;
    // Stops at ID without asking for another value, since the parser would read the image bytes as
    // tokens.
    for (;;) {
        parser.getObj(&o);
        bool id = o.isCmd("ID");
        operands.push_back(describe(o));
        o.free();
        if (id)
            break;
    }
    EXPECT_EQ(operands, (Tokens{"cmd:BI", "name:W", "int:2", "name:H", "int:1", "cmd:ID"}));
    // One white-space byte after ID is consumed; the data follows.
    EXPECT_EQ(content.stream->getChar(), 0x01);
    EXPECT_EQ(content.stream->getChar(), '2');
    // Both data bytes were taken straight from the stream; the parser has to go on from there and
    // find EI.
    parser.getObj(&o);
    EXPECT_TRUE(o.isCmd("EI"));
    o.free();
    parser.getObj(&o);
    EXPECT_TRUE(o.isCmd("Q"));
    o.free();
    EXPECT_TRUE(parser.getObj(&o)->isEOF());
}

namespace {

// A byte source in the shape of the tokenizer's callback; self must point to a Bytes. At the end
// the position stays put, so further calls keep giving -1.
struct Bytes {
    std::string data;
    std::size_t position = 0;
    static int next(void* self)
    {
        auto* bytes = static_cast<Bytes*>(self);
        // The unsigned cast keeps byte 0xFF (255) apart from the end mark -1.
        return bytes->position < bytes->data.size() ? static_cast<unsigned char>(bytes->data[bytes->position++]) : -1;
    }
};

// Collects tokens until getToken reports the end; size is the whole buffer, terminating zero
// included.
Tokens psTokens(const std::string& data, int size = 256)
{
    Bytes bytes{data};
    PSTokenizer tokenizer(&Bytes::next, &bytes);
    Tokens tokens;
    // Filled with X so that a missing terminator shows up as a wrong length.
    std::vector<char> buffer(std::size_t(size), 'X');
    int length = -1;
    while (tokenizer.getToken(buffer.data(), size, &length)) {
        EXPECT_EQ(std::size_t(length), std::string(buffer.data()).size());
        tokens.push_back(buffer.data());
    }
    // length started at -1, so a zero here, like the empty text, was written by the tokenizer.
    EXPECT_EQ(length, 0);
    EXPECT_STREQ(buffer.data(), "");
    return tokens;
}

} // namespace

// A token opened by '<' runs to the first '>', which leaves the second '>' of a dictionary on its
// own. Parentheses do not nest, so "(c(d) e)" ends at the first unescaped ')', and escapes are
// kept as written. An unterminated string is returned as far as it goes.
TEST(PSTokenizer, Tokens)
{
    struct Case {
        std::string input;
        Tokens expected;
    } cases[] = {
        {"<</A 1>>", {"<</A 1>", ">"}},
        {"1 begincodespacerange <00> <FF> endcodespacerange", {"1", "begincodespacerange", "<00>", "<FF>",
            "endcodespacerange"}},
        {"(a\\)b) (c(d) e)", {"(a\\)b)", "(c(d)", "e", ")"}},
        {"[/A/B] % note\n/C", {"[", "/A", "/B", "]", "/C"}},
        {"(unterminated", {"(unterminated"}},
        {"   ", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        EXPECT_EQ(psTokens(c.input), c.expected);
    }
}

TEST(PSTokenizer, OverlongTokensAreCutAndConsumed)
{
    // Five bytes hold four characters and the zero; "efghij" is dropped, not returned as a token
    // of its own.
    EXPECT_EQ(psTokens("abcdefghij next", 5), (Tokens{"abcd", "next"}));
}
