// Forward declarations of the configuration-protocol classes.
#pragma once

class CKLMDKLPC;
class CKLPC;
class CKLPCField;
class CKLPCFieldList;
class CKLPCFunction;
class CKLPCPacket;
class CKLPCPacketDataFormat;
class CKLPCPacketFormat;
class CKLPCPacketList;
class CKLModuleController;
class CKLProperty;
class CKLTarget;
class CKLXmlElement;
