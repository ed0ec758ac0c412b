// The XML document model, its reading and writing, and the pull parser.
#include <netsetup/core/CKLStringStream.h>
#include <netsetup/core/CKLVariant.h>
#include <netsetup/xml-script/CKLXMLUtility.h>
#include <netsetup/xml-script/CKLXmlAttribute.h>
#include <netsetup/xml-script/CKLXmlDocument.h>
#include <netsetup/xml-script/CKLXmlText.h>
#include <netsetup/xml-script/EKLXmlException.h>
#include <netsetup/xml-script/PXP_Parser.h>

#include "ScriptTestSupport.h"

#include <iconv.h>

#include <fstream>
#include <sstream>

namespace {

// Lets iconv write into an oversized buffer and cuts it to the bytes written. The charset is
// iconv's own name, which may differ from the name declared in the XML text. UTF-16LE and UTF-16BE
// get no byte order mark from iconv, so a caller that wants one puts it in front.
std::string convertTo(const std::string& utf8, const char* charset)
{
    iconv_t cd = iconv_open(charset, "UTF-8");
    // Four output bytes per input byte plus eight leaves ample room: ASCII text doubles in UTF-16.
    std::string out(utf8.size() * 4 + 8, '\0');
    char* in = const_cast<char*>(utf8.data());
    size_t inLeft = utf8.size();
    char* op = out.data();
    size_t outLeft = out.size();
    iconv(cd, &in, &inLeft, &op, &outLeft);
    iconv_close(cd);
    // iconv lowers outLeft by what it writes. For "ab" to UTF-16LE the buffer has 16 bytes, 12
    // stay free, and 4 are kept.
    out.resize(out.size() - outLeft);
    return out;
}

// Lets a load error escape to the caller, as expectRaise needs. The name given here turns up at
// the end of the exception's trace text, which LoadFailuresCarryTheirCodes checks with "a.xml".
void load(CKLXmlDocument& document, const std::string& bytes, const char* name = "")
{
    CKLMemoryStream stream;
    fillStream(stream, bytes, name);
    document.Load(stream);
}

// Loads and reports a failure as a test failure instead of an escaping exception.
bool loaded(CKLXmlDocument& document, const std::string& bytes)
{
    try {
        load(document, bytes);
        return true;
    } catch (EKLException* e) {
        // The exception arrives as a pointer, so its text is taken before Destroy ends it.
        // ADD_FAILURE marks the test as failed but lets it run on, and the false result tells the
        // caller not to rely on the document.
        ADD_FAILURE() << klText(e->ToTraceString());
        e->Destroy();
        return false;
    }
}

// Goes through Save and not ToString, because the format, line end and escape flags show in saved
// text, while ToString gives plain unescaped text.
std::string save(CKLXmlDocument& document)
{
    CKLStringStream stream;
    document.Save(stream);
    return klText(stream.GetString());
}

// Runs the parser over `bytes` and returns its final event and error.
std::pair<int, int> parseAll(const std::string& bytes, int chunk = 250)
{
    // Drives the parser without the document model. The parser reads through the CKLXmlStream
    // wrapper, so the memory stream must be filled and opened first, and the parser initialized
    // and given its input before the first call of next.
    CKLMemoryStream stream;
    fillStream(stream, bytes);
    stream.Open(KL_OPEN_MODE_READ);
    PXP_Parser parser;
    // A copy of the defaults is changed, so the shared static configuration keeps its chunk size
    // for other tests.
    PXP_ConfigData config = PXP_Parser::defaultConfigData_;
    config.chunkSize = chunk;
    parser.initialize(config);
    CKLXmlStream input(&stream);
    parser.setInput(&input);
    int event;
    // The guard ends the loop if the parser never reports an end or an error. The event returned
    // is then neither of the two, so the caller's check on the event fails instead of the test
    // hanging.
    for (int guard = 0; guard < 100000; ++guard) {
        event = parser.next();
        if (event == PXP_EVENT_ERROR || event == PXP_EVENT_END_DOCUMENT)
            break;
    }
    return {event, parser.getError()};
}

// Binary mode keeps line ends and multi-byte characters as they are on disk. A file that can't be
// opened gives an empty string, which the caller has to check for.
std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
}

} // namespace

TEST(KLXmlParser, EveryEncodingOfTheMasterDocumentLoadsIntoTheSameTree)
{
    std::string master = readFile(std::string(WISPEL_SCRIPT_TEST_DATA) + "/master_utf8.xml");
    ASSERT_FALSE(master.empty());
    // Swaps the first "UTF-8" in the text for another name, so the master must spell it in upper
    // case in its declaration. If it were not found, replace would throw std::out_of_range.
    auto declared = [&](const char* name) {
        std::string text = master;
        text.replace(text.find("UTF-8"), 5, name);
        return text;
    };
    CKLXmlDocument reference;
    ASSERT_TRUE(loaded(reference, master));
    ASSERT_NE(reference.GetRootElement(), nullptr);

    // The declared name has to fit the bytes, or the parser reports a disagreement. With a byte
    // order mark the plain name UTF-16 is declared; without one the name states the byte order.
    // The Japanese rows declare the usual XML names but convert with iconv's CP932 and EUC-JP-MS
    // tables.
    struct Case {
        const char* label;
        std::string bytes;
    } cases[] = {
        {"utf-16le bom", "\xFF\xFE" + convertTo(declared("UTF-16"), "UTF-16LE")},
        {"utf-16be bom", "\xFE\xFF" + convertTo(declared("UTF-16"), "UTF-16BE")},
        {"utf-16le plain", convertTo(declared("UTF-16LE"), "UTF-16LE")},
        {"utf-16be plain", convertTo(declared("UTF-16BE"), "UTF-16BE")},
        {"shift_jis", convertTo(declared("Shift_JIS"), "CP932")},
        {"euc-jp", convertTo(declared("EUC-JP"), "EUC-JP-MS")},
        {"utf-8 bom", "\xEF\xBB\xBF" + master},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        CKLXmlDocument document;
        // The failure is already recorded by loaded, so the loop goes on and the remaining
        // encodings are still tried.
        if (!loaded(document, c.bytes))
            continue;
        ASSERT_NE(document.GetRootElement(), nullptr);
        // Compares the root elements and not the documents, because document equality also takes
        // in the encoding name, which differs from case to case.
        EXPECT_TRUE(document.GetRootElement()->Equals(reference.GetRootElement()))
            << klText(document.GetRootElement()->ToString(false));
    }
}

