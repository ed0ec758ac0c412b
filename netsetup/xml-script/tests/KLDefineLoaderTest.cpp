// The definition loader: containers, their refusals, the writer and file lists.
#include <netsetup/core/CKLLocalizeUtility.h>
#include <netsetup/core/CKLStringStream.h>
#include <netsetup/xml-script/CKLDefineLoader.h>
#include <netsetup/xml-script/CKLScriptCompiler.h>
#include <netsetup/xml-script/CKLScriptParams.h>
#include <netsetup/xml-script/CKLXmlDocument.h>
#include <netsetup/xml-script/EKLDefineFormatException.h>

#include "ScriptTestSupport.h"

#include <functional>
#include <vector>

namespace {

// Owned byte buffer for whole containers, which lets the tests build malformed input by hand and
// compare saved output with EXPECT_EQ.
typedef std::vector<unsigned char> Bytes;

// Builds a valid 64-byte container header by default: four magic bytes, the version, the revision,
// then zeros. The defaults match what the writer emits, so other arguments are for headers a
// loader has to judge.
Bytes header(unsigned char version = 1, unsigned char revision = 0)
{
    Bytes b = {'K', 'L', 'C', 'M', version, revision};
    b.resize(64, 0);
    return b;
}

// Appends one section to a container under construction. The length field counts the content only,
// so a test that wants a length that lies trims the buffer afterwards.
void section(Bytes& out, unsigned char kind, const Bytes& content)
{
    out.push_back(kind);
    uint32_t n = static_cast<uint32_t>(content.size());
    // The length goes out high byte first, whatever the host's byte order: 10 bytes of content
    // become 00 00 00 0A.
    for (int s = 24; s >= 0; s -= 8)
        out.push_back(static_cast<unsigned char>(n >> s));
    // Eleven zero bytes bring the kind byte and the four length bytes up to a 16-byte section
    // header. The offsets computed in the writer test count on that size.
    out.resize(out.size() + 11, 0);
    out.insert(out.end(), content.begin(), content.end());
}

// Saves into a memory stream, then reopens that same stream for reading and drains it in chunks
// until Read returns zero or less. An exception from Save passes through, which the limit tests
// rely on.
Bytes saved(CKLDefineLoader& loader)
{
    CKLMemoryStream stream;
    loader.Save(stream);
    stream.Open(KL_OPEN_MODE_READ);
    Bytes all;
    unsigned char chunk[512];
    for (int n; (n = stream.Read(chunk, sizeof chunk)) > 0;)
        all.insert(all.end(), chunk, chunk + n);
    return all;
}

// Parses the text into a local document, then assigns it to the one the loader holds under the
// root element's tag name. The true argument makes the loader create that entry if it has none.
void loadDocument(CKLDefineLoader& loader, const char* xml)
{
    CKLMemoryStream stream;
    fillStream(stream, xml);
    CKLXmlDocument parsed;
    parsed.Load(stream);
    CKLXmlDocument* document = loader.GetDocument(parsed.GetRootElement()->GetTagName(), true);
    *document = parsed;
}

// Compiles straight into the loader's own script collection, so the functions are saved with it
// and several sources can be added to one loader.
void compileInto(CKLDefineLoader& loader, const char* source)
{
    CKLMemoryStream stream;
    fillStream(stream, source);
    CKLScriptCompiler compiler;
    compiler.Compile("defs.scr", stream, *loader.GetScriptCollection());
}

// Runs a two-argument script function and returns its result as an int. The function must exist in
// the collection, because the lookup result is used without a test. Arguments are matched by the
// order they are added.
int runInt(CKLDefineLoader& loader, const char* function, int a, int b)
{
    CKLScriptParams params;
    params.Add()->Set(a);
    params.Add()->Set(b);
    loader.GetScriptCollection()->GetAt(function)->ExecScript(params, *loader.GetScriptCollection(), nullptr, nullptr);
    return params.GetReturn()->ToInt(0);
}

} // namespace

