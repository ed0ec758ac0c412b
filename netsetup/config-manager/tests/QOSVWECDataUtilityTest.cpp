// Finding groups, lists and data elements of config-data XML, and writing its text pieces.
#include <netsetup/config-manager/CQOSVWECDataUtility.h>

#include <netsetup/core/CKLMemoryStream.h>
#include <netsetup/core/EKLException.h>
#include <netsetup/xml-script/CKLXmlDocument.h>

#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace {

std::string ns() { return std::string(CQOSVWECDataUtility::GetConfigDataNamespaceURI()); }

// A reply with a network group holding a list of two entries, duplicate ids, an element of
// another namespace, a lower-case group and a namespace URI written in other letter case.
std::string reply()
{
    std::string upper = ns();
    for (char& c : upper)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>"
           "<wec:Data xmlns:wec=\"" + ns() + "\" xmlns:x=\"http://other.example/ns\">"
           "<wec:Group id=\"ijcp:NWDataInfo\">"
           "<wec:d id=\"ijcp:IPAddress\">192.168.0.5</wec:d>"
           "<wec:d id=\"ijcp:IPAddress\">second</wec:d>"
           "<wec:d id=\"ijcp:Name\">a &amp; b</wec:d>"
           "<wec:List id=\"ijcp:SSIDList\">"
           "<wec:Group id=\"ijcp:SSID\" index=\"1\"><wec:d id=\"ijcp:Name\">home</wec:d></wec:Group>"
           "<wec:Group id=\"ijcp:SSID\" index=\"2\"><wec:d id=\"ijcp:Name\">office</wec:d></wec:Group>"
           "</wec:List>"
           "</wec:Group>"
           "<x:Group id=\"ijcp:Foreign\"><wec:d id=\"ijcp:V\">no</wec:d></x:Group>"
           "<wec:group id=\"ijcp:Lower\"><wec:d id=\"ijcp:V\">no</wec:d></wec:group>"
           "<u:Group xmlns:u=\"" + upper + "\" id=\"ijcp:Upper\"><wec:d id=\"ijcp:V\">yes</wec:d></u:Group>"
           "</wec:Data>";
}

void load(CKLXmlDocument& document, const std::string& bytes)
{
    CKLMemoryStream stream;
    stream.Open(KL_OPEN_MODE_WRITE);
    stream.Write(reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
    stream.Close();
    document.Load(stream);
}

class WECDataTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        load(document, reply());
        root = document.GetRootElement();
        ASSERT_NE(root, nullptr);
    }

    std::string data(const char* path, bool expectFound = true)
    {
        CKLString value("left over");
        EXPECT_EQ(CQOSVWECDataUtility::GetData(*root, path, value), expectFound) << path;
        return std::string(value);
    }

    CKLXmlDocument document;
    CKLXmlElement* root = nullptr;
};

TEST_F(WECDataTest, GetElementMatchesIdAndIndexExactly)
{
    const CKLXmlElement* group = CQOSVWECDataUtility::GetElement(*root, QOSV_WEC_DATATYPE_GROUP, "ijcp:NWDataInfo", nullptr);
    ASSERT_NE(group, nullptr);
    const CKLXmlElement* list = CQOSVWECDataUtility::GetElement(*group, QOSV_WEC_DATATYPE_LIST, "ijcp:SSIDList", nullptr);
    ASSERT_NE(list, nullptr);

    const CKLXmlElement* any = CQOSVWECDataUtility::GetElement(*list, QOSV_WEC_DATATYPE_GROUP, "ijcp:SSID", nullptr);
    ASSERT_NE(any, nullptr);
    EXPECT_EQ(std::string(any->GetAttribute("index")), "1");
    const CKLXmlElement* second = CQOSVWECDataUtility::GetElement(*list, QOSV_WEC_DATATYPE_GROUP, "ijcp:SSID", "2");
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(std::string(second->GetAttribute("index")), "2");

    EXPECT_EQ(CQOSVWECDataUtility::GetElement(*list, QOSV_WEC_DATATYPE_GROUP, "ijcp:SSID", ""), nullptr);
    EXPECT_EQ(CQOSVWECDataUtility::GetElement(*list, QOSV_WEC_DATATYPE_GROUP, "ijcp:SSID", "02"), nullptr);
    EXPECT_EQ(CQOSVWECDataUtility::GetElement(*list, QOSV_WEC_DATATYPE_GROUP, "", nullptr), nullptr);
    EXPECT_EQ(CQOSVWECDataUtility::GetElement(*list, QOSV_WEC_DATATYPE_GROUP, nullptr, nullptr), nullptr);
    EXPECT_EQ(CQOSVWECDataUtility::GetElement(*list, static_cast<_QOSV_WEC_DATATYPE>(4), "ijcp:SSID", nullptr), nullptr);
    // Kind 0 takes any config-data element; a wrong kind does not match.
    EXPECT_EQ(CQOSVWECDataUtility::GetElement(*list, QOSV_WEC_DATATYPE_ANY, "ijcp:SSID", "2"), second);
    EXPECT_EQ(CQOSVWECDataUtility::GetElement(*list, QOSV_WEC_DATATYPE_DATA, "ijcp:SSID", nullptr), nullptr);
}