TEST(KLXmlParser, ShiftJISTableMapsTheStatedNumberOfCodes)
{
    // The count guards the table as a whole, while the rows below sample single entries.
    EXPECT_EQ(PXP_EncodeTranslater::mappedCodeCount(), 7163);
    struct {
        unsigned short code, unicode;
    } rows[] = {{0x5C, 0x5C},     {0x7E, 0x7E},     {0xA1, 0xFF61},   {0xDF, 0xFF9F},   {0x815F, 0xFF3C},
                {0x8160, 0x301C}, {0x8161, 0x2016}, {0x817C, 0x2212}, {0x8191, 0x00A2}, {0x8192, 0x00A3},
                {0x81CA, 0x00AC}, {0x879B, 0x22C2}, {0x879C, 0x22C3}, {0xFA40, 0x2170}, {0xFA49, 0x2179},
                {0x82A0, 0x3042}, {0x8140, 0x3000}, {0xFA4A, 0xFFFE}, {0x80, 0xFFFE},   {0xF040, 0xFFFE}};
    // One-byte and two-byte codes go in the same way, a two-byte code with its lead byte in the
    // upper half: 0x82 0xA0 is passed as 0x82A0. The code is streamed in hex so that a failure can
    // be matched to its row.
    for (auto& row : rows)
        EXPECT_EQ(PXP_EncodeTranslater::shiftJIStoUnicodeChar(row.code), row.unicode) << std::hex << row.code;
}

TEST(KLXmlParser, MalformedDocumentsEndWithTheirErrorCode)
{
    // When adding rows with raw bytes, mind that a C++ hex escape swallows all hex digits after
    // it: "\xC3then" works because t is not one, but "\xC3a" would not. In that row 0xC3 opens a
    // two-byte UTF-8 character and t can't continue it. The reference &#x110000; is one past the
    // last Unicode code point. The 36-character element name overflows, while
    // WellFormedEdgesAreAccepted takes one of 32.
    struct Case {
        const char* text;
        int error;
    } cases[] = {
        {"", PXP_SYNTAX_ERROR},
        {"<a>AT&T</a>", PXP_SYNTAX_ERROR},
        {"<a>&#6a5;</a>", PXP_SYNTAX_ERROR},
        {"<a>&#0;</a>", PXP_SYNTAX_ERROR},
        {"<a>&#x110000;</a>", PXP_SYNTAX_ERROR},
        {"<a x='1' x='2'/>", PXP_SYNTAX_ERROR},
        {"<a xmlns:xmlfoo='u'/>", PXP_SYNTAX_ERROR},
        {"<p:a/>", PXP_SYNTAX_ERROR},
        {"<a p:x='1'/>", PXP_SYNTAX_ERROR},
        {"<a/><b/>", PXP_SYNTAX_ERROR},
        {"<a></b>", PXP_SYNTAX_ERROR},
        {"<a>", PXP_SYNTAX_ERROR},
        {"<a>\xF8</a>", PXP_SYNTAX_ERROR},
        {"<a>\x80</a>", PXP_SYNTAX_ERROR},
        {"<a>plain text\xC3then plain</a>", PXP_SYNTAX_ERROR},
        {"<a b='plain\xC3value'/>", PXP_SYNTAX_ERROR},
        {"<a b='plain\x80'/>", PXP_SYNTAX_ERROR},
        {"\xEF\xBB\xBF<?xml version='1.0' encoding='shift_jis'?><a/>", PXP_ENCODING_DISAGREEMENT_ERROR},
        {"<?xml version='1.0' encoding='UTF-16'?><a/>", PXP_ENCODING_DISAGREEMENT_ERROR},
        {"<?xml version='1.0' encoding='ISO-8859-1'?><a/>", PXP_ENCODING_DISAGREEMENT_ERROR},
        {"<?xml version='123456789'?><a/>", PXP_BUFFER_OVERFLOW_ERROR},
        {"<?xml encoding='utf-8'?><a/>", PXP_SYNTAX_ERROR},
        {"<?xmlversion='1.0'?><a/>", PXP_SYNTAX_ERROR},
        {"<abcdefghijklmnopqrstuvwxyz0123456789/>", PXP_BUFFER_OVERFLOW_ERROR},
        {"<a><![CDATA[x]]></a><![CDATA[y]]>", PXP_SYNTAX_ERROR},
        {"<a/><!DOCTYPE a>", PXP_SYNTAX_ERROR},
        {"<!- x --><a/>", PXP_SYNTAX_ERROR},
        {"<a b='<'/>", PXP_SYNTAX_ERROR},
        {"<abcdef></abcdeg>", PXP_SYNTAX_ERROR},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Both values matter: the event shows that parsing stopped on an error, the code shows
        // which one.
        auto [event, error] = parseAll(c.text);
        EXPECT_EQ(event, PXP_EVENT_ERROR);
        EXPECT_EQ(error, c.error);
    }
    // The 101 tags are never closed, which by itself would be a syntax error, as the "<a>" row
    // shows. Getting the overflow code proves that the nesting limit is hit before the end of
    // input is noticed.
    std::string deep;
    for (int i = 0; i < 101; ++i)
        deep += "<a>";
    EXPECT_EQ(parseAll(deep).second, PXP_BUFFER_OVERFLOW_ERROR);
    // The value is well formed apart from its length, so the overflow comes from the 1100
    // characters alone.
    EXPECT_EQ(parseAll("<a b='" + std::string(1100, 'x') + "'/>").second, PXP_BUFFER_OVERFLOW_ERROR);
}

