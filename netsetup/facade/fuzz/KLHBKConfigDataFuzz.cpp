// Reads arbitrary bytes as a configuration-data reply: the first byte chooses the command and the
// operation, the rest is the document merged into a device record that supports wireless LAN and
// storage; then the record's marked values are built into a request.
#include <netsetup/core/CKLMemoryStream.h>
#include <netsetup/managers/CKLHBKNIFInfo.h>
#include <netsetup/managers/CKLHBKQOSVXMLConverter.h>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    static const _KLECM_COMMAND commands[] = {KLECM_COMMAND_GET_LIST_INFO, KLECM_COMMAND_GET_DETAIL,
                                              KLECM_COMMAND_REFRESH_SSID_LIST, KLECM_COMMAND_GET_WIRELESS_LAN_INFO,
                                              KLECM_COMMAND_CHECK_PASSWORD, KLECM_COMMAND_GET_NETWORK_DIAGNOSIS};
    _KLECM_COMMAND command = commands[data[0] % 6];
    _QOSV_OPERATION operation = (data[0] & 0x80) ? QOSV_OPERATION_SET_DATA : QOSV_OPERATION_GET_DATA;
    CKLHBKQOSVXMLConverter converter;
    CKLHBKNIFInfo record;
    CKLVariant value;
    value.Set(static_cast<unsigned int>(4));
    record.SetPropertyValue("KLPC.00_0008.SupportTopology", value);
    value.Set(static_cast<unsigned int>(0x10));
    record.SetPropertyValue("SupportDevice", value);
    record.SetPropertyString("USB.ModelName", "Fuzz");
    CKLMemoryStream stream;
    stream.Open(KL_OPEN_MODE_WRITE);
    stream.Write(data + 1, static_cast<int>(size - 1));
    stream.Close();
    converter.CreatePropertyTree(stream, record, KLECM_CONNECT_USB_QOSV, command, operation);
    stream.Open(KL_OPEN_MODE_READ);
    stream.Close();
    converter.GetMACAddress(stream);
    record.CreateOptimizeSSIDList();
    record.ConvertCurrentSSID();
    CKLMemoryStream request;
    converter.CreateDeviceInfoXML(record, request, KLECM_CONNECT_USB_QOSV, KLECM_COMMAND_SET_DETAIL);
    return 0;
}