// With no documents and no scripts the writer emits no section at all, so the output is exactly
// the 64 header bytes, and the loader accepts such a container as empty.
TEST(KLDefineLoader, EmptyLoaderSavesAsTheHeaderAlone)
{
    CKLDefineLoader loader;
    Bytes bytes = saved(loader);
    EXPECT_EQ(bytes, header());
    CKLDefineLoader other;
    other.Load(bytes.data(), static_cast<int>(bytes.size()));
    EXPECT_EQ(other.GetScriptCollection()->GetCount(), 0);
}

TEST(KLDefineLoader, RoundTripKeepsDocumentsAndScripts)
{
    CKLDefineLoader loader;
    // 300 characters is past the 255 that a string table entry can hold, so this value takes the
    // writer's other form for long attributes.
    std::string longValue(300, 'v');
    std::string longText(70000 / 2, 't');
    loadDocument(loader, ("<Packets a='1' e=''><Packet name='x' big='" + longValue + "'>hi<!--gone--></Packet>"
                          "<Packet name='y'/></Packets>").c_str());
    // Three Module elements at two depths, one of them with an empty name; the module list taken
    // from the copy is expected to hold two.
    loadDocument(loader, "<ModuleMapping><Module name='Snmp'/><g><Module name='Scan'/></g><Module name=''/></ModuleMapping>");
    compileInto(loader, "int Sum(int a, int b) { return a + b; }\nint Mul(int a, int b) { return a * b; }");
    Bytes bytes = saved(loader);

    CKLDefineLoader copy;
    copy.Load(bytes.data(), static_cast<int>(bytes.size()));
    CKLXmlDocument* packets = copy.GetDocument("Packets", false);
    ASSERT_NE(packets, nullptr);
    CKLXmlElement* root = packets->GetRootElement();
    EXPECT_EQ(klText(root->GetAttribute("a")), "1");
    // The empty attribute has to survive as a node of its own, so its presence is checked rather
    // than its text.
    EXPECT_NE(root->GetAttributeNode("e"), nullptr);
    CKLXmlElement* x = root->GetFirstElementByAttribute("Packet", "name", "x");
    ASSERT_NE(x, nullptr);
    EXPECT_EQ(klText(x->GetAttribute("big")), longValue);
    EXPECT_EQ(klText(x->GetText()), "hi");
    // The text is the single child left: the comment that followed it in the source is not among
    // the nodes of the loaded copy.
    EXPECT_EQ(x->GetChildNodes()->GetCount(), 1);
    EXPECT_EQ(runInt(copy, "Sum", 2, 3), 5);
    EXPECT_EQ(runInt(copy, "Mul", 2, 3), 6);
    std::list<CKLString> modules;
    copy.GetModuleList(modules);
    ASSERT_EQ(modules.size(), 2u);
    EXPECT_EQ(klText(modules.front()), "Snmp");

    // Clear has to drop both kinds of content. Passing false to GetDocument matters here, since
    // true would create the document again and hide a failure.
    copy.Clear();
    EXPECT_EQ(copy.GetDocument("Packets", false), nullptr);
    EXPECT_EQ(copy.GetScriptCollection()->GetCount(), 0);
}