TEST(KLXmlParser, WellFormedEdgesAreAccepted)
{
    // The CDATA row holds "]]" as content: of its four closing brackets the last two belong to the
    // end mark. The parser also takes &nbsp;, which is not among the five entities XML predefines.
    // The name in the last row has 32 characters, close to the length that overflows in the
    // malformed cases.
    const char* cases[] = {
        "<a/>",
        "<?xml version='1.0' encoding='utf-8'?><a/>",
        "<!-- before --><?pi x?><!DOCTYPE a [<!ELEMENT a ANY>]><a></a >\n<!-- after -->\n",
        "<a>&nbsp;&lt;&#65;&#x41;&#0065;</a>",
        "<a><![CDATA[]]]]></a>",
        "<r xmlns='d' xmlns:p='u'><p:x p:a='1'/><y/></r>",
        "<a x=\"it's\" y='say \"hi\"'/>",
        "<abcdefghijklmnopqrstuvwxyz012345 b='1'></abcdefghijklmnopqrstuvwxyz012345>",
    };
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        // This checks acceptance alone; the text the parser hands out is compared in other tests.
        EXPECT_EQ(parseAll(text).first, PXP_EVENT_END_DOCUMENT);
    }
}

TEST(KLXmlParser, TextCommentsAndCDataArriveInPiecesThatKeepCharactersWhole)
{
    std::string text = "<a>";
    for (int i = 0; i < 40; ++i)
        text += "\xE3\x81\x82"; // 120 bytes of three-byte characters
    text += "</a>";
    CKLMemoryStream stream;
    fillStream(stream, text);
    stream.Open(KL_OPEN_MODE_READ);
    PXP_Parser parser;
    PXP_ConfigData config = PXP_Parser::defaultConfigData_;
    // Ten is not a multiple of three, so cutting blindly at the chunk size would leave one byte of
    // the fourth character in the first piece.
    config.chunkSize = 10;
    parser.initialize(config);
    CKLXmlStream input(&stream);
    parser.setInput(&input);
    std::string joined;
    int pieces = 0;
    // The loop also ends on an error; text lost that way shows up in the comparison of the joined
    // pieces.
    for (int event = parser.next(); event != PXP_EVENT_END_DOCUMENT && event != PXP_EVENT_ERROR; event = parser.next()) {
        if (event == PXP_EVENT_TEXT) {
            std::string piece = parser.getText();
            // With nothing but three-byte characters in the text, a piece whose size is not a
            // multiple of three must have split one.
            EXPECT_EQ(piece.size() % 3, 0u);
            joined += piece;
            ++pieces;
        }
    }
    // Without this check the test would also pass if the text came in one piece and no cut was
    // ever made.
    EXPECT_GT(pieces, 1);
    // Skips the three bytes of "<a>" and takes the 40 characters of three bytes, 120 in all.
    EXPECT_EQ(joined, text.substr(3, 120));

    CKLXmlDocument document;
    // The first comment holds "--" and the second ends in an extra hyphen; strict XML forbids
    // both, but they are kept as content. In text \r\n becomes a single \n. In an attribute value
    // the tab becomes a space and \r\n becomes one space, not two.
    load(document, "<r><!-- a -- b --><!--a---><a>x\r\ny&amp;z</a><b v='1\t2\r\n3'/></r>");
    CKLXmlElement* root = document.GetRootElement();
    EXPECT_EQ(klText(root->GetChildNodes()->Item(0)->GetNodeValue()), " a -- b ");
    EXPECT_EQ(klText(root->GetChildNodes()->Item(1)->GetNodeValue()), "a-");
    EXPECT_EQ(klText(root->GetFirstElementByTagName("a")->GetText()), "x\ny&z");
    EXPECT_EQ(klText(root->GetFirstElementByTagName("b")->GetAttribute("v")), "1 2 3");
}

TEST(KLXmlDocument, LoadKeepsNamespacesCommentsAndMixedContent)
{
    CKLXmlDocument document;
    load(document,
         "<?xml version='1.0'?><!--c--><r xmlns:p='urn:p'><p:a p:x='1'>t<b/>u</p:a><s xmlns:q='urn:q'/>"
         "<s xmlns:q='urn:q2'><q:z/></s><d><![CDATA[kept <&> ]]></d></r>");
    // A declaration without an encoding leaves the encoding empty, and the save at the end then
    // writes none, unlike a document loaded with no declaration at all, which gets utf-8.
    EXPECT_EQ(klText(document.GetEncoding()), "");
    CKLXmlElement* root = document.GetRootElement();
    // Namespace declarations can be read like ordinary attributes of the element that carries
    // them.
    EXPECT_EQ(klText(root->GetAttribute("xmlns:p")), "urn:p");
    CKLXmlElement* a = root->GetFirstElementByTagName("p:a");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(klText(a->GetAttribute("p:x")), "1");
    EXPECT_EQ(klText(a->GetNamespaceURI()), "urn:p");
    // The declaration of p stays on r and is not copied to the element that uses the prefix, so
    // p:x is the one attribute here.
    EXPECT_EQ(a->GetAttributes()->GetCount(), 1);
    // The matches stay in the tree while this list refers to them: the save below still writes
    // both s elements.
    CKLXmlNodeList sections(false);
    root->GetElementsByTagName("s", sections);
    ASSERT_EQ(sections.GetCount(), 2);
    EXPECT_EQ(klText(static_cast<CKLXmlElement*>(sections.Item(1))->GetAttribute("xmlns:q")), "urn:q2");
    EXPECT_EQ(static_cast<CKLXmlElement*>(sections.Item(1))->GetFirstElementByTagName("q:z")->GetAttributes()->GetCount(), 0);
    EXPECT_EQ(klText(root->GetFirstElementByTagName("d")->GetText()), "kept <&> ") << "a CDATA section is text";
    // The CDATA section was loaded as plain text, so it is written back with escapes and without
    // its CDATA marks.
    EXPECT_EQ(save(document),
              "<?xml version=\"1.0\"?><!--c--><r xmlns:p=\"urn:p\"><p:a p:x=\"1\">t<b/>u</p:a>"
              "<s xmlns:q=\"urn:q\"/><s xmlns:q=\"urn:q2\"><q:z/></s><d>kept &lt;&amp;&gt; </d></r>");
}

