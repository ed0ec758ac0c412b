/* The interfaces of the I/O plug-in "VEKP.plugin" as its hosts call them: identifiers, entry-point
 * tables and the records passed through them. Shared by the plug-in and every host, laid out for 64-bit.
 *
 * An interface pointer points at an object whose first word is its table; every entry is called with the
 * interface pointer first. Word 0 of each table is reserved. Objects handed through records as
 * `VEKObjectRef` are reference-counted platform objects (platform::Object*); the receiver borrows them
 * for the call unless a comment says the caller gets a new reference. */
#ifndef IO_PLUGIN_VEKPLUGININTERFACE_H
#define IO_PLUGIN_VEKPLUGININTERFACE_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define VEK_PLUGIN_TYPE_ID "56D63B0C-7114-43DF-AE87-829A37F357CB"
#define VEK_CONNECTION_INTERFACE_ID "9CF5882D-9C56-4522-B1D5-10D190BE390C"
#define VEK_DISCOVERY_INTERFACE_ID "7BBC76E2-18B5-4BB3-ADF3-A32896734574"
#define VEK_EXTENSION_INTERFACE_ID "F74E73C7-8678-4CA4-88CC-44AD35CAC32F"
#define VEK_USB_CHANNEL_INTERFACE_ID "4414F8C5-DBB0-41AE-9A46-6219CD737EF7"
/* The base interface every instance answers (reserved, query-interface, add-reference, release). */
#define VEK_BASE_INTERFACE_ID "00000000-0000-0000-C000-000000000046"

typedef void* VEKObjectRef;

typedef struct VEKInterfaceID {
    uint8_t bytes[16];
} VEKInterfaceID;

/* The plug-in instance: the usual reference-counted form. query-interface gives the interface with one
 * reference of its own (released through the interface's word 1), or 0 and a non-zero result. */
typedef struct VEKBaseTable {
    void* reserved;
    int32_t (*queryInterface)(void* self, VEKInterfaceID iid, void** interfaceOut);
    uint32_t (*addRef)(void* self);
    uint32_t (*release)(void* self);
} VEKBaseTable;

/* --- Connection interface --------------------------------------------------------------------- */

typedef void (*VEKErrorCallback)(void* context, int32_t error);

/* Initialize's record of six words. */
typedef struct VEKConnectionInitRecord {
    VEKObjectRef address; /* data: the printer's plug-in address */
    uint64_t reserved1;
    uint64_t reserved2;
    VEKErrorCallback errorCallback;
    void* context;
    const char* attribute;
} VEKConnectionInitRecord;

#define VEK_CONNECTION_VERSION 6
#define VEK_REPLY_CAPACITY 2715
#define VEK_STATUS_BUFFER_SIZE 256
#define VEK_DEVICE_ID_BUFFER_SIZE 512

/* control: the plug-in writes the reply into `reply` and replaces `replySize` (the capacity on entry)
 * by the reply's size. */
typedef struct VEKControlRecord {
    const uint8_t* command;
    uint64_t commandSize;
    uint8_t* reply;
    uint64_t replySize;
} VEKControlRecord;

enum {
    VEK_IOCTL_DEVICE_ID = 8, /* read the IEEE 1284 device ID (2-byte length prefix first) */
    VEK_IOCTL_END4_WRITE = 10,
    VEK_IOCTL_END4_READ = 11,
    VEK_IOCTL_SNMP = 12,
};

/* ioctl parameter: a buffer and its size (in: capacity or bytes to write; out: bytes read). */
typedef struct VEKIoctlBuffer {
    void* buffer;
    uint64_t size;
} VEKIoctlBuffer;

/* ioctl 12 (SNMP over the network): a whole SNMP message goes out and the agent's reply message comes
 * back into `reply`; `replySize` (the capacity on entry) becomes the reply's whole size, which may exceed
 * the capacity when the reply did not fit. Over USB the same exchange runs through control, the command
 * being "mb", the PDU's length (16-bit little-endian) and the PDU; the reply carries the PDU from byte 21
 * on and two trailing bytes. */
typedef struct VEKSNMPExchangeRecord {
    const uint8_t* command;
    uint64_t commandSize;
    uint8_t* reply;
    uint64_t replySize;
    int64_t reserved1; /* -1 */
    int64_t reserved2; /* -1 */
} VEKSNMPExchangeRecord;

/* get info: 26 bytes. word 0: connection kind (1 = USB), word 2: transport (1 or 2: D4, 3: END4). */
typedef struct VEKInfoRecord {
    uint16_t words[13];
} VEKInfoRecord;