// Checks both sides of the depth limit: a chain of exactly kMaxDepth elements loads, and one more
// level is refused with EKLIOException.
TEST(KLDefineLoader, NestingDeeperThanALoadedDocumentIsRefused)
{
    for (int depth : {CKLXmlDocument::kMaxDepth, CKLXmlDocument::kMaxDepth + 1}) {
        SCOPED_TRACE(depth);
        CKLDefineLoader loader;
        CKLXmlDocument* document = loader.GetDocument("Deep", true);
        ASSERT_NE(document, nullptr);
        // The chain is built through the node interface, starting at the document itself, so the
        // first pass appends the root and each later pass appends to the element before it.
        IKLXmlNode* parent = document;
        for (int level = 0; level < depth; ++level) {
            CKLXmlElement* element = document->CreateElement("e");
            parent->AppendChild(element);
            parent = element;
        }
        // Saving stands outside the try block, so both depths must save without an exception; the
        // limit is enforced when the bytes are loaded.
        Bytes bytes = saved(loader);
        CKLDefineLoader copy;
        std::string refused;
        try {
            copy.Load(bytes.data(), static_cast<int>(bytes.size()));
        } catch (EKLException* e) {
            // The exception is thrown by pointer and the catcher has to release it, so the class
            // name is copied out before Destroy. The string stays empty when nothing is thrown,
            // which is the expected result at the limit.
            refused = klText(e->GetClassName());
            e->Destroy();
        }
        EXPECT_EQ(refused, depth > CKLXmlDocument::kMaxDepth ? "EKLIOException" : "");
    }
}

TEST(KLDefineLoader, SecondContainerFileKeepsEarlierScriptsValid)
{
    std::string dir = ::testing::TempDir();
    // Each container is written by a loader of its own, so neither file holds the other's
    // function. Binary mode keeps the bytes unchanged on platforms that translate line ends.
    auto write = [&](const char* name, const char* source) {
        CKLDefineLoader loader;
        compileInto(loader, source);
        Bytes bytes = saved(loader);
        std::string path = dir + name;
        FILE* f = std::fopen(path.c_str(), "wb");
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
        return path;
    };
    std::string a = write("defs_a.dat", "int Sum(int a, int b) { return a + b; }");
    std::string b = write("defs_b.dat", "int Mul(int a, int b) { return a * b; }");
    CKLDefineLoader loader;
    loader.Load(a.c_str());
    // The second load adds to the collection instead of replacing it: Sum, from the first file,
    // must still run afterwards. The file path, in contrast, is that of the latest load.
    loader.Load(b.c_str());
    EXPECT_EQ(runInt(loader, "Sum", 4, 5), 9);
    EXPECT_EQ(runInt(loader, "Mul", 4, 5), 20);
    EXPECT_EQ(klText(loader.GetFilePath()), b);
}