TEST(KLXmlDocument, EmptyAttributesLoadAndAnElementWithoutAttributesTakesOneLater)
{
    CKLXmlDocument document;
    load(document, "<r a='' b='2' xmlns:p='u'><x/><p:y p:c='' d='4'/></r>");
    CKLXmlElement* root = document.GetRootElement();
    // The count takes in the empty attribute and the namespace declaration: a, b and xmlns:p.
    EXPECT_EQ(root->GetAttributes()->GetCount(), 3);
    EXPECT_NE(root->GetAttributeNode("a"), nullptr);
    CKLXmlElement* x = root->GetFirstElementByTagName("x");
    const CKLXmlElement* readOnly = x;
    EXPECT_EQ(readOnly->GetAttributes()->GetCount(), 0);
    EXPECT_EQ(x->GetAttributeNode("a"), nullptr);
    // Removing a name that is not there does nothing, even on an element with no attributes yet. A
    // null name is a different case and raises, see PathsAttributesAndText.
    x->RemoveAttribute("a");
    x->SetAttribute("e", "5");
    EXPECT_EQ(readOnly->GetAttributes()->GetCount(), 1);
    EXPECT_EQ(root->GetFirstElementByTagName("p:y")->GetAttributes()->GetCount(), 2);
    // The namespace declaration is written first although it stood last in the source; the others
    // keep their order.
    EXPECT_EQ(save(document), "<?xml version=\"1.0\" encoding=\"utf-8\"?><r xmlns:p=\"u\" a=\"\" b=\"2\"><x e=\"5\"/>"
                              "<p:y p:c=\"\" d=\"4\"/></r>");
}

// Loaded nodes end with the tree that holds them, however they leave it; nodes made by the
// caller live among them and go their own way.
TEST(KLXmlDocument, ALoadedTreeChangesLikeAMadeOneAndLoadsAgainOverItsOwnContent)
{
    CKLXmlDocument document;
    load(document, "<r a='1' b='2'><x>text<!-- note --></x><y c='3'/><z/></r>");
    CKLXmlElement* root = document.GetRootElement();
    root->RemoveChild(root->GetFirstElementByTagName("z"));
    CKLXmlElement* x = root->GetFirstElementByTagName("x");
    x->ReplaceChild(document.CreateText("made"), x->GetChildNodes()->Item(0));
    // The iterator starts at the new text node in position 0, so one Next brings it to the comment
    // that Erase takes out.
    CKLXmlNodeIterator comment = x->GetChildNodes()->Iterator();
    comment.Next();
    comment.Erase();
    // The new attribute has the name of a loaded one, so it takes its place instead of becoming a
    // second a.
    CKLXmlAttribute* a = document.CreateAttribute("a");
    a->SetNodeValue("made");
    root->SetAttributeNode(a);
    root->RemoveAttribute("b");
    root->GetFirstElementByTagName("y")->SetAttribute("c", "changed");
    CKLXmlElement* made = document.CreateElement("m");
    made->SetAttribute("d", "4");
    root->AppendChild(made);
    // The copy is made after c was changed, so it shows "changed" too, and it is a node of its
    // own, which lets y appear twice in the saved text.
    root->AppendChild(document.CreateCopyNode(root->GetFirstElementByTagName("y")));
    EXPECT_EQ(save(document), "<?xml version=\"1.0\" encoding=\"utf-8\"?><r a=\"made\"><x>made</x>"
                              "<y c=\"changed\"/><m d=\"4\"/><y c=\"changed\"/></r>");

    // A load over a changed tree starts from nothing each time.
    for (int round = 0; round < 3; ++round) {
        // Neither the m appended in the round before nor its y may be left, so the saved text
        // holds just this round's number and one m.
        load(document, "<r><y c='" + std::to_string(round) + "'/></r>");
        document.GetRootElement()->AppendChild(document.CreateElement("m"));
        EXPECT_EQ(save(document), "<?xml version=\"1.0\" encoding=\"utf-8\"?><r><y c=\"" + std::to_string(round)
                                      + "\"/><m/></r>");
    }
    document.Clear();
    EXPECT_EQ(document.GetRootElement(), nullptr);
    load(document, "<r><e/></r>");
    CKLXmlDocument copy;
    load(copy, "<old a='1'><x>text</x></old>");
    // The target already holds a loaded tree, so the assignment must drop the old root, its
    // attribute and its text.
    copy = document;
    EXPECT_TRUE(copy.Equals(&document));
    EXPECT_EQ(save(copy), "<?xml version=\"1.0\" encoding=\"utf-8\"?><r><e/></r>");
}

