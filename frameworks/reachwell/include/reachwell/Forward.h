// Names of the framework's classes and the byte type every reply and address travels in.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

// Bytes of a reply or an address; an absent value (nil) is std::nullopt.
using QBData = std::vector<std::uint8_t>;

class QBCommandData;
class QBCDData;
class QBExCDData;
class QBDIData;
class QBIAData;
class QBIIData;
class QBVIData;
class QBPrinterStatusReply;
class QBPrinterStatusInkInfo;
class QB1284DeviceID;
class QBPacketCommand;
class QBVEKPluginLoader;
class QBVEKHandler;
class QBVEKConnectionHandler;
class QBVEKDiscoveryHandler;
class QBVEKExtensionHandler;
class QBVEKPluginAccess;
class QBQELSupportAccess;
class QBConnectedPrinter;
class QBConnectedScanner;
class QBConnectedPrinterController;
class ReachwellController;