enum { VEK_CONNECTION_KIND_USB = 1, VEK_TRANSPORT_END4 = 3 };

typedef struct VEKConnectionTable {
    void* reserved;
    uint32_t (*release)(void* self);                                           /* 1 */
    int32_t (*initialize)(void* self, int32_t version, VEKConnectionInitRecord* record); /* 2 */
    int32_t (*terminate)(void* self);                                          /* 3 */
    int32_t (*open)(void* self);                                               /* 4 */
    int32_t (*close)(void* self);                                              /* 5 */
    int32_t (*ioctl)(void* self, int32_t code, void* parameter);               /* 6 */
    /* 7: sends print data; `size` (the bytes to send on entry) becomes the bytes the printer took. */
    int32_t (*write)(void* self, const uint8_t* bytes, uint64_t* size);
    void* unused8;
    void* unused9;
    void* unused10;
    int32_t (*status)(void* self, uint8_t* buffer256);                         /* 11 */
    void* unused12;
    int32_t (*control)(void* self, VEKControlRecord* record);                  /* 13 */
    int32_t (*getInfo)(void* self, VEKInfoRecord* info);                       /* 14 */
} VEKConnectionTable;

/* --- Discovery interface ---------------------------------------------------------------------- */

/* Called on a thread of the plug-in with the result dictionary ({"InfoPrinterList": [...]} and/or
 * {"InfoScannerList": [...]}), borrowed for the call. */
typedef void (*VEKResultCallback)(void* context, VEKObjectRef result);
typedef int32_t (*VEKFilterCallback)(void* context, VEKObjectRef info);

enum {
    VEK_DISCOVERY_FILTERED = 12,
    VEK_DISCOVERY_CONNECTED = 22,
    VEK_DISCOVERY_REGISTERED = 24,
    VEK_DISCOVERY_PRINTER_FINDER = 25,
};

enum { VEK_MASK_USB = 1, VEK_MASK_NETWORK = 8 };

typedef struct VEKConnectedSearchRecord { /* kind 22 */
    int32_t mask;
    int32_t interval;
    VEKResultCallback callback;
    void* context;
    const char* pluginPath;
    int32_t value; /* 1 */
} VEKConnectedSearchRecord;

typedef struct VEKRegisteredSearchRecord { /* kind 24 */
    VEKObjectRef request; /* dictionary naming the wanted device */
    VEKResultCallback callback; /* may be 0: results only through get list */
    void* context;
    const char* pluginPath;
    int32_t value; /* 2048 */
} VEKRegisteredSearchRecord;

typedef struct VEKPrinterFinderRecord { /* kind 25 */
    uint64_t zero;
    VEKResultCallback callback;
    void* context;
    const char* pluginPath;
    int32_t value; /* 0 */
} VEKPrinterFinderRecord;

typedef struct VEKFilteredSearchRecord { /* kind 12 */
    const VEKConnectedSearchRecord* search;
    VEKFilterCallback filter;
    void* filterContext;
    const char* pluginPath;
    int32_t value; /* 0 */
} VEKFilteredSearchRecord;

typedef struct VEKDiscoveryTable {
    void* reserved;
    uint32_t (*release)(void* self);                        /* 1 */
    int32_t (*open)(void* self, int32_t kind, void* record); /* 2 */
    int32_t (*close)(void* self);                           /* 3 */
    VEKObjectRef (*getList)(void* self);                    /* 4: a new reference, or 0 */
} VEKDiscoveryTable;

/* --- Extension (SNMP) interface ---------------------------------------------------------------- */

enum { VEK_EXTENSION_OPEN = 100, VEK_EXTENSION_CLOSE = 101, VEK_EXTENSION_SEND = 102 };

typedef struct VEKSessionRecord {
    uint64_t session;      /* 0 when closed; set by the plug-in on open */
    union {
        const char* address; /* open */
        int32_t requestKind; /* send */
    } target;
    const char* oid;
    int32_t hrDeviceIndex;
    int32_t tryCount;
    int32_t interval;
    VEKObjectRef requestData;
    uint8_t checkErrorStatus;
    uint8_t checkRequestIDAndOID;
    VEKObjectRef replyPacket; /* set by the plug-in on send: a new reference */
} VEKSessionRecord;

/* The reply packet of send: data (a new reference in `replyPacket`) laid out as below, native-endian.
 * "Offsets" are counted from the start of the packet where the real plug-in has pointers. The OID texts
 * (zero-terminated) come after the header, the bindings last, one after the other. A binding's value is
 * its BER content (for an octet string: its bytes), of which at most VEK_REPLY_VALUE_ROOM bytes are
 * stored; the value length is the whole one, so a host must check it against the packet. */
