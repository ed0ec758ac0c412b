// Encoding and decoding of configuration-protocol fields.
#include "KLPCTestSupport.h"

#include <netsetup/protocols/CKLMDKLPC.h>
#include <netsetup/protocols/CKLPC.h>
#include <netsetup/protocols/CKLPCFunction.h>
#include <netsetup/protocols/CKLPCPacketDataFormat.h>
#include <netsetup/xml-script/EKLDefineFormatException.h>

#include <gtest/gtest.h>

#include <cctype>

using Bytes = std::vector<unsigned char>;

namespace {

// One data format from "Field" elements; the function lists no field names.
struct Format {
    explicit Format(const std::string& fields, const std::string& functionChildren = "")
    {
        document = parseXml("<F>" + fields + "</F>");
        format.Analyzes(nullptr, &driver, document->GetRootElement());
        functionDocument = parseXml("<Function deviceType=\"00\" function=\"0010\" packetType=\"Q\">" +
                                    functionChildren + "</Function>");
        function.Analyzes(nullptr, functionDocument->GetRootElement());
    }
    Bytes make(CKLTarget* target)
    {
        CKLPCPacket packet;
        packet.MakeHeader(&instance, &function);
        format.MakePacket(&instance, &function, &packet, target);
        return dataOf(packet);
    }
    void expand(CKLTarget* target, const Bytes& data)
    {
        fillReply(reply, data);
        format.ExpandPacket(&instance, &function, &reply, target);
    }
    CKLMDKLPC driver;
    CKLPC instance{&driver};
    std::unique_ptr<CKLXmlDocument> document;
    std::unique_ptr<CKLXmlDocument> functionDocument;
    CKLPCPacketDataFormat format;
    CKLPCFunction function;
    CKLPCPacket reply{CKLPCPacket::kRecvBufferSize};
};

CKLProperty* node(CKLTarget& target, const char* path) { return target.GetRootProperty()->PathToProperty(path, true); }

} // namespace