TEST(KLXmlDocument, LongTextLoadedInSeveralNodesReadsBackWhole)
{
    // About three loader pieces, with two-byte characters and references so piece ends fall inside them.
    std::string body;
    std::string expected;
    // The size of the source text ends the loop, not that of the expected text, which is shorter
    // as each &amp; of five bytes becomes one character. The order starts with a reference, two
    // runs of letters, a two-byte character, so the pattern doesn't line up with a round piece
    // size.
    for (int i = 0; body.size() < 100000; ++i) {
        body += (i % 7 == 0) ? "&amp;" : (i % 3 == 0) ? "\xC3\xA9" : "abcdefghij";
        expected += (i % 7 == 0) ? "&" : (i % 3 == 0) ? "\xC3\xA9" : "abcdefghij";
    }
    CKLXmlDocument document;
    ASSERT_TRUE(loaded(document, "<r><t>" + body + "</t><m>lead<k/>tail</m></r>"));
    CKLXmlElement* root = document.GetRootElement();
    CKLXmlElement* t = root->GetFirstElementByTagName("t");
    // Proves that the text was really split; otherwise GetText would not have to join anything.
    ASSERT_GT(t->GetChildNodes()->GetCount(), 2);
    EXPECT_EQ(klText(t->GetText()), expected);

    // Only the first run counts: text after a child element is not part of it.
    CKLXmlElement* m = root->GetFirstElementByTagName("m");
    EXPECT_EQ(klText(m->GetText()), "lead");

    // Setting the text replaces the whole run, so it reads back exactly.
    t->SetText("short");
    EXPECT_EQ(t->GetChildNodes()->GetCount(), 1);
    EXPECT_EQ(klText(t->GetText()), "short");
    CKLXmlDocument again;
    // Loads the long text afresh because the first document now holds "short", and clearing has to
    // work on a run of several nodes as well.
    ASSERT_TRUE(loaded(again, "<r><t>" + body + "</t></r>"));
    t = again.GetRootElement()->GetFirstElementByTagName("t");
    t->SetText("");
    // Empty text leaves no child at all rather than one empty text node.
    EXPECT_EQ(t->GetChildNodes()->GetCount(), 0);
    EXPECT_EQ(klText(t->GetText()), "");
}

TEST(KLXmlDocument, SaveFormatsEscapesAndIndents)
{
    CKLXmlDocument document;
    EXPECT_EQ(save(document), "<?xml version=\"1.0\" encoding=\"utf-8\"?>");
    CKLXmlElement* r = document.CreateElement("r");
    document.AppendChild(r);
    CKLXmlElement* a = document.CreateElement("a");
    r->AppendChild(a);
    // The value is stored raw; the ampersand is escaped on saving.
    a->SetAttribute("x", "1&2");
    a->SetText("hi");
    const char* decl = "<?xml version=\"1.0\" encoding=\"utf-8\"?>";
    EXPECT_EQ(save(document), std::string(decl) + "<r><a x=\"1&amp;2\">hi</a></r>");
    document.SetFormatFlag(true);
    // Child elements go on their own line with one tab per level, but an element that holds text
    // stays on one line, so no white space gets into "hi".
    EXPECT_EQ(save(document), std::string(decl) + "\r\n<r>\r\n\t<a x=\"1&amp;2\">hi</a>\r\n</r>\r\n");
    document.SetCrLfFlag(false);
    // Without line ends the tabs of the indent are still written, so the flag does not turn
    // formatting off.
    EXPECT_EQ(save(document), std::string(decl) + "<r>\t<a x=\"1&amp;2\">hi</a></r>");
    // The format and escape flags are both still on here, yet ToString neither indents nor
    // escapes. With true it leaves out the children: an element becomes an empty tag and a
    // document just its declaration.
    EXPECT_EQ(klText(a->ToString(false)), "<a x=\"1&2\">hi</a>");
    EXPECT_EQ(klText(a->ToString(true)), "<a x=\"1&2\"/>");
    EXPECT_EQ(klText(document.ToString(true)), decl);
    document.SetFormatFlag(false);
    document.SetEscapeFlag(false);
    EXPECT_EQ(save(document), std::string(decl) + "<r><a x=\"1&2\">hi</a></r>");
}

TEST(KLXmlDocument, LoadFailuresCarryTheirCodes)
{
    CKLXmlDocument document;
    // An empty input fails in the parser, so both codes are set: the document's own and the
    // parser's. The trace shows them together with the stream name.
    expectRaise<EKLXmlException>([&] { load(document, "", "a.xml"); }, [](EKLXmlException& e) {
        EXPECT_EQ(e.GetXmlErrorCode(), 5);
        EXPECT_EQ(e.GetParserErrorCode(), 1);
        EXPECT_EQ(klText(e.ToTraceString()),
                  "EKLXmlException: Xml error code=5 : Parser error code=1(PXP_SYNTAX_ERROR) : a.xml");
    });
    expectRaise<EKLXmlException>([&] { load(document, "<?xml version='1.1'?><a/>"); }, [](EKLXmlException& e) {
        EXPECT_EQ(e.GetXmlErrorCode(), 1);
    });
    // The version was read before it was refused and can still be asked for, while no node has
    // been added.
    EXPECT_EQ(klText(document.GetVersion()), "1.1");
    EXPECT_EQ(document.GetChildNodes()->GetCount(), 0);
    expectRaise<EKLXmlException>([&] { load(document, "<r><e k='v'>"); }, [](EKLXmlException& e) {
        // The exception names the innermost element open at the failure, e and not r, with its
        // attributes and written as an empty tag.
        EXPECT_EQ(klText(e.GetElementString()), "<e k=\"v\"/>");
    });
}

