// The function table of the USB I/O plug-in "DEVARUd.plugin", shared by the engine's handler and the
// stand-in. The interface handed out is a pointer to a pointer to this table; every entry takes that
// interface pointer first. Results are 0 for success; opens answer 1 for a busy device.
//
// Records crossing the table are platform objects (platform::Object*): a list record is a dictionary
// the caller owns and releases; a device address is an opaque object the caller gives back to the
// opens as it got it.
#pragma once

#include <cstddef>
#include <cstdint>

#define DEVARUD_PLUGIN_TYPE_ID "7D0FFB75-2EE0-4C57-BCD2-89D3D66FAC0D"
#define DEVARUD_INTERFACE_ID "4414F8C5-DBB0-41AE-9A46-6219CD737EF7"
// The channel that carries the configuration service over a D4 link.
#define DEVARUD_CONTROL_SERVICE "NORVO-XCTRL"

extern "C" {

// Control codes of the table's control entry.
enum : uint32_t {
    DEVARUD_CONTROL_PRINTER_LIST = 1, // block: one pointer-sized slot receiving the list record
    DEVARUD_CONTROL_PACKET_SIZE = 2,  // block: DEVARUdPacketSizeBlock
    DEVARUD_CONTROL_PRINTER_LIST_V2 = 4,
    DEVARUD_CONTROL_SCANNER_LIST = 5, // block: DEVARUdScannerListBlock
};

struct DEVARUdPacketSizeBlock {
    void* channel;
    uint32_t writeSize;
    uint32_t readSize;
};

struct DEVARUdScannerListBlock {
    void* selection; // the scanner selection record, or null
    void* list;      // receives the list record
};

// The instance's first interface, as every plug-in instance has it.
struct DEVARUdIUnknownTable {
    void* reserved;
    int32_t (*QueryInterface)(void* self, const unsigned char* interfaceID, void** interfaceOut);
    uint32_t (*AddRef)(void* self);
    uint32_t (*Release)(void* self);
};

struct _VEKCBTInterface110 {
    void* reserved;
    void (*Release)(void* self);
    int32_t (*Initialize)(void* self);
    void (*Terminate)(void* self);
    int32_t (*Control)(void* self, uint32_t code, void* block);
    int32_t (*Open)(void* self, void* device, int32_t unused);
    void (*Close)(void* self);
    int32_t (*OpenChannel)(void* self, void** channel, const char* service, int32_t unused);
    int32_t (*CloseChannel)(void* self, void* channel);
    int32_t (*Write)(void* self, void* channel, const void* data, uint32_t* size, int32_t control, int32_t unused);
    int32_t (*Read)(void* self, void* channel, void* buffer, uint32_t* size, uint8_t* control, int32_t unused);
    int32_t (*OpenLM)(void* self, void* device, int32_t unused);
    void (*CloseLM)(void* self);
    int32_t (*WriteLM)(void* self, const void* data, int32_t size, int32_t timeout);
    int32_t (*ReadLM)(void* self, void* buffer, uint32_t* size, int32_t timeout);
};

static_assert(offsetof(_VEKCBTInterface110, Release) == 0x08);
static_assert(offsetof(_VEKCBTInterface110, Control) == 0x20);
static_assert(offsetof(_VEKCBTInterface110, Read) == 0x50);
static_assert(offsetof(_VEKCBTInterface110, ReadLM) == 0x70);
static_assert(sizeof(DEVARUdPacketSizeBlock) == 16);
}
