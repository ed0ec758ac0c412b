// The files of the network-setup engine's dummy probe, which reports printers that exist only in them: the
// printer list and the property sets its printers take their properties from.
#pragma once

#include <string>

// The printer list around `entries` (dummyPrinter() elements). The property-set namespace is bound to "p".
inline std::string dummyPrinterList(const std::string& entries)
{
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
           "<DummyPrinterList xmlns=\"http://schemas.norvo.example/norvo-net/2009/05/dummy-printer-list\"\n"
           "  xmlns:p=\"http://schemas.norvo.example/norvo-net/2009/05/dummy-property-info\">\n" +
           entries + "</DummyPrinterList>\n";
}

// One <Property .../> line of a property set.
inline std::string dummyProperty(const char* path, const char* type, const std::string& value)
{
    return std::string("    <Property path=\"") + path + "\" dataType=\"" + type + "\" value=\"" + value + "\"/>\n";
}

// A printer on the network at `address`, of the property sets of `hardwareType` (none: the default set
// only); `attributes` are more attributes of its element (` ipUnicast="false"`), `properties` (dummyProperty()
// lines) its own, over the sets'.
inline std::string dummyPrinter(const char* mac, const char* address, const char* hardwareType = "30",
                                const char* attributes = "", const std::string& properties = "")
{
    std::string printer = std::string("  <DummyPrinter macAddress=\"") + mac + "\" connectType=\"network\" ipAddress=\"" +
                          address + "\"" + (hardwareType ? std::string(" hardwareType=\"") + hardwareType + "\"" : "") +
                          attributes;
    if (properties.empty())
        return printer + "/>\n";
    return printer + ">\n  <DummyPropertySet xmlns=\"http://schemas.norvo.example/norvo-net/2009/05/dummy-property-info\">\n" +
           properties + "  </DummyPropertySet>\n  </DummyPrinter>\n";
}

// The property sets where every dummy command answers at once; `extra` adds properties (dummyProperty()
// lines) to the default set, `otherSets` whole <DummyPropertySet> elements of other hardware types.
inline std::string dummyPropertyInfo(const std::string& extra = "", const std::string& otherSets = "")
{
    std::string sleeps;
    for (int command = 0; command < 15; ++command)
        sleeps += "    <Property path=\"DebugMode.Dummy.CommandSleep." + std::to_string(command) +
                  "\" dataType=\"ULong\" value=\"0\"/>\n";
    return R"(<?xml version="1.0" encoding="utf-8"?>
<DummyPropertyInfo xmlns="http://schemas.norvo.example/norvo-net/2009/05/dummy-property-info">
  <DummyPropertySet hardwareType="default">
    <Property path="KLPC.00_0005.NICSupportOperation" dataType="ULong" value="2"/>
    <Property path="KLPC.00_0005.NICEnableOperation" dataType="ULong" value="2"/>
    <Property path="SupportDevice" dataType="ULong" value="1"/>
    <Property path="KLPC.00_0008.SupportTopology" dataType="ULong" value="1"/>
    <Property path="KLPC.00_0008.CurrentTopology" dataType="ULong" value="1"/>
    <Property path="KLPC.02_0000_01.ModelName" dataType="String" value="Dummy"/>
)" + sleeps + extra +
           "  </DummyPropertySet>\n" + otherSets + "</DummyPropertyInfo>\n";
}