// The variant's XML kind is a document of this library: its length and bytes are the document's text.
TEST(KLXmlDocument, AVariantHoldsADocumentAndLoadsOneFromText)
{
    CKLXmlDocument document;
    document.AppendChild(document.CreateElement("r"));
    CKLVariant xml;
    xml.Set(document);
    // Turning an XML variant into a string gives nothing, although its length and byte array below
    // count the document's whole text.
    EXPECT_EQ(klText(xml.ToString(nullptr)), "");
    CKLString serialised = document.ToString(false);
    EXPECT_EQ(xml.GetLength(), serialised.GetLength());
    EXPECT_EQ(xml.ToByteArray(nullptr, 0).GetDataLength(), serialised.GetLength());
    CKLVariant text;
    text.Set("<a x='1'/>", KL_CHARSET_UTF8);
    // This local hides the helper function loaded for the rest of the test.
    CKLVariant loaded;
    loaded.Convert(KL_VT_XMLDOCUMENT, text);
    const auto& held = static_cast<const CKLXmlDocument&>(loaded.GetXmlDocument());
    EXPECT_EQ(klText(held.GetRootElement()->GetAttribute("x")), "1");
}

TEST(KLXmlModel, NamesPrefixesAndNamespaces)
{
    CKLXmlDocument document;
    // The name splits at its first colon; later colons stay in the local name.
    CKLXmlElement* e = document.CreateElement("a:b:c");
    EXPECT_EQ(klText(e->GetPrefix()), "a");
    EXPECT_EQ(klText(e->GetLocalName()), "b:c");
    e->SetNodeName("p:x");
    e->SetPrefix("q");
    EXPECT_EQ(klText(e->GetNodeName()), "q:x");
    // An empty prefix removes the colon as well, so "q:x" becomes "x" and not ":x".
    e->SetPrefix("");
    EXPECT_EQ(klText(e->GetNodeName()), "x");
    // This element was never put into the tree, so the test has to end it itself.
    e->Destroy();

    CKLXmlElement* r = document.CreateElement("r");
    document.AppendChild(r);
    r->SetAttribute("xmlns", "d");
    r->SetAttribute("xmlns:p", "u");
    CKLXmlElement* px = document.CreateElement("p:x");
    r->AppendChild(px);
    px->SetAttribute("p:a", "1");
    CKLXmlElement* y = document.CreateElement("y");
    r->AppendChild(y);
    CKLXmlElement* qz = document.CreateElement("q:z");
    r->AppendChild(qz);
    EXPECT_EQ(klText(px->GetNamespaceURI()), "u");
    EXPECT_EQ(klText(y->GetNamespaceURI()), "d");
    // A prefixed element finds its namespace through its ancestors, but a prefixed attribute gives
    // an empty one even when the prefix is declared. An undeclared prefix, as on q:z, gives an
    // empty string too and raises nothing.
    EXPECT_EQ(klText(px->GetAttributeNode("p:a")->GetNamespaceURI()), "");
    EXPECT_EQ(klText(qz->GetNamespaceURI()), "");
}

TEST(KLXmlModel, PathsAttributesAndText)
{
    CKLXmlDocument document;
    // With true the missing steps are created, here all three in an empty document; the next check
    // finds the same node without creating.
    CKLXmlElement* c = document.GetFirstElementByPath("a/b/c", true);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(document.GetFirstElementByPath("a/b/c", false), c);
    // The document already has the root a, so a path that starts with z gives null even when
    // creation is asked for.
    EXPECT_EQ(document.GetFirstElementByPath("z/b", true), nullptr);
    EXPECT_EQ(document.GetFirstElementByPath("a/", false), document.GetRootElement());

    // Text that is empty or has trailing letters gives the default, 9. A fraction is cut off, a
    // lone sign counts as 0 and not as the default, and 4294967297, which is 2^32 + 1, wraps to 1.
    struct {
        const char* value;
        int expected;
    } numbers[] = {{"", 9}, {"12abc", 9}, {"-7", -7}, {"3.9", 3}, {"+", 0}, {"4294967297", 1}};
    for (auto& n : numbers) {
        c->SetAttribute("n", n.value);
        EXPECT_EQ(c->GetAttributeInt32Value("n", 9), n.expected) << n.value;
    }
    EXPECT_EQ(c->GetAttributeInt32Value("missing", 9), 9);
    expectRaise<EKLXmlException>([&] { c->SetAttribute("n", nullptr); },
                                 [](EKLXmlException& e) { EXPECT_EQ(e.GetXmlErrorCode(), 4); });
    // Looking up or removing an attribute without a name is refused as the attribute map refuses it.
    expectRaise<EKLXmlException>([&] { c->GetAttributeNode(nullptr); },
                                 [](EKLXmlException& e) { EXPECT_EQ(e.GetXmlErrorCode(), 4); });
    expectRaise<EKLXmlException>([&] { c->RemoveAttribute(nullptr); },
                                 [](EKLXmlException& e) { EXPECT_EQ(e.GetXmlErrorCode(), 4); });
    // The value is the one left by the last round of the loop above.
    EXPECT_EQ(klText(c->GetAttribute("n")), "4294967297") << "nothing was removed";
    c->SetAttribute("first", "1");
    c->SetAttribute("n", "again");
    // Storing n again keeps its first place, ahead of the attribute added in between.
    EXPECT_EQ(klText(c->GetAttributes()->Item(0)->GetNodeName()), "n");

    c->SetText("x");
    c->SetText("x");
    EXPECT_EQ(c->GetChildNodes()->GetCount(), 1);
    c->AppendChild(document.CreateElement("k"));
    c->AppendChild(document.CreateText("t2"));
    // The children are now "x", k and "t2". Clearing takes away the first run of text, "x", so two
    // nodes are left and GetText finds "t2".
    c->SetText("");
    EXPECT_EQ(c->GetChildNodes()->GetCount(), 2);
    EXPECT_EQ(klText(c->GetText()), "t2");
    expectRaise<EKLXmlException>([&] { c->GetChildNodes()->Item(2); },
                                 [](EKLXmlException& e) { EXPECT_EQ(e.GetXmlErrorCode(), 2); });
    expectRaise<EKLXmlException>([&] { c->GetChildNodes()->AppendChild(nullptr); },
                                 [](EKLXmlException& e) { EXPECT_EQ(e.GetXmlErrorCode(), 4); });
    CKLXmlText* lone = document.CreateText("t");
    CKLXmlText* child = document.CreateText("u");
    // A text node takes no children and answers null. The refused node then still belongs to the
    // caller, which is why both nodes are destroyed by hand.
    EXPECT_EQ(lone->AppendChild(child), nullptr);
    child->Destroy();
    lone->Destroy();
}