typedef struct VEKReplyPacketHeader {
    int32_t version;         /* 0 */
    char community[256];     /* 4, zero-terminated */
    uint32_t pduType;        /* 260 */
    int32_t requestID;       /* 264 */
    int32_t errorStatus;     /* 268 */
    int32_t errorIndex;      /* 272 */
    uint32_t bindingCount;   /* 276 */
    uint64_t firstBinding;   /* 280: offset of the first binding, 0 without */
} VEKReplyPacketHeader;

#define VEK_REPLY_MAXIMUM_ARCS 513
#define VEK_REPLY_VALUE_ROOM 1024

typedef struct VEKReplyBinding {
    uint32_t arcCount;                      /* 0 */
    uint32_t arcs[VEK_REPLY_MAXIMUM_ARCS];  /* 4 */
    uint64_t oidText;                       /* 2056: offset of the dotted text */
    uint32_t valueKind;                     /* 2064: the value's tag */
    uint32_t valueLength;                   /* 2068 */
    uint8_t value[VEK_REPLY_VALUE_ROOM];    /* 2072 */
} VEKReplyBinding;

typedef struct VEKExtensionTable {
    void* reserved;
    uint32_t (*release)(void* self);                                       /* 1 */
    int32_t (*control)(void* self, int32_t operation, VEKSessionRecord* session); /* 2 */
} VEKExtensionTable;

/* --- USB channel interface --------------------------------------------------------------------- */

typedef struct VEKUSBChannelTable {
    void* reserved;
    uint32_t (*release)(void* self);                                                   /* 1 */
    int32_t (*initialize)(void* self);                                                 /* 2 */
    int32_t (*terminate)(void* self);                                                  /* 3 */
    void* unused4;
    int32_t (*openDevice)(void* self, VEKObjectRef address, int32_t timeout);          /* 5 */
    int32_t (*closeDevice)(void* self);                                                /* 6 */
    int32_t (*openChannel)(void* self, void** channelOut, const char* name, int32_t timeout); /* 7 */
    int32_t (*closeChannel)(void* self, void* channel);                                /* 8 */
    int32_t (*write)(void* self, void* channel, const uint8_t* bytes, uint64_t* size, int32_t flag,
        int32_t timeout);                                                              /* 9 */
    int32_t (*read)(void* self, void* channel, uint8_t* buffer, uint64_t* size, int32_t* outFlag,
        int32_t timeout);                                                              /* 10 */
} VEKUSBChannelTable;

/* The entry point of QELSupport.framework: the address data (a new reference) of a print queue, or 0. */
typedef VEKObjectRef (*QELSupportCreateQELAddressFromQNameFunction)(const char* queueName);
#define QEL_SUPPORT_ADDRESS_FUNCTION_NAME "QELSupportCreateQELAddressFromQName"

#ifdef __cplusplus
}
static_assert(sizeof(VEKConnectionInitRecord) == 48, "six words");
static_assert(sizeof(VEKControlRecord) == 32, "four words");
static_assert(sizeof(VEKInfoRecord) == 26, "26 bytes");
static_assert(sizeof(VEKIoctlBuffer) == 16, "two words");
static_assert(sizeof(VEKConnectionTable) == 15 * sizeof(void*), "words 0 to 14");
static_assert(sizeof(VEKDiscoveryTable) == 5 * sizeof(void*), "words 0 to 4");
static_assert(sizeof(VEKUSBChannelTable) == 11 * sizeof(void*), "words 0 to 10");
static_assert(sizeof(VEKConnectedSearchRecord) == 40, "kind 22 record");
static_assert(sizeof(VEKRegisteredSearchRecord) == 40, "kind 24 record");
static_assert(sizeof(VEKSessionRecord) == 64, "session record");
static_assert(sizeof(VEKSNMPExchangeRecord) == 48, "six words");
static_assert(offsetof(VEKReplyPacketHeader, pduType) == 260 && offsetof(VEKReplyPacketHeader, bindingCount) == 276
        && offsetof(VEKReplyPacketHeader, firstBinding) == 280 && sizeof(VEKReplyPacketHeader) == 288,
    "reply packet header");
static_assert(offsetof(VEKReplyBinding, oidText) == 2056 && offsetof(VEKReplyBinding, valueKind) == 2064
        && offsetof(VEKReplyBinding, valueLength) == 2068 && offsetof(VEKReplyBinding, value) == 2072,
    "reply binding");
#endif

#endif