TEST_F(WECDataTest, PathsWalkOneLevelPerSegment)
{
    struct Case {
        const char* path;
        bool found;
        const char* value;
    };
    static const Case cases[] = {
        {"G@ijcp:NWDataInfo.D@ijcp:IPAddress", true, "192.168.0.5"}, // the first of two with one id
        {"G@ijcp:NWDataInfo.D@ijcp:Name", true, "a & b"},
        {"G@ijcp:NWDataInfo.L@ijcp:SSIDList.G@ijcp:SSID[2].D@ijcp:Name", true, "office"},
        {"G@ijcp:NWDataInfo.L@ijcp:SSIDList.G@ijcp:SSID.D@ijcp:Name", true, "home"},
        {"ijcp:NWDataInfo.ijcp:SSIDList.ijcp:SSID[2].ijcp:Name", true, "office"}, // kind 0
        {"G@ijcp:NWDataInfo.D@ijcp:IPAddress.", true, "192.168.0.5"},             // trailing full stop
        {"G@ijcp:NWDataInfo.L@ijcp:SSIDList.G@ijcp:SSID[2]junk.D@ijcp:Name", true, "office"},
        {"G@ijcp:Upper.D@ijcp:V", true, "yes"},
        {"G@ijcp:Foreign.D@ijcp:V", false, ""},
        {"G@ijcp:Lower.D@ijcp:V", false, ""},
        {"g@ijcp:NWDataInfo.D@ijcp:IPAddress", false, ""},
        {"GG@ijcp:NWDataInfo.D@ijcp:IPAddress", false, ""},
        {"X@ijcp:NWDataInfo.D@ijcp:IPAddress", false, ""},
        {".G@ijcp:NWDataInfo.D@ijcp:IPAddress", false, ""},
        {"G@ijcp:NWDataInfo..D@ijcp:IPAddress", false, ""},
        {"G@ijcp:NWDataInfo.L@ijcp:SSIDList.G@ijcp:SSID[2.D@ijcp:Name", false, ""},
        {"G@ijcp:NWDataInfo.L@ijcp:SSIDList.G@[2]", false, ""},
        {"G@ijcp:NWDataInfo.L@ijcp:SSIDList.G@ijcp:SSID]2[", false, ""},
        {"G@ijcp:NWDataInfo.L@ijcp:SSIDList.G@ijcp:SSID[].D@ijcp:Name", false, ""},
        {"G@ijcp:NWDataInfo", false, ""}, // a group is no data element
        {"", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(data(c.path, c.found), c.value);
    }
    CKLString value("left over");
    EXPECT_FALSE(CQOSVWECDataUtility::GetData(*root, nullptr, value));
    EXPECT_EQ(value.GetLength(), 0);
}

TEST_F(WECDataTest, OverlongPathsAreRefusedAsMisses)
{
    std::string many;
    for (int i = 0; i <= CQOSVWECDataUtility::kMaxPathSegments; ++i)
        many += "G@ijcp:NWDataInfo.";
    EXPECT_EQ(CQOSVWECDataUtility::GetElementByPath(*root, many.c_str()), nullptr);
    std::string longId = "G@" + std::string(CQOSVWECDataUtility::kMaxPathLength, 'x');
    EXPECT_EQ(CQOSVWECDataUtility::GetElementByPath(*root, longId.c_str()), nullptr);
    EXPECT_EQ(data(longId.c_str(), false), "");
}

TEST(WECDataLimitTest, LongDataTextsArriveWholeUpToTheLimit)
{
    for (int length : {CQOSVWECDataUtility::kMaxDataLength, CQOSVWECDataUtility::kMaxDataLength + 1}) {
        SCOPED_TRACE(length);
        std::string bytes = "<?xml version=\"1.0\" encoding=\"utf-8\"?><Data xmlns=\"" + ns() +
                            "\"><d id=\"v\">" + std::string(length, 'a') + "</d></Data>";
        CKLXmlDocument document;
        load(document, bytes);
        ASSERT_NE(document.GetRootElement(), nullptr);
        CKLString value;
        bool within = length <= CQOSVWECDataUtility::kMaxDataLength;
        EXPECT_EQ(CQOSVWECDataUtility::GetData(*document.GetRootElement(), "D@v", value), within);
        EXPECT_EQ(value.GetLength(), within ? length : 0);
    }
}

std::string str(const CKLString& s) { return std::string(s); }

TEST(WECDataBuilderTest, DataElementsEscapeValueIdAndIndex)
{
    CKLString out("old");
    CQOSVWECDataUtility::MakeWECDataElement(out, "ijcp:Name", nullptr, "<a&\"b&amp;", "wec");
    EXPECT_EQ(str(out), "<wec:d id=\"ijcp:Name\">&lt;a&amp;&quot;b&amp;amp;</wec:d>");
    CQOSVWECDataUtility::MakeWECDataElement(out, "a&b", "3\"", "v", nullptr);
    EXPECT_EQ(str(out), "<d id=\"a&amp;b\" index=\"3&quot;\">v</d>");
}

TEST(WECDataBuilderTest, StartTags)
{
    CKLString out;
    CQOSVWECDataUtility::MakeWECElementStartTag(out, "Group", "ijcp:NWDataInfo", "", "wec", false);
    EXPECT_EQ(str(out), "<wec:Group id=\"ijcp:NWDataInfo\">");
    CQOSVWECDataUtility::MakeWECElementStartTag(out, "List", "ijcp:L", "1", nullptr, true);
    EXPECT_EQ(str(out), "<List id=\"ijcp:L\" index=\"1\"");
}

TEST(WECDataBuilderTest, WholeElementBuildersRaiseOnlyEngineExceptions)
{
    CKLString out("old");
    struct Case {
        const char* name;
        const char* id;
    };
    for (const Case& c : {Case{"Group", ""}, Case{"Group", nullptr}, Case{"", "ijcp:X"}}) {
        try {
            CQOSVWECDataUtility::MakeWECElementStartTag(out, c.name, c.id, nullptr, nullptr, false);
            ADD_FAILURE() << "no exception";
        } catch (EKLException* e) {
            EXPECT_EQ(std::string(e->GetClassName()), "EKLUnexpectedException");
            EXPECT_EQ(std::string(e->GetLogId()), "KLECM");
            EXPECT_EQ(std::string(e->GetFileName()), "QOSVWECDataUtility");
            e->Destroy();
        }
        EXPECT_EQ(out.GetLength(), 0);
    }
    try {
        CQOSVWECDataUtility::MakeWECDataElement(out, "", nullptr, "v", nullptr);
        ADD_FAILURE() << "no exception";
    } catch (EKLUnexpectedException* e) {
        e->Destroy();
    }
}

TEST(WECDataBuilderTest, TextPieces)
{
    CKLString out;
    CQOSVWECDataUtility::MakeXMLElementTag(out, KL_XML_TAGTYPE_EMPTY, "Data", "wec");
    EXPECT_EQ(str(out), "<wec:Data/>");
    CQOSVWECDataUtility::MakeXMLElementTag(out, KL_XML_TAGTYPE_CLOSE, "Data", nullptr);
    EXPECT_EQ(str(out), "</Data>");
    CQOSVWECDataUtility::MakeXMLNamespaceDeclaration(out, "urn:x", "");
    EXPECT_EQ(str(out), " xmlns=\"urn:x\"");
    CQOSVWECDataUtility::MakeXMLNamespaceDeclaration(out, "urn:x", "wec");
    EXPECT_EQ(str(out), " xmlns:wec=\"urn:x\"");
    CQOSVWECDataUtility::MakeXMLAttribute(out, "id", "p", "a<b");
    EXPECT_EQ(str(out), " p:id=\"a<b\"");
    CQOSVWECDataUtility::MakeNodeName(out, "Name", "ijcp");
    EXPECT_EQ(str(out), "ijcp:Name");
    CQOSVWECDataUtility::ConvertPredefinedEntities("'&'", out);
    EXPECT_EQ(str(out), "&apos;&amp;&apos;");
}

TEST(WECDataBuilderTest, TextPiecesThrowResult15)
{
    CKLString out;
    auto expect15 = [](auto call) {
        try {
            call();
            ADD_FAILURE() << "no exception";
        } catch (_KLECM_RESULT result) {
            EXPECT_EQ(result, KLECM_RESULT_INTERNAL_ERROR);
        }
    };
    expect15([&] { CQOSVWECDataUtility::MakeXMLElementTag(out, static_cast<_KL_XML_TAGTYPE>(4), "Data", "wec"); });
    expect15([&] { CQOSVWECDataUtility::MakeXMLElementTag(out, KL_XML_TAGTYPE_START, "", "wec"); });
    expect15([&] { CQOSVWECDataUtility::MakeXMLAttribute(out, "", nullptr, "v"); });
    expect15([&] { CQOSVWECDataUtility::MakeNodeName(out, nullptr, "p"); });
    expect15([&] { CQOSVWECDataUtility::MakeXMLNamespaceDeclaration(out, "", "p"); });
    expect15([&] { CQOSVWECDataUtility::ConvertPredefinedEntities(nullptr, out); });
}

} // namespace