TEST(KLXmlModel, AppendingANodeTwiceKeepsOneCopy)
{
    CKLXmlDocument document;
    CKLXmlElement* r = document.CreateElement("r");
    document.AppendChild(r);
    CKLXmlElement* a = document.CreateElement("a");
    r->AppendChild(a);
    r->AppendChild(a);
    EXPECT_EQ(r->GetChildNodes()->GetCount(), 1);
    CKLXmlAttribute* attribute = r->GetAttributeNode("none");
    EXPECT_EQ(attribute, nullptr);
    r->SetAttribute("k", "v");
    CKLXmlAttribute* held = r->GetAttributeNode("k");
    // Storing the attribute the element already holds replaces nothing, so null comes back and the
    // value must survive.
    EXPECT_EQ(r->SetAttributeNode(held), nullptr);
    EXPECT_EQ(klText(r->GetAttribute("k")), "v");
}

namespace {

// Joins the names without a separator, so the order can be read from the result just while names
// are single letters. It also serves for attributes, whose map is walked as a node list.
std::string childNames(const CKLXmlNodeList& list)
{
    std::string names;
    for (CKLXmlNodeConstIterator it = list.ConstIterator(); !it.IsDone(); it.Next())
        names += klText(it.Current()->GetNodeName());
    return names;
}

} // namespace

TEST(KLXmlModel, ChildListsKeepOrderAsTheyGrowAndChangeUnderAWalk)
{
    CKLXmlDocument document;
    CKLXmlElement* r = document.CreateElement("r");
    document.AppendChild(r);
    for (const char* name : {"b", "c", "d", "e", "f", "g"})
        r->AppendChild(document.CreateElement(name));
    r->PrependChild(document.CreateElement("a"));
    CKLXmlNodeList* children = r->GetChildNodes();
    EXPECT_EQ(childNames(*children), "abcdefg");
    EXPECT_EQ(klText(children->Item(6)->GetNodeName()), "g");

    // Erasing moves to the next node; inserting makes the new node current.
    CKLXmlNodeIterator it = children->Iterator();
    it.Next();
    it.Erase();
    EXPECT_EQ(klText(it.Current()->GetNodeName()), "c");
    // The new node goes in front of the current one: with c current, "acdefg" becomes "axcdefg".
    it.Insert(document.CreateElement("x"));
    EXPECT_EQ(klText(it.Current()->GetNodeName()), "x");
    EXPECT_EQ(childNames(*children), "axcdefg");

    // A walk meets the nodes appended behind it.
    int seen = 0;
    // Seven nodes are there at the start and the first three steps append one each, so the walk
    // meets ten. Without the limit of three it would never end.
    for (CKLXmlNodeConstIterator walk = children->ConstIterator(); !walk.IsDone(); walk.Next())
        if (++seen <= 3)
            r->AppendChild(document.CreateElement("y"));
    EXPECT_EQ(seen, 10);

    CKLXmlElement* g = r->GetFirstElementByTagName("g");
    // The new node comes first in the call and the replaced one is returned. With g turned into z
    // and d gone, "axcdefgyyy" becomes "axcefzyyy".
    EXPECT_EQ(r->ReplaceChild(document.CreateElement("z"), g), g);
    CKLXmlElement* d = r->GetFirstElementByTagName("d");
    EXPECT_EQ(r->RemoveChild(d), d);
    EXPECT_EQ(childNames(*children), "axcefzyyy");
    // The list pointer taken earlier stays good after the clearing, and the element accepts new
    // children.
    children->RemoveAll();
    EXPECT_EQ(children->GetCount(), 0);
    r->AppendChild(document.CreateElement("n"));
    EXPECT_EQ(childNames(*children), "n");
}

TEST(KLXmlModel, AttributesKeepTheOrderOfTheirFirstStoreThroughReplaceAndRemove)
{
    CKLXmlDocument document;
    CKLXmlElement* e = document.CreateElement("e");
    document.AppendChild(e);
    for (const char* name : {"a", "b", "c", "d", "f"})
        e->SetAttribute(name, name);
    CKLXmlAttribute* b = document.CreateAttribute("b");
    b->SetNodeValue("new");
    EXPECT_NE(e->SetAttributeNode(b), nullptr) << "the old b was replaced";
    // A replaced attribute keeps its place, but one that is removed and stored again goes to the
    // end, hence "abdfc".
    e->RemoveAttribute("c");
    e->SetAttribute("c", "again");
    EXPECT_EQ(childNames(*e->GetAttributes()), "abdfc");
    // The element holds the very node it was given, not a copy of it.
    EXPECT_EQ(e->GetAttributeNode("b"), b);
    EXPECT_EQ(klText(e->GetAttribute("c")), "again");
    EXPECT_EQ(e->GetAttributeNode("x"), nullptr);
}