TEST(KLDefineLoader, RefusedContainers)
{
    // Header faults raise EKLUnsupportedException from analyzesHeader, while faults in the
    // sections after it raise EKLIOException. Checking the method name ties the refusal to the
    // header step.
    auto expectUnsupported = [](Bytes bytes) {
        CKLDefineLoader loader;
        expectRaise<EKLUnsupportedException>([&] { loader.Load(bytes.data(), static_cast<int>(bytes.size())); },
                                             [](EKLUnsupportedException& e) {
                                                 EXPECT_EQ(klText(e.GetMethodName()), "analyzesHeader");
                                             });
    };
    Bytes shortHeader = header();
    shortHeader.pop_back();
    expectUnsupported(shortHeader);
    Bytes magic = header();
    magic[0] = 'X';
    expectUnsupported(magic);
    expectUnsupported(header(2));
    expectUnsupported(header(1, 1));
    // Version 0 is accepted as well as version 1. Version 2 is refused, and so is revision 1 under
    // version 1.
    Bytes zero = header(0);
    CKLDefineLoader accepts;
    accepts.Load(zero.data(), static_cast<int>(zero.size()));

    // The document sections here start with a string table, each entry a length byte and its
    // characters, closed by a zero length. Records follow and refer to entries by a 16-bit index,
    // high byte first, so index 5 fails in a table that holds only "r". Each case otherwise starts
    // from a valid header, so the refusal comes from the section.
    struct Case {
        const char* label;
        std::function<Bytes()> make;
    } cases[] = {
        {"kind 3", [] { Bytes b = header(); section(b, 3, {0}); return b; }},
        {"length past data", [] { Bytes b = header(); section(b, 1, {0, 0}); b.pop_back(); return b; }},
        {"cut section header", [] { Bytes b = header(); b.push_back(1); b.push_back(0); return b; }},
        {"index past table", [] { Bytes b = header(); section(b, 1, {1, 'r', 0, 0x10, 0, 5, 0}); return b; }},
        {"end without element", [] { Bytes b = header(); section(b, 1, {1, 'r', 0, 0x11, 0, 0, 0}); return b; }},
        {"end name differs", [] { Bytes b = header(); section(b, 1, {1, 'r', 1, 's', 0, 0x10, 0, 0, 0x11, 0, 1, 0}); return b; }},
        {"attribute marker", [] { Bytes b = header(); section(b, 1, {1, 'r', 0, 0x23, 0, 0, 0}); return b; }},
        // A 16-bit field may not take the section's last byte, which belongs to its end record.
        {"index on the section's last byte", [] { Bytes b = header(); section(b, 1, {1, 'r', 0, 0x10, 0, 0}); return b; }},
        {"text count past end", [] { Bytes b = header(); section(b, 1, {1, 'r', 0, 0x10, 0, 0, 0x30, 0, 9, 'a', 0}); return b; }},
        // Past the root element's end the document is not an open element.
        {"text after root", [] { Bytes b = header(); section(b, 1, {1, 'r', 0, 0x10, 0, 0, 0x11, 0, 0, 0x30, 0, 1, 'a', 0}); return b; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Bytes bytes = c.make();
        // A new loader for each case keeps a failed load from influencing the next one.
        CKLDefineLoader loader;
        expectRaise<EKLIOException>([&] { loader.Load(bytes.data(), static_cast<int>(bytes.size())); });
    }

    // An attribute stored twice replaces the first.
    Bytes twice = header();
    section(twice, 1, {1, 'r', 1, 'a', 0, 0x10, 0, 0, 0x22, 0, 1, 0x22, 0, 1, 0x11, 0, 0, 0});
    CKLDefineLoader replacing;
    replacing.Load(twice.data(), static_cast<int>(twice.size()));
    EXPECT_EQ(replacing.GetDocument("r", false)->GetRootElement()->GetAttributes()->GetCount(), 1);

    Bytes noDocument = header();
    // A table with no element records is valid input: the load succeeds but files no document, not
    // even under the name in the table.
    section(noDocument, 1, {1, 'r', 0, 0});
    CKLDefineLoader loader;
    loader.Load(noDocument.data(), static_cast<int>(noDocument.size()));
    EXPECT_EQ(loader.GetDocument("r", false), nullptr);

    Bytes named = header();
    // The name record, with a 16-bit count of 2 and the characters "dn", decides the key the
    // document is filed under, although its root element is "r".
    section(named, 1, {1, 'r', 0, 0x01, 0, 2, 'd', 'n', 0x10, 0, 0, 0x11, 0, 0, 0});
    loader.Load(named.data(), static_cast<int>(named.size()));
    EXPECT_NE(loader.GetDocument("dn", false), nullptr);
    Bytes caseless = header();
    // The element opens as "r" and closes as "R". That is accepted because the names are compared
    // without regard to case, unlike the "r" and "s" pair refused above.
    section(caseless, 1, {1, 'r', 1, 'R', 0, 0x10, 0, 0, 0x11, 0, 1, 0});
    loader.Load(caseless.data(), static_cast<int>(caseless.size()));
    EXPECT_NE(loader.GetDocument("r", false), nullptr);
}

TEST(KLDefineLoader, WriterMarkersAndLimits)
{
    // The marker depends on the value's length: an empty value has its own marker, up to 255
    // characters the value goes into the string table, and from 256 on it no longer fits an
    // entry's length byte and is stored outside the table.
    struct Case {
        size_t length;
        unsigned char marker;
    } cases[] = {{0, 0x22}, {255, 0x20}, {256, 0x21}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        CKLDefineLoader loader;
        CKLXmlDocument* document = loader.GetDocument("r", true);
        // The offsets below leave no room for version or encoding data between the table and the
        // first element record, so both are blanked.
        document->SetVersion("");
        document->SetEncoding("");
        CKLXmlElement* root = document->CreateElement("r");
        document->AppendChild(root);
        root->SetAttribute("a", std::string(c.length, 'x').c_str());
        Bytes bytes = saved(loader);
        // header, section header, table "r" "a" [value], end of table, then 0x10 0 0 and the marker.
        size_t records = 64 + 16 + 2 + 2 + (c.marker == 0x20 ? 1 + c.length : 0) + 1;
        // Guards the indexing that follows. For lengths 0 and 256 records is 64 + 16 + 2 + 2 + 1 =
        // 85, so the marker is byte 88; for 255 the table grows by 256 bytes and the marker is
        // byte 344.
        ASSERT_GT(bytes.size(), records + 3);
        EXPECT_EQ(bytes[records], 0x10);
        EXPECT_EQ(bytes[records + 3], c.marker);
        CKLDefineLoader back;
        back.Load(bytes.data(), static_cast<int>(bytes.size()));
        EXPECT_EQ(back.GetDocument("r", false)->GetRootElement()->GetAttribute("a").GetLength(), static_cast<int>(c.length));
    }

    CKLDefineLoader bare;
    CKLXmlDocument* document = bare.GetDocument("r", true);
    document->SetVersion("");
    document->SetEncoding("");
    document->AppendChild(document->CreateElement("r"));
    Bytes bytes = saved(bare);
    Bytes expected = header();
    // Compares the full output, 64 + 16 + 10 = 90 bytes. It has no name record, since the document
    // is filed under its root's own name.
    section(expected, 1, {1, 'r', 0, 0x10, 0, 0, 0x11, 0, 0, 0x00});
    EXPECT_EQ(bytes, expected);

    CKLDefineLoader longName;
    CKLXmlDocument* d = longName.GetDocument("r", true);
    // Element names are stored in the string table, where an entry holds at most 255 characters.
    // Building the element succeeds; the refusal comes when the loader is saved.
    d->AppendChild(d->CreateElement(std::string(256, 'n').c_str()));
    expectRaise<EKLInvalidParamException>([&] { saved(longName); });

    // A text longer than a counted text holds is refused, not cut.
    CKLDefineLoader longText;
    CKLXmlDocument* t = longText.GetDocument("r", true);
    CKLXmlElement* root = t->CreateElement("r");
    t->AppendChild(root);
    // One character more than the 65535 that a 16-bit count can express.
    root->SetText(std::string(65536, 'z').c_str());
    expectRaise<EKLInvalidParamException>([&] { saved(longText); });
}

TEST(KLDefineLoader, FileListMergesDocumentsOfOneRootName)
{
    CKLLocalizeUtility localize;
    localize.SetRootPath(WISPEL_SCRIPT_TEST_DATA "/filelist");
    CKLDefineLoader loader;
    loader.LoadFiles(localize, "list.xml");
    CKLXmlDocument* packets = loader.GetDocument("Packets", false);
    ASSERT_NE(packets, nullptr);
    CKLXmlNodeList found(false);
    packets->GetElementsByTagName("Packet", found);
    ASSERT_EQ(found.GetCount(), 2);
    // The cast is valid because a search by tag name yields elements only.
    EXPECT_EQ(klText(static_cast<CKLXmlElement*>(found.Item(0))->GetAttribute("name")), "a");
    EXPECT_EQ(klText(packets->GetRootElement()->GetAttribute("version")), "1");
    // Merging brings in the Packet children under one root, but this attribute must not appear on
    // the merged root.
    EXPECT_EQ(packets->GetRootElement()->GetAttributeNode("extra"), nullptr);
    EXPECT_EQ(runInt(loader, "Add", 2, 2), 4);
    // The function is looked up by its own name, while GetScriptName gives the script file it was
    // compiled from, without a folder.
    EXPECT_EQ(klText(loader.GetScriptCollection()->GetAt("Add")->GetScriptName()), "calc.scr");
}

TEST(KLDefineLoader, FileListCannotLeadOutOfTheDefinitionFolder)
{
    CKLLocalizeUtility localize;
    localize.SetRootPath(WISPEL_SCRIPT_TEST_DATA "/escaping");
    CKLDefineLoader loader;
    expectRaise<EKLIOException>([&] { loader.LoadFiles(localize, "list.xml"); });
    // The refusal must come before any document is filed, so the loader holds no Packets entry
    // after the exception.
    EXPECT_EQ(loader.GetDocument("Packets", false), nullptr) << "nothing read from outside";
}

// Module names become include lines and identifiers of the generated source.
TEST(KLDefineLoader, SourceRefusesModuleNamesThatAreNoIdentifiers)
{
    // Each name breaks the identifier rule differently: a line break with a directive behind it, a
    // quote, a leading digit, and a space.
    for (const char* name : {"Snmp.h>\r\n#include <evil", "a\"b", "9lives", "x y"}) {
        SCOPED_TRACE(name);
        CKLDefineLoader loader;
        loadDocument(loader, "<ModuleMapping><Module name='ok'/></ModuleMapping>");
        // The name is set on the loaded element because the exact characters, line break included,
        // would need escaping inside the XML text.
        loader.GetDocument("ModuleMapping", false)->GetRootElement()->GetFirstElementByTagName("Module")->SetAttribute("name", name);
        CKLStringStream source;
        expectRaise<EKLInvalidParamException>([&] { loader.OutputSourceFile(source, nullptr); });
        // Names have to be checked before the first write, otherwise a refused call would leave a
        // partial source in the stream.
        EXPECT_EQ(klText(source.GetString()), "") << "nothing written";
    }
}

TEST(KLDefineLoader, SourceAndMakeFiles)
{
    CKLDefineLoader loader;
    loadDocument(loader, "<ModuleMapping><Module name='Snmp'/></ModuleMapping>");
    CKLStringStream source;
    // Only the last part of the stream name may reach the generated __THIS_FILE__ definition.
    source.SetStreamName("out/defs.cpp");
    CKLMemoryStream data;
    // Seventeen bytes are one more than a row of sixteen, which shows both the row break and the
    // last value written without a trailing comma.
    fillStream(data, std::string(17, '\x01'));
    loader.OutputSourceFile(source, &data);
    std::string text = klText(source.GetString());
    EXPECT_NE(text.find("#define __THIS_FILE__\tKL_TEXT(\"defs.cpp\")\r\n"), std::string::npos);
    EXPECT_NE(text.find("#include <Snmp.h>\r\n"), std::string::npos);
    EXPECT_NE(text.find("\t0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01,\r\n\t0x01\r\n};\r\n"),
              std::string::npos);
    EXPECT_NE(text.find("\tKL_ADD_MODULE_STATIC_LIBRARY(api, \"Snmp\", CSnmp);\r\n}\r\n"), std::string::npos);

    CKLStringStream make, templ;
    // The placeholder is replaced by one line per library, the API library first. Each of those
    // lines ends in a continuation, the last included, so the template's own line end leaves an
    // empty line that closes the list.
    templ.SetString("LIBS = \\\r\n$(KLCMAPI_LIBLIST)\r\n");
    loader.OutputMakeFile(make, templ);
    EXPECT_EQ(klText(make.GetString()), "LIBS = \\\r\n\t\"$(KLCMAPI_INLIBDIR)/KLCMApiLib.lib\" \\\r\n"
                                        "\t\"$(KLCMAPI_INLIBDIR)/SnmpLib.lib\" \\\r\n\r\n");
    EKLDefineFormatException e("KLCMApi", "x", 1, "Packet", "size");
    // The trace names the class, the tag and the attribute; the first three constructor arguments
    // do not appear in it.
    EXPECT_EQ(klText(e.ToTraceString()), "EKLDefineFormatException: Tag name=Packet: Attribute name=size");
}
