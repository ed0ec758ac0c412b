// Feeds arbitrary bytes as a configuration-protocol reply: header checks, deciphering and the
// expansion of a data format holding every field type, counted and terminated records.
#include <netsetup/core/CKLMemoryStream.h>
#include <netsetup/core/EKLException.h>
#include <netsetup/modules/CKLProperty.h>
#include <netsetup/modules/CKLTarget.h>
#include <netsetup/protocols/CKLMDKLPC.h>
#include <netsetup/protocols/CKLPC.h>
#include <netsetup/protocols/CKLPCFunction.h>
#include <netsetup/protocols/CKLPCPacket.h>
#include <netsetup/protocols/CKLPCPacketDataFormat.h>
#include <netsetup/xml-script/CKLXmlDocument.h>
#include <netsetup/xml-script/CKLXmlElement.h>

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {

const char kFormat[] = R"(<RecvDataFormat>
<Field name="b" type="Byte" propertyPath="r.b"/>
<Field name="ba" type="ByteArray" size="3" propertyPath="r.ba"/>
<Field name="nba" type="NullByteArray" propertyPath="r.nba"/>
<Field name="vba" type="VarByteArray" propertyPath="r.vba"/>
<Field name="vbp" type="VarByteArrayBytePrefix" propertyPath="r.vbp"/>
<Field name="s" type="String" size="4" propertyPath="r.s"/>
<Field name="ns" type="NullString" propertyPath="r.ns"/>
<Field name="vs" type="VarString" propertyPath="r.vs"/>
<Field name="vsp" type="VarStringBytePrefix" propertyPath="r.vsp"/>
<Field name="ls" type="LengthString" propertyPath="r.ls"/>
<Field name="ip" type="IPV4Address" propertyPath="r.ip"/>
<Field name="mac" type="MACAddress" propertyPath="r.mac"/>
<Field name="ul" type="ULong" propertyPath="r.ul"/>
<Field name="le" type="LEUShort" propertyPath="r.le"/>
<Field name="ck" type="CipherKey" propertyPath="r.ck"/>
<Field name="list" type="UShort" propertyPath="r.list">
  <Field name="x" type="Byte" propertyPath="x"/>
  <Field name="inner" type="Byte" propertyPath="inner"><Field name="y" type="VarString" propertyPath="y"/></Field>
</Field>
<Field name="ff" type="Byte" size="0" terminate="FFFF" propertyPath="r.ff">
  <Field name="z" type="NullString" propertyPath="z"/>
</Field>
<Field name="tail" type="UShort" defaultValue="7" propertyPath="r.tail"/>
</RecvDataFormat>)";

struct Fixture {
    Fixture()
    {
        CKLMemoryStream stream;
        stream.Open(KL_OPEN_MODE_WRITE);
        stream.Write(reinterpret_cast<const unsigned char*>(kFormat), static_cast<int>(std::strlen(kFormat)));
        stream.Close();
        document.Load(stream);
        format.Analyzes(nullptr, &driver, document.GetRootElement());
        CKLMemoryStream functionStream;
        const char functionXml[] = R"(<Function deviceType="00" function="0010" packetType="Q"/>)";
        functionStream.Open(KL_OPEN_MODE_WRITE);
        functionStream.Write(reinterpret_cast<const unsigned char*>(functionXml), static_cast<int>(std::strlen(functionXml)));
        functionStream.Close();
        functionDocument.Load(functionStream);
        function.Analyzes(nullptr, functionDocument.GetRootElement());
    }
    CKLXmlDocument document;
    CKLXmlDocument functionDocument;
    CKLMDKLPC driver;
    CKLPCPacketDataFormat format;
    CKLPCFunction function;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Fixture fixture;
    if (size > static_cast<size_t>(CKLPCPacket::kRecvBufferSize) - 1)
        return 0;
    CKLPCPacket reply(CKLPCPacket::kRecvBufferSize);
    if (size > 0)
        reply.Write(0, data, static_cast<int>(size));
    CKLPC instance(&fixture.driver);
    CKLTarget target;
    try {
        (void)reply.GetResult();
        if (reply.CheckHeaderSize() && reply.CheckProtocolID()) {
            (void)reply.CheckReplyPacketType('Q');
            (void)reply.CheckFunction(fixture.function.GetFunctionBytes());
            instance.SetEncryptionMode(1);
            instance.SetEncryptionType(static_cast<unsigned char>(size > 14 ? data[14] & 1 : 0));
            instance.SetDeviceNumber(reply.GetDeviceNumber());
            reply.Dencrypts(&instance, nullptr);
        }
        fixture.format.ExpandPacket(&instance, &fixture.function, &reply, &target);
    } catch (EKLException* e) {
        e->Destroy();
    }
    return 0;
}