TEST(KLPCField, RequestWithoutTargetWritesEmptyValuesOfEveryType)
{
    struct Case {
        const char* field;
        Bytes bytes;
    } cases[] = {
        {R"(<Field name="a" type="Byte"/>)", {0}},
        {R"(<Field name="a" type="VarString"/>)", {0, 0}},
        {R"(<Field name="a" type="LengthString"/>)", {0, 2}},
        {R"(<Field name="a" type="NullString"/>)", {0}},
        {R"(<Field name="a" type="NullByteArray"/>)", {0}},
        {R"(<Field name="a" type="IPV4Address"/>)", {0, 0, 0, 0}},
        {R"(<Field name="a" type="MACAddress"/>)", {0, 0, 0, 0, 0, 0}},
        {R"(<Field name="a" type="String" size="3"/>)", {0, 0, 0}},
        {R"(<Field name="a" type="ByteArray" size="2"/>)", {0, 0}},
        {R"(<Field name="a" type="WEPKeyInfo"/>)", {0, 0, 0, 0}},
        {R"(<Field name="a" type="Password"/>)", {0, 0}},
        {R"(<Field name="a" type="PasswordHash"/>)", {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        Format f(c.field);
        EXPECT_EQ(f.make(nullptr), c.bytes);
    }
}

TEST(KLPCField, NumbersAndTextsRoundTripThroughTheTree)
{
    Format f(R"(<Field name="l" type="ULong" propertyPath="v.l"/>)"
             R"(<Field name="s" type="UShort" propertyPath="v.s"/>)"
             R"(<Field name="e" type="leushort" propertyPath="v.e"/>)"
             R"(<Field name="t" type="LengthString" propertyPath="v.t"/>)"
             R"(<Field name="f" type="String" size="8" propertyPath="v.f"/>)"
             R"(<Field name="m" type="MACAddress" propertyPath="v.m"/>)"
             R"(<Field name="i" type="IPV4Address" propertyPath="v.i"/>)");
    CKLTarget target;
    node(target, "v.l")->Set(1u);
    node(target, "v.s")->Set(static_cast<unsigned short>(1));
    node(target, "v.e")->Set(static_cast<unsigned short>(1));
    node(target, "v.t")->Set(CKLString("abc"));
    node(target, "v.f")->Set(CKLString("xyz"));
    node(target, "v.m")->Set(CKLString("00:11:22:aa:bb:cc"));
    node(target, "v.i")->Set(CKLString("192.168.0.7"));
    Bytes expected = {0, 0, 0, 1, 0, 1, 1, 0, 0, 5, 'a', 'b', 'c', 'x', 'y', 'z', 0, 0, 0, 0, 0,
                      0x00, 0x11, 0x22, 0xAA, 0xBB, 0xCC, 192, 168, 0, 7};
    Bytes made = f.make(&target);
    EXPECT_EQ(made, expected);

    CKLTarget back;
    f.expand(&back, made);
    CKLProperty* root = back.GetRootProperty();
    EXPECT_EQ(root->PathToProperty("v.l", false)->ToUInt32(0), 1u);
    EXPECT_EQ(root->PathToProperty("v.s", false)->ToUShort(0), 1);
    EXPECT_EQ(root->PathToProperty("v.e", false)->ToUShort(0), 1);
    EXPECT_STREQ(root->PathToProperty("v.t", false)->ToString(""), "abc");
    EXPECT_STREQ(root->PathToProperty("v.f", false)->ToString(""), "xyz");
    EXPECT_STREQ(root->PathToProperty("v.m", false)->ToString(""), "001122AABBCC");
    EXPECT_STREQ(root->PathToProperty("v.i", false)->ToString(""), "192.168.0.7");
}

TEST(KLPCField, OffsetPlacesTheFieldAndTheNextFollowsIt)
{
    Format f(R"(<Field name="a" type="Byte" propertyPath="a"/><Field name="b" type="Byte" offset="6" propertyPath="b"/>)"
             R"(<Field name="c" type="Byte" propertyPath="c"/>)");
    CKLTarget target;
    node(target, "a")->Set(static_cast<unsigned char>(1));
    node(target, "b")->Set(static_cast<unsigned char>(2));
    node(target, "c")->Set(static_cast<unsigned char>(3));
    EXPECT_EQ(f.make(&target), (Bytes{1, 0, 0, 0, 0, 0, 2, 3}));
}

TEST(KLPCField, CountedRecordsAreWrittenAndReadBack)
{
    const char* fields = R"(<Field name="n" type="UShort" propertyPath="list"><Field name="x" type="Byte" propertyPath="x"/></Field>)";
    Format f(fields);
    CKLTarget target;
    CKLProperty* list = node(target, "list");
    list->Set(static_cast<unsigned short>(2));
    for (unsigned char v : {7, 8, 9})
        list->Add(nullptr)->PathToProperty("x", true)->Set(v);
    EXPECT_EQ(f.make(&target), (Bytes{0, 2, 7, 8}));

    CKLTarget back;
    node(back, "list")->Add("old");
    f.expand(&back, {0, 2, 5, 6});
    CKLProperty* read = back.GetRootProperty()->Properties("list");
    ASSERT_EQ(read->GetCount(), 2);
    EXPECT_STREQ(read->GetAt(0)->GetName(), "0");
    EXPECT_EQ(read->GetAt(1)->Properties("x")->ToByte(0), 6);
}

TEST(KLPCField, TerminatedRecordsEndAtTheMarkInAnyLetterCase)
{
    for (const char* mark : {"FF", "ff", "FFFF"}) {
        SCOPED_TRACE(mark);
        std::string fields = std::string(R"(<Field name="n" type="Byte" size="0" terminate=")") + mark +
                             R"(" propertyPath="list"><Field name="x" type="Byte" propertyPath="x"/></Field>)"
                             R"(<Field name="after" type="Byte" propertyPath="after"/>)";
        Format f(fields);
        Bytes end = std::string(mark).size() == 2 ? Bytes{0xFF} : Bytes{0xFF, 0xFF};
        Bytes reply = {1, 2};
        reply.insert(reply.end(), end.begin(), end.end());
        reply.push_back(9);
        CKLTarget target;
        f.expand(&target, reply);
        EXPECT_EQ(target.GetRootProperty()->Properties("list")->GetCount(), 2);
        EXPECT_EQ(target.GetRootProperty()->Properties("after")->ToByte(0), 9);
    }
}

TEST(KLPCField, ReplyEndingBeforeAFieldGivesItsDefault)
{
    Format f(R"(<Field name="a" type="Byte" propertyPath="a"/><Field name="b" type="Byte" defaultValue="7" propertyPath="b"/>)"
             R"(<Field name="c" type="UShort" propertyPath="c"/>)");
    CKLTarget target;
    f.expand(&target, {3});
    CKLProperty* root = target.GetRootProperty();
    EXPECT_EQ(root->Properties("a")->ToByte(0), 3);
    EXPECT_EQ(root->Properties("b")->ToByte(0), 7);
    ASSERT_NE(root->Properties("c"), nullptr);
    EXPECT_EQ(root->Properties("c")->GetValueType(), KL_VT_EMPTY);
}

TEST(KLPCField, CountedTextsDecode)
{
    struct Case {
        const char* type;
        Bytes reply;
        const char* text;
    } cases[] = {
        {"VarStringBytePrefix", {3, 'a', 'b', 'c'}, "abc"},
        {"LengthString", {0, 5, 'a', 'b', 'c'}, "abc"},
        {"LengthString", {0, 0}, ""},
        {"VarString", {0, 2, 'h', 'i'}, "hi"},
        {"NullString", {'o', 'k', 0}, "ok"},
        {"NullString", {'o', 'k'}, "ok"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        Format f(std::string(R"(<Field name="a" propertyPath="a" type=")") + c.type + "\"/>");
        CKLTarget target;
        f.expand(&target, c.reply);
        EXPECT_STREQ(target.GetRootProperty()->Properties("a")->ToString("-"), c.text);
    }
}

TEST(KLPCField, ShortOrForgedRepliesAreRefused)
{
    const char* records = R"(<Field name="n" type="UShort" propertyPath="l"><Field name="x" type="Byte" propertyPath="x"/></Field>)";
    const char* terminated =
        R"(<Field name="n" type="Byte" size="0" terminate="FF" propertyPath="l"><Field name="x" type="Byte" size="0" propertyPath="x"/></Field>)";
    const char* resetting =
        R"(<Field name="n" type="Byte" size="0" terminate="FF" propertyPath="l"><Field name="x" type="Byte" offset="1" propertyPath="x"/></Field>)";
    struct Case {
        const char* name;
        std::string fields;
        Bytes reply;
    } cases[] = {
        {"ULong two bytes before the end", R"(<Field name="a" type="ULong" propertyPath="a"/>)", {0, 1}},
        {"UShort one byte left", R"(<Field name="a" type="UShort" propertyPath="a"/>)", {1}},
        {"counted bytes pass the end", R"(<Field name="a" type="VarByteArray" propertyPath="a"/>)", {0, 9, 1}},
        {"byte prefix passes the end", R"(<Field name="a" type="VarStringBytePrefix" propertyPath="a"/>)", {4, 'a'}},
        // A field that keeps nothing still may not move the reading past the reply's end.
        {"counted bytes that are not kept pass the end",
            R"(<Field name="a" type="VarByteArray"/><Field name="b" type="Byte" defaultValue="7" propertyPath="b"/>)",
            {0, 9, 1}},
        {"counted text that is not kept passes the end",
            R"(<Field name="a" type="VarStringBytePrefix"/><Field name="b" type="Byte" propertyPath="b"/>)", {4, 'a'}},
        {"fixed string shorter than its size", R"(<Field name="a" type="String" size="8" propertyPath="a"/>)", {'a'}},
        {"MAC address cut short", R"(<Field name="a" type="MACAddress" propertyPath="a"/>)", {1, 2, 3}},
        {"record count beyond the data", records, {0xFF, 0xFF, 1}},
        {"missing record terminator", terminated + std::string(), {1, 2, 3}},
        {"records that take no bytes", terminated, {0}},
        {"records that jump back", resetting, {1, 2, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Format f(c.fields);
        CKLTarget target;
        EXPECT_TRUE(raises<EKLInvalidParamException>([&] { f.expand(&target, c.reply); }));
        if (CKLProperty* list = target.GetRootProperty()->Properties("l")) {
            EXPECT_LE(list->GetCount(), 3);
        }
    }
}

TEST(KLPCField, PasswordIsPreparedAsTheCipherTypeAsks)
{
    struct Case {
        int cipherType;
        const char* password;
        Bytes bytes;
    } cases[] = {
        {0xFFFF, "abc", {0, 0}},
        {1, "abc", {0, 6, 'Y', 'W', 'J', 'j', '\r', '\n'}},
        {1, "", {0, 2, '\r', '\n'}},
        {0, "abc", {0, 3, 'a', 'b', 'c'}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cipherType);
        Format f(R"(<Field name="p" type="Password"/>)");
        auto keys = parseXml(R"(<KLPC><KeyProperty name="CipherType" propertyPath="KLPC.CipherType"/></KLPC>)");
        f.driver.AnalyzesDefinitions(nullptr, keys->GetRootElement());
        CKLTarget target;
        target.SetPassword(c.password);
        node(target, "KLPC.CipherType")->Set(static_cast<unsigned short>(c.cipherType));
        EXPECT_EQ(f.make(&target), c.bytes);
    }
    Format f(R"(<Field name="p" type="Password"/>)");
    auto keys = parseXml(R"(<KLPC><KeyProperty name="CipherType" propertyPath="KLPC.CipherType"/></KLPC>)");
    f.driver.AnalyzesDefinitions(nullptr, keys->GetRootElement());
    CKLTarget target;
    node(target, "KLPC.CipherType")->Set(static_cast<unsigned short>(2));
    Bytes md5Empty = {0, 32};
    for (char ch : std::string("d41d8cd98f00b204e9800998ecf8427e"))
        md5Empty.push_back(static_cast<unsigned char>(ch));
    EXPECT_EQ(f.make(&target), md5Empty);
}

TEST(KLPCField, PasswordHashDigestsPasswordAndMACWhenTheDeviceSupportsIt)
{
    Format f(R"(<Field name="p" type="PasswordHash"/>)");
    CKLTarget target;
    target.SetPassword("abc");
    EXPECT_EQ(f.make(&target), (Bytes{0, 3, 'a', 'b', 'c'}));
    node(target, "KLPC.00_0100.SupportPasswordAuthType")->Set(static_cast<short>(1));
    Bytes made = f.make(&target);
    ASSERT_EQ(made.size(), 34u);
    EXPECT_EQ(made[1], 32);
    for (size_t i = 2; i < made.size(); ++i)
        EXPECT_TRUE(std::isxdigit(made[i]) && !std::isupper(made[i]));
    node(target, "MACAddress")->Set(CKLString("001122334455"));
    EXPECT_NE(f.make(&target), made);
}

TEST(KLPCField, WEPKeyInfoWritesMaskCountLengthAndKeys)
{
    Format f(R"(<Field name="k" type="WEPKeyInfo" propertyPath="keys"/>)");
    CKLTarget target;
    unsigned char key[5] = {1, 2, 3, 4, 5};
    node(target, "keys.a")->Set(key, 5);
    node(target, "keys.b")->Set(key, 5);
    EXPECT_EQ(f.make(&target), (Bytes{0, 3, 2, 5, 1, 2, 3, 4, 5, 1, 2, 3, 4, 5}));

    CKLTarget grouped;
    node(grouped, "keys.g.1")->Set(key, 5);
    node(grouped, "keys.g.3")->Set(key, 5);
    Bytes made = f.make(&grouped);
    EXPECT_EQ(made[0], 0x00);
    EXPECT_EQ(made[1], 0x0A);
}

TEST(KLPCField, FunctionFieldNamesSelectAndRedirectFields)
{
    Format f(R"(<Field name="a" type="Byte" propertyPath="a"/><Field name="b" type="Byte" propertyPath="b"/>)",
             R"(<FieldName name="b" propertyPath="other.b"/>)");
    CKLTarget target;
    f.expand(&target, {1, 2});
    CKLProperty* root = target.GetRootProperty();
    EXPECT_EQ(root->Properties("a"), nullptr);
    EXPECT_EQ(root->PathToProperty("other.b", false)->ToByte(0), 2);
}

TEST(KLPCField, DefinitionErrors)
{
    struct Case {
        const char* fields;
        bool fails;
    } cases[] = {
        {R"(<Field type="Byte"/>)", true},
        {R"(<Field name="a" type="ByteArray"/>)", true},
        {R"(<Field name="a" type="BYTEARRAY" size="2"/>)", false},
        {R"(<Field name="a" type="Byte" size="-2"/>)", true},
        {R"(<field name="a"/>)", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fields);
        auto document = parseXml(std::string("<F>") + c.fields + "</F>");
        CKLPCPacketDataFormat format;
        EXPECT_EQ(raises<EKLDefineFormatException>([&] { format.Analyzes(nullptr, nullptr, document->GetRootElement()); }),
                  c.fails);
    }
}

TEST(KLPCField, RequestBeyondTheSendBufferIsRefused)
{
    Format f(R"(<Field name="a" type="ByteArray" size="400"/><Field name="b" type="ByteArray" size="200"/>)");
    EXPECT_TRUE(raises<EKLInvalidParamException>([&] { f.make(nullptr); }));
    Format far(R"(<Field name="a" type="Byte" offset="600"/>)");
    EXPECT_TRUE(raises<EKLInvalidParamException>([&] { far.make(nullptr); }));
}