TEST(KLXmlModel, MergeCopyEqualityAndRemoval)
{
    CKLXmlDocument target, source;
    load(target, "<r a='1'><n id='1' v='a'/></r>");
    load(source, "<r><n id='2'/></r>");
    // Elements are matched by the value of the key attribute. id 2 has no partner in the target
    // and is added; the next merge finds id 1 and overwrites its v.
    target.Marge(&source, "id");
    CKLXmlNodeList ns(false);
    target.GetElementsByTagName("n", ns);
    ASSERT_EQ(ns.GetCount(), 2);
    EXPECT_EQ(klText(static_cast<CKLXmlElement*>(ns.Item(1))->GetAttribute("id")), "2");
    load(source, "<r><n id='1' v='b'/></r>");
    target.Marge(&source, "id");
    EXPECT_EQ(klText(target.GetRootElement()->GetFirstElementByTagName("n")->GetAttribute("v")), "b");

    CKLXmlDocument textTarget, textSource;
    load(textTarget, "<e>x</e>");
    load(textSource, "<e>x</e>");
    // Without a key the equal texts are not matched, so the root ends up with two text nodes.
    textTarget.Marge(&textSource, nullptr);
    EXPECT_EQ(textTarget.GetRootElement()->GetChildNodes()->GetCount(), 2);

    CKLXmlDocument a, b;
    load(a, "<r x='1' y='2'/>");
    load(b, "<r y='2' x='1'/>");
    // The order of attributes counts for equality, so the same names and values written the other
    // way round are not equal.
    EXPECT_FALSE(a.Equals(&b));
    CKLXmlDocument copy;
    copy = a;
    EXPECT_TRUE(copy.Equals(&a));
    copy.SetEncoding("x");
    EXPECT_FALSE(copy.Equals(&a));
    EXPECT_FALSE(a.Equals(a.GetRootElement()));

    CKLXmlDocument values;
    load(values, "<r><c v='3'/><c v='7'/><c v='10'/></r>");
    // Values are compared as text, not as numbers: "10" sorts before "5" and is removed along with
    // "3", and just "7" stays.
    values.RemoveElements("v", "5", KLXML_JUDGE_LESS);
    ASSERT_EQ(values.GetRootElement()->GetChildNodes()->GetCount(), 1);
    EXPECT_EQ(klText(values.GetRootElement()->GetFirstElementByTagName("c")->GetAttribute("v")), "7");
    // The value equals the one that is left, so the unchanged count shows that this judge removes
    // nothing.
    values.RemoveElements("v", "7", static_cast<KLXML_JUDGE>(6));
    EXPECT_EQ(values.GetRootElement()->GetChildNodes()->GetCount(), 1);

    // A self-assignment keeps the document whole.
    CKLXmlDocument& alias = values;
    values = alias;
    EXPECT_EQ(values.GetRootElement()->GetChildNodes()->GetCount(), 1);
}

TEST(KLXmlUtility, BuildersAndChecks)
{
    CKLString out;
    // The ampersand is escaped even where it already begins an entity, so converting a text twice
    // changes it twice.
    EXPECT_TRUE(CKLXMLUtility::ConvertPredefinedEntities("&lt;", out));
    EXPECT_EQ(klText(out), "&amp;lt;");
    EXPECT_FALSE(CKLXMLUtility::ConvertPredefinedEntities(nullptr, out));
    // The name comes before the prefix in the call. The tag is left open so that attributes can
    // follow; the attribute builders begin with a space for that reason.
    EXPECT_TRUE(CKLXMLUtility::MakeXMLElementTag(out, KL_XML_TAGTYPE_START_NOCLOSE, "e", "p"));
    EXPECT_EQ(klText(out), "<p:e");
    EXPECT_FALSE(CKLXMLUtility::MakeXMLElementTag(out, static_cast<_KL_XML_TAGTYPE>(4), "e", "p"));
    // A refused tag type also empties the output, so the "<p:e" from the call before is not left
    // in it.
    EXPECT_EQ(klText(out), "");
    EXPECT_TRUE(CKLXMLUtility::MakeXMLAttribute(out, "n", nullptr, "v"));
    EXPECT_EQ(klText(out), " n=\"v\"");
    EXPECT_TRUE(CKLXMLUtility::MakeXMLNamespaceDeclaration(out, "u", "p"));
    EXPECT_EQ(klText(out), " xmlns:p=\"u\"");
    CKLXmlDocument document;
    document.SetEncoding("UTF-8");
    EXPECT_TRUE(CKLXMLUtility::ValidateXMLDeclaration(document));
    document.SetEncoding("Shift_JIS");
    EXPECT_FALSE(CKLXMLUtility::ValidateXMLDeclaration(document));
}

TEST(KLXmlUtility, DocumentTypeDeclarationsAreFoundWhereverTheyStand)
{
    // 4095 bytes put "<!" at the end of the first piece read and "D" at the start of the next.
    const std::string pad(4094, ' ');
    struct Case {
        const char* what;
        std::string text;
        bool found;
    };
    // In the split case 3 and 4091 bytes stand before "<!", which are then bytes 4095 and 4096,
    // with D as byte 4097. The first row has "<!" twice, in a comment and a CDATA section, and
    // must not count as found. The last row ends right after "<!D", so those three characters are
    // enough.
    const Case cases[] = {
        {"none", "<?xml version=\"1.0\"?><a><!-- c --><![CDATA[x]]></a>", false},
        {"empty", "", false},
        {"at the start", "<!DOCTYPE a><a/>", true},
        {"after the declaration", "<?xml version=\"1.0\"?>\n<!DOCTYPE a [<!ENTITY e \"x\">]><a>&e;</a>", true},
        {"split between two reads", "<a>" + pad.substr(3) + "<!DOCTYPE a>", true},
        {"at the end of a long text", pad + pad + "<!D", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CKLMemoryStream stream;
        fillStream(stream, c.text);
        EXPECT_EQ(CKLXMLUtility::HasDocumentTypeDeclaration(stream), c.found);
    }
}

TEST(KLXmlException, TraceWithoutParserCode)
{
    // With a parser code of 0 and no name, the trace stops after the first code; compare the full
    // form in LoadFailuresCarryTheirCodes.
    EKLXmlException e(KL_STD_TAG, "KLXmlNodeList", 1, 2, 0, nullptr, nullptr);
    EXPECT_EQ(klText(e.ToTraceString()), "EKLXmlException: Xml error code=2");
}
